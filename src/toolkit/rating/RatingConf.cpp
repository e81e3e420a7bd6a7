#include "toolkit/rating/RatingConf.h"

#include <initializer_list>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "toolkit/util/ExternalLinks.h"

namespace gr {

namespace {

using Json = nlohmann::json;

// Keeps the first problem as "<file>: <pointer>: <what>" ("<file>: <what>" for the whole document).
class Reader {
public:
    explicit Reader(std::string_view file) : file(file) {}

    bool Failed() const { return !error.empty(); }
    const std::string& Error() const { return error; }

    void Fail(const std::string& pointer, std::string_view what) {
        if (error.empty())
            error = file + ": " + (pointer.empty() ? std::string() : pointer + ": ") + std::string(what);
    }

    // Unknown keys are typos; "_" keys are comments.
    bool OnlyKeys(const Json& object, const std::string& pointer,
                  std::initializer_list<std::string_view> keys) {
        for (const auto& [key, value] : object.items()) {
            if (!key.empty() && key[0] == '_') continue;
            bool known = false;
            for (std::string_view k : keys) known = known || k == key;
            if (!known) {
                Fail(pointer + "/" + key, "unknown key");
                return false;
            }
        }
        return true;
    }

    // The member, or nullptr after failing with "missing, expected <expected>".
    const Json* Required(const Json& object, const std::string& pointer, const char* key,
                         std::string_view expected) {
        const auto it = object.find(key);
        if (it == object.end()) {
            Fail(pointer + "/" + key, "missing, expected " + std::string(expected));
            return nullptr;
        }
        return &*it;
    }

private:
    std::string file;
    std::string error;
};

void ReadEntry(Reader& r, const Json& v, const std::string& here, RatingConf& conf) {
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
    Reader r(fileName);
    const Json doc = Json::parse(json.begin(), json.end(), nullptr, false);
    if (doc.is_discarded()) {
        r.Fail("", "expected JSON: syntax error");
    } else if (!doc.is_object()) {
        r.Fail("", "expected an object");
    } else if (r.OnlyKeys(doc, "", {"platformsConf"})) {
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
