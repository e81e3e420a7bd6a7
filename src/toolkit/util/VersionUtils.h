#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "toolkit/util/VersionData.h"

namespace gr {

struct VersionDataResult {
    std::optional<VersionData> data;
    std::string error;  // what is wrong when data is empty: "<file>: <pointer>: <what>"
};

class VersionUtils {
public:
    static constexpr const char* VersionDataPath = "Version";  // the resource data/Version.json

    // The shipped record; the defaults (with the reason logged as an error) when it is missing or damaged.
    static VersionData GetVersionData();
    // Absent fields keep their defaults; a field of the wrong type is an error. fileName prefixes the error.
    static VersionDataResult ParseVersionData(std::string_view json,
                                              std::string_view fileName = "data/Version.json");
    // Only build tools may write the record: at run time this logs an error and writes nothing.
    static void SaveVersionData(const VersionData& version);
};

}  // namespace gr
