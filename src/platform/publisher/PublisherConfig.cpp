/*
 * Turns the publisher JSON into a PublisherConfig, or into an error text. Read fetches the
 * resource and hands it to Parse, whose readers share one context that gathers failures; Load
 * wraps Read and falls back to defaults. A configuration is returned only if nothing in the
 * document failed, so callers never get a half-read one.
 */
#include "platform/publisher/PublisherConfig.h"

#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/JsonReader.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace gr {

namespace {

using Json = nlohmann::json;

// Video blocks are the one shape only this file has.
void ReadVideo(JsonObjectReader& parent, const char* key, HouseVideoConfig& out) {
    const Json* v = parent.Field(key, Need::Optional, "an object");
    // Without a block to read, out keeps the defaults its owner gave it, such as 5 seconds for
    // rewarded and 3 for interstitial.
    if (v == nullptr) return;
    // Carries the parent's path along, so an error inside the block names its full place, as in
    // /interstitial/duration.
    JsonObjectReader r(parent.context(), *v, parent.PointerOf(key));
    if (!r.OnlyKeys({"available", "duration"})) return;
    r.Bool("available", out.available, Need::Optional);
    // A video is waited for in real time: a longer one would hold the game for good.
    r.Float("duration", out.duration, FloatRange::Between(0, 600).In("seconds"), Need::Optional);
}

}  // namespace

PublisherConfigResult PublisherConfigLoader::Parse(std::string_view json, std::string_view fileName) {
    PublisherConfigResult result;
    JsonReadContext ctx{std::string(fileName)};
    if (const std::optional<Json> doc = ParseJsonText(ctx, json)) {
        JsonObjectReader r(ctx, *doc, "");
        if (r.OnlyKeys(
                {"newPlayerCohort", "runningTests", "rewardedVideo", "interstitial", "consentApplies"})) {
            // Filled locally over the defaults, and moved to the result only once every field has
            // been read without failure.
            PublisherConfig config;
            r.String("newPlayerCohort", config.newPlayerCohort, Need::Optional);
            r.Strings("runningTests", config.runningTests, Need::Optional);
            ReadVideo(r, "rewardedVideo", config.rewardedVideo);
            ReadVideo(r, "interstitial", config.interstitial);
            r.Bool("consentApplies", config.consentApplies, Need::Optional);
            if (!ctx.failed()) result.config = std::move(config);
        }
    }
    result.error = ctx.error();
    return result;
}

PublisherConfigResult PublisherConfigLoader::Read() {
    PublisherConfigResult result;
    const std::optional<std::string> text = Resources::ReadText(kFile, &result.error);
    if (!text) return result;
    // The full path serves as the file name in error messages.
    return Parse(*text, Resources::FullPath(kFile));
}

PublisherConfig PublisherConfigLoader::Load() {
    PublisherConfigResult read = Read();
    if (!read.config) {
        Log::Error("Publisher configuration not loaded, defaults used: {0}", read.error);
        // One bad field therefore discards the whole file, including the values that were read
        // correctly.
        return {};
    }
    return std::move(*read.config);
}

}  // namespace gr
