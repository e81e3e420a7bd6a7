#pragma once

#include <string>

namespace gr {

// The build's version record (data/Version.json).
struct VersionData {
    int VersionMajor = 0;
    int VersionMinor = 1;
    int VersionBuild = 1;
    int CloudBuildNumber = 0;
    std::string Branch = "local";
    std::string CommitId = "unknown";

    int GetVersionCode() const;               // major * 1000000 + minor * 1000 + build
    std::string GetVersionLongName() const;   // "2.3.45"
    std::string GetVersionName() const;       // "2.3"
    std::string GetSourceVersion() const;     // "main-1a2b3c"
    std::string GetFullDebugVersion() const;  // "2.3.45-17-main-1a2b3c"
};

}  // namespace gr
