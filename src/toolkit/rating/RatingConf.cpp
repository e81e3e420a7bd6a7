/*
 * Reads the rating links from JSON text and looks them up by platform. Load fetches the text and
 * hands it to Parse, which runs ReadEntry over the array and collects the entries in one conf.
 * Failures gather in a shared JsonReadContext, and its state decides at the end whether the caller
 * gets a conf or just a message.
 */
#include "toolkit/rating/RatingConf.h"

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/JsonReader.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "toolkit/util/ExternalLinks.h"

namespace gr {

namespace {

using Json = nlohmann::json;

void ReadEntry(JsonReadContext& ctx, const Json& v, const std::string& here, RatingConf& conf) {
    JsonObjectReader r(ctx, v, here);
    if (!r.OnlyKeys({"platform", "ratingUrl"})) return;
    RatingPlatformConf entry;

    const std::string expectedPlatform = std::string("one of ") + RuntimePlatformNames();
    const Json* platform = r.Field("platform", Need::Required, expectedPlatform);
    if (platform == nullptr) return;
    // A value that is not a string fails like an unknown name; the is_string() test comes first
    // because get<std::string>() would throw on it.
    const std::optional<RuntimePlatform> kind =
        platform->is_string() ? ParseRuntimePlatform(platform->get<std::string>()) : std::nullopt;
    if (!kind) return ctx.Fail(r.PointerOf("platform"), "expected " + expectedPlatform);
    entry.platform = *kind;

    const Json* url = r.Field("ratingUrl", Need::Required, "an http or https link");
    if (url == nullptr) return;
    if (!url->is_string() || !IsWebLink(url->get<std::string>()))
        return ctx.Fail(r.PointerOf("ratingUrl"), "expected an http or https link");
    entry.ratingUrl = url->get<std::string>();

    // Reached only with both fields valid, so conf never holds a half-read entry.
    conf.platformsConf.push_back(std::move(entry));
}

}  // namespace

// The pointer is into platformsConf and dangles once that vector is reallocated or destroyed.
const RatingPlatformConf* RatingConf::Find(RuntimePlatform platform) const {
    for (const RatingPlatformConf& entry : platformsConf)
        if (entry.platform == platform) return &entry;
    return nullptr;
}

RatingConfResult RatingConfLoader::Parse(std::string_view json, std::string_view fileName) {
    RatingConfResult result;
    JsonReadContext ctx{std::string(fileName)};
    if (const std::optional<Json> doc = ParseJsonText(ctx, json)) {
        JsonObjectReader r(ctx, *doc, "");
        if (r.OnlyKeys({"platformsConf"})) {
            RatingConf conf;
            if (const Json* list = r.Field("platformsConf", Need::Required, "an array")) {
                ReadArray(ctx, *list, r.PointerOf("platformsConf"), false,
                          [&](const Json& e, const std::string& p) {
                              ReadEntry(ctx, e, p, conf);
                              return !ctx.failed();
                          });
            }
            // One bad entry discards the whole list: entries read before it stay in the local conf
            // and go no further.
            if (!ctx.failed()) result.conf = std::move(conf);
        }
    }
    result.error = ctx.error();
    return result;
}

RatingConfResult RatingConfLoader::Load(std::string_view relPath) {
    RatingConfResult result;
    std::string readError;
    const std::optional<std::string> text = Resources::ReadText(relPath, &readError);
    if (!text) {
        result.error = readError;
    } else {
        result = Parse(*text, Resources::FullPath(relPath));
    }
    // Parse does not log, so this one line reports read and parse failures alike.
    if (!result.conf) Log::Error("{0}", result.error);
    return result;
}

}  // namespace gr
