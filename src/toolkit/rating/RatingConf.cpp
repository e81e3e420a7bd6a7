#include "toolkit/rating/RatingConf.h"

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/ConfigJsonReader.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "toolkit/util/ExternalLinks.h"

namespace gr {

namespace {

using Json = nlohmann::json;

void ReadEntry(ConfigJsonReader& r, const Json& v, const std::string& here, RatingConf& conf) {
    if (!v.is_object()) return r.Fail(here, "expected an object");
    if (!r.OnlyKeys(v, here, {"platform", "ratingUrl"})) return;
    RatingPlatformConf entry;

    const std::string expectedPlatform = std::string("one of ") + RuntimePlatformNames();
    const Json* platform = r.Required(v, here, "platform", expectedPlatform);
    if (platform == nullptr) return;
    const std::optional<RuntimePlatform> kind =
        platform->is_string() ? ParseRuntimePlatform(platform->get<std::string>()) : std::nullopt;
    if (!kind) return r.Fail(here + "/platform", "expected " + expectedPlatform);
    entry.platform = *kind;

    const Json* url = r.Required(v, here, "ratingUrl", "an http or https link");
    if (url == nullptr) return;
    if (!url->is_string() || !IsWebLink(url->get<std::string>()))
        return r.Fail(here + "/ratingUrl", "expected an http or https link");
    entry.ratingUrl = url->get<std::string>();

    conf.platformsConf.push_back(std::move(entry));
}

}  // namespace

const RatingPlatformConf* RatingConf::Find(RuntimePlatform platform) const {
    for (const RatingPlatformConf& entry : platformsConf)
        if (entry.platform == platform) return &entry;
    return nullptr;
}

RatingConfResult RatingConfLoader::Parse(std::string_view json, std::string_view fileName) {
    RatingConfResult result;
    ConfigJsonReader r(fileName);
    const Json doc = r.ParseObject(json);
    if (!r.Failed() && r.OnlyKeys(doc, "", {"platformsConf"})) {
        RatingConf conf;
        if (const Json* list = r.Required(doc, "", "platformsConf", "an array")) {
            if (!list->is_array()) {
                r.Fail("/platformsConf", "expected an array");
            } else {
                for (size_t i = 0; i < list->size() && !r.Failed(); ++i)
                    ReadEntry(r, (*list)[i], "/platformsConf/" + std::to_string(i), conf);
            }
        }
        if (!r.Failed()) result.conf = std::move(conf);
    }
    result.error = r.Error();
    return result;
}

RatingConfResult RatingConfLoader::Load(std::string_view relPath) {
    RatingConfResult result;
    std::string readError;
    const std::optional<std::string> text = Resources::ReadText(relPath, &readError);
    if (!text) {
        result.error = readError;
    } else {
        result = Parse(*text, "data/" + std::string(relPath));
    }
    if (!result.conf) Log::Error("{0}", result.error);
    return result;
}

}  // namespace gr
