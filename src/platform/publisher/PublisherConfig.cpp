#include "platform/publisher/PublisherConfig.h"

#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/ConfigJsonReader.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace gr {

namespace {

using Json = nlohmann::json;

// Video blocks are the one shape only this file has.
void ReadVideo(ConfigJsonReader& r, const Json& object, const std::string& pointer, const char* key,
               HouseVideoConfig& out) {
    if (r.Failed() || !object.contains(key)) return;
    const Json& v = object[key];
    const std::string here = pointer + "/" + key;
    if (!v.is_object()) return r.Fail(here, "expected an object");
    if (!r.OnlyKeys(v, here, {"available", "duration"})) return;
    r.Bool(v, here, "available", out.available);
    r.Seconds(v, here, "duration", out.duration);
}

}  // namespace

PublisherConfigResult PublisherConfigLoader::Parse(std::string_view json, std::string_view fileName) {
    PublisherConfigResult result;
    ConfigJsonReader r(fileName);
    const Json doc = r.ParseObject(json);
    if (!r.Failed() &&
        r.OnlyKeys(doc, "",
                   {"newPlayerCohort", "runningTests", "rewardedVideo", "interstitial", "consentApplies"})) {
        PublisherConfig config;
        r.String(doc, "", "newPlayerCohort", config.newPlayerCohort);
        r.Strings(doc, "", "runningTests", config.runningTests);
        ReadVideo(r, doc, "", "rewardedVideo", config.rewardedVideo);
        ReadVideo(r, doc, "", "interstitial", config.interstitial);
        r.Bool(doc, "", "consentApplies", config.consentApplies);
        if (!r.Failed()) result.config = std::move(config);
    }
    result.error = r.Error();
    return result;
}

PublisherConfig PublisherConfigLoader::Load() {
    std::string readError;
    const std::optional<std::string> text = Resources::ReadText(kFile, &readError);
    if (!text) {
        Log::Error("Publisher configuration not loaded, defaults used: {0}", readError);
        return {};
    }
    PublisherConfigResult parsed = Parse(*text, std::string("data/") + kFile);
    if (!parsed.config) {
        Log::Error("Publisher configuration not loaded, defaults used: {0}", parsed.error);
        return {};
    }
    return std::move(*parsed.config);
}

}  // namespace gr
