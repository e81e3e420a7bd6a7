#include "toolkit/util/VersionUtils.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace gr {

namespace {

bool ReadInt(const nlohmann::json& doc, const char* key, int& out, std::string& error) {
    auto it = doc.find(key);
    if (it == doc.end()) return true;
    if (!it->is_number_integer()) {
        error = std::string("/") + key + ": expected an integer";
        return false;
    }
    const auto value = it->get<long long>();
    if (value < INT32_MIN || value > INT32_MAX) {
        error = std::string("/") + key + ": out of range";
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

bool ReadString(const nlohmann::json& doc, const char* key, std::string& out, std::string& error) {
    auto it = doc.find(key);
    if (it == doc.end()) return true;
    if (!it->is_string()) {
        error = std::string("/") + key + ": expected a string";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

}  // namespace

VersionDataResult VersionUtils::ParseVersionData(std::string_view json) {
    VersionDataResult result;
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) {
        result.error = "not valid JSON";
        return result;
    }
    if (!doc.is_object()) {
        result.error = "expected an object";
        return result;
    }
    VersionData data;
    if (ReadInt(doc, "VersionMajor", data.VersionMajor, result.error) &&
        ReadInt(doc, "VersionMinor", data.VersionMinor, result.error) &&
        ReadInt(doc, "VersionBuild", data.VersionBuild, result.error) &&
        ReadInt(doc, "CloudBuildNumber", data.CloudBuildNumber, result.error) &&
        ReadString(doc, "Branch", data.Branch, result.error) &&
        ReadString(doc, "CommitId", data.CommitId, result.error)) {
        result.data = data;
    }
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
    VersionDataResult parsed = ParseVersionData(*text);
    if (!parsed.data) {
        Log::Error("data/{0}: {1}", path, parsed.error);
        return VersionData{};
    }
    return *parsed.data;
}

void VersionUtils::SaveVersionData(const VersionData& version) {
    (void)version;
    Log::Error("SaveVersionData should be called only in editor (nothing done outside editor)");
}

}  // namespace gr
