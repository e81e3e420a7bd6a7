/*
 * Loads the version record from a JSON resource. GetVersionData reads the text and passes it to
 * ParseVersionData, which collects problems in a read context and returns either a record or an
 * error. Failures to read or parse are logged and answered with a default record, so callers have
 * no error to handle.
 */
#include "toolkit/util/VersionUtils.h"

#include <nlohmann/json.hpp>

#include "platform/engine/JsonReader.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace gr {

VersionDataResult VersionUtils::ParseVersionData(std::string_view json, std::string_view fileName) {
    VersionDataResult result;
    JsonReadContext ctx{std::string(fileName)};
    if (const std::optional<nlohmann::json> doc = ParseJsonText(ctx, json)) {
        // Starts with the struct's defaults, which is what a missing optional key leaves in place.
        VersionData data;
        JsonObjectReader r(ctx, *doc, "");
        r.Int("VersionMajor", data.VersionMajor, IntRange::Any(), Need::Optional);
        r.Int("VersionMinor", data.VersionMinor, IntRange::Any(), Need::Optional);
        r.Int("VersionBuild", data.VersionBuild, IntRange::Any(), Need::Optional);
        r.Int("CloudBuildNumber", data.CloudBuildNumber, IntRange::Any(), Need::Optional);
        r.String("Branch", data.Branch, Need::Optional);
        r.String("CommitId", data.CommitId, Need::Optional);
        // Other keys are left alone: build tools may add their own.
        if (!ctx.failed()) result.data = data;
    }
    // Copied on success too, so callers test data, not error, to learn the outcome.
    result.error = ctx.error();
    return result;
}

VersionData VersionUtils::GetVersionData() {
    const std::string path = std::string(VersionDataPath) + ".json";
    std::string error;
    std::optional<std::string> text = Resources::ReadText(path, &error);
    if (!text) {
        Log::Error("{0}", error);
        return VersionData{};
    }
    // The full path is passed so that a parse error names the file actually read.
    VersionDataResult parsed = ParseVersionData(*text, Resources::FullPath(path));
    if (!parsed.data) {
        Log::Error("{0}", parsed.error);
        return VersionData{};
    }
    return *parsed.data;
}

void VersionUtils::SaveVersionData(const VersionData& version) {
    (void)version;
    Log::Error("SaveVersionData should be called only in editor (nothing done outside editor)");
}

}  // namespace gr
