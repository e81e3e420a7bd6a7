/*
 * Turns JSON text into checked values, with the single error string as the state shared by every
 * step. ParseObject comes first; the typed reads then take the parsed object and the pointer of
 * its place in the document, so that a message can name the exact member. The typed reads return
 * early after a failure, so a caller can chain them and test Failed() once at the end. OnlyKeys
 * and Required do not make that test and report through their results as well.
 */
#include "platform/engine/ConfigJsonReader.h"

#include <cmath>
#include <utility>

namespace gr {

void ConfigJsonReader::Fail(const std::string& pointer, std::string_view what) {
    // The first problem is kept and later ones are dropped. File "a.json", pointer "/x" and
    // "unknown key" give "a.json: /x: unknown key".
    if (error.empty())
        error = file + ": " + (pointer.empty() ? std::string() : pointer + ": ") + std::string(what);
}

ConfigJsonReader::Json ConfigJsonReader::ParseObject(std::string_view json) {
    // The last argument turns exceptions off, so bad syntax gives a discarded value instead of a
    // throw.
    Json doc = Json::parse(json.begin(), json.end(), nullptr, false);
    if (doc.is_discarded()) {
        Fail("", "expected JSON: syntax error");
    } else if (!doc.is_object()) {
        Fail("", "expected an object");
        // Valid JSON of another kind, such as [1], becomes a discarded value too, so both failures
        // look the same to the caller.
        return Json(Json::value_t::discarded);
    }
    return doc;
}

bool ConfigJsonReader::OnlyKeys(const Json& object, const std::string& pointer,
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

const ConfigJsonReader::Json* ConfigJsonReader::Required(const Json& object, const std::string& pointer,
                                                         const char* key, std::string_view expected) {
    const auto it = object.find(key);
    if (it == object.end()) {
        Fail(pointer + "/" + key, "missing, expected " + std::string(expected));
        return nullptr;
    }
    // Points into `object`, so it is good only while that value lives unchanged. The member's type
    // is not checked; `expected` only feeds the message.
    return &*it;
}

void ConfigJsonReader::Bool(const Json& object, const std::string& pointer, const char* key, bool& out) {
    if (Failed() || !object.contains(key)) return;
    // Needs the contains() test above: operator[] on a const object must not be given a missing
    // key.
    const Json& v = object[key];
    if (!v.is_boolean()) return Fail(pointer + "/" + key, "expected true or false");
    out = v.get<bool>();
}

void ConfigJsonReader::Seconds(const Json& object, const std::string& pointer, const char* key, float& out) {
    if (Failed() || !object.contains(key)) return;
    const Json& v = object[key];
    // is_number() has to come first, since get<double>() throws on a string. 0 passes; -0.5 fails
    // and leaves `out` as it was.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0.0)
        return Fail(pointer + "/" + key, "expected a number of at least 0");
    out = static_cast<float>(v.get<double>());
}

void ConfigJsonReader::String(const Json& object, const std::string& pointer, const char* key,
                              std::string& out) {
    if (Failed() || !object.contains(key)) return;
    const Json& v = object[key];
    if (!v.is_string()) return Fail(pointer + "/" + key, "expected a string");
    out = v.get<std::string>();
}

void ConfigJsonReader::Strings(const Json& object, const std::string& pointer, const char* key,
                               std::vector<std::string>& out) {
    if (Failed() || !object.contains(key)) return;
    const Json& v = object[key];
    const std::string here = pointer + "/" + key;
    if (!v.is_array()) return Fail(here, "expected an array of strings");
    // Collected apart from `out`, so a bad second element fails at "<key>/1" with the defaults
    // intact. An empty array is accepted and empties `out`.
    std::vector<std::string> values;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_string() || v[i].get<std::string>().empty())
            return Fail(here + "/" + std::to_string(i), "expected a non-empty string");
        values.push_back(v[i].get<std::string>());
    }
    out = std::move(values);
}

}  // namespace gr
