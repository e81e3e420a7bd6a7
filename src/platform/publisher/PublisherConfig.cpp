#include "platform/publisher/PublisherConfig.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace gr {

namespace {

using Json = nlohmann::json;

// Reads one object's known keys; the first problem is kept as "<file>: <pointer>: <what>".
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

    void Bool(const Json& object, const std::string& pointer, const char* key, bool& out) {
        if (Failed() || !object.contains(key)) return;
        const Json& v = object[key];
        if (!v.is_boolean()) return Fail(pointer + "/" + key, "expected true or false");
        out = v.get<bool>();
    }

    void Seconds(const Json& object, const std::string& pointer, const char* key, float& out) {
        if (Failed() || !object.contains(key)) return;
        const Json& v = object[key];
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0.0)
            return Fail(pointer + "/" + key, "expected a number of at least 0");
        out = static_cast<float>(v.get<double>());
    }

    void String(const Json& object, const std::string& pointer, const char* key, std::string& out) {
        if (Failed() || !object.contains(key)) return;
        const Json& v = object[key];
        if (!v.is_string()) return Fail(pointer + "/" + key, "expected a string");
        out = v.get<std::string>();
    }

    void Strings(const Json& object, const std::string& pointer, const char* key,
                 std::vector<std::string>& out) {
        if (Failed() || !object.contains(key)) return;
        const Json& v = object[key];
        const std::string here = pointer + "/" + key;
        if (!v.is_array()) return Fail(here, "expected an array of strings");
        std::vector<std::string> values;
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_string() || v[i].get<std::string>().empty())
                return Fail(here + "/" + std::to_string(i), "expected a non-empty string");
            values.push_back(v[i].get<std::string>());
        }
        out = std::move(values);
    }

    void Video(const Json& object, const std::string& pointer, const char* key, HouseVideoConfig& out) {
        if (Failed() || !object.contains(key)) return;
        const Json& v = object[key];
        const std::string here = pointer + "/" + key;
        if (!v.is_object()) return Fail(here, "expected an object");
        if (!OnlyKeys(v, here, {"available", "duration"})) return;
        Bool(v, here, "available", out.available);
        Seconds(v, here, "duration", out.duration);
    }

private:
    std::string file;
    std::string error;
};

}  // namespace

PublisherConfigResult PublisherConfigLoader::Parse(std::string_view json, std::string_view fileName) {
    PublisherConfigResult result;
    Reader r(fileName);
    const Json doc = Json::parse(json.begin(), json.end(), nullptr, false);
    if (doc.is_discarded()) {
        r.Fail("", "expected JSON: syntax error");
    } else if (!doc.is_object()) {
        r.Fail("", "expected an object");
    } else if (r.OnlyKeys(
                   doc, "",
                   {"newPlayerCohort", "runningTests", "rewardedVideo", "interstitial", "consentApplies"})) {
        PublisherConfig config;
        r.String(doc, "", "newPlayerCohort", config.newPlayerCohort);
        r.Strings(doc, "", "runningTests", config.runningTests);
        r.Video(doc, "", "rewardedVideo", config.rewardedVideo);
        r.Video(doc, "", "interstitial", config.interstitial);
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
