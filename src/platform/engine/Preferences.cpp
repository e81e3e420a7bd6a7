#include "platform/engine/Preferences.h"

#include <nlohmann/json.hpp>

#include "platform/engine/JsonReader.h"
#include "platform/engine/Log.h"
#include "platform/engine/PersistentFolder.h"

namespace gr {

namespace {

using json = nlohmann::json;

struct Store {
    json values = json::object();
    bool loaded = false;
    std::string loadedFrom;  // persistent folder the values came from
};

Store& TheStore() {
    static Store store;
    return store;
}

// Reads the file on first use, and again when the persistent folder was pointed elsewhere.
json& Values() {
    Store& store = TheStore();
    if (store.loaded && store.loadedFrom == PersistentFolder::Path()) return store.values;
    store.loaded = true;
    store.loadedFrom = PersistentFolder::Path();
    store.values = json::object();
    if (!PersistentFolder::Exists(Preferences::kFileName)) return store.values;
    std::string error;
    const auto text = PersistentFolder::ReadText(Preferences::kFileName, &error);
    if (!text) {
        Log::Warning("Preferences: {0}; starting empty", error);
        return store.values;
    }
    // The one reader of JSON files: it also refuses what the parser would take silently (text after a NUL
    // byte) and says where the damage is.
    JsonReadContext ctx(PersistentFolder::FullPath(Preferences::kFileName));
    std::optional<json> parsed = ParseJsonText(ctx, *text);
    if (parsed && !parsed->is_object()) ctx.Fail("", "expected an object");
    if (ctx.failed()) {
        Log::Warning("Preferences: {0}; starting empty", ctx.error());
        return store.values;
    }
    store.values = std::move(*parsed);
    return store.values;
}

const json* Find(std::string_view key) {
    const json& values = Values();
    auto it = values.find(std::string(key));
    return it != values.end() ? &*it : nullptr;
}

void Changed() {
    Preferences::Save();
}

}  // namespace

int Preferences::GetInt(std::string_view key, int defaultValue) {
    const json* v = Find(key);
    return v && v->is_number_integer() ? v->get<int>() : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    const json* v = Find(key);
    return v && v->is_number_float() ? v->get<float>() : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    const json* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, int value) {
    Values()[std::string(key)] = value;
    Changed();
}

void Preferences::SetFloat(std::string_view key, float value) {
    Values()[std::string(key)] = static_cast<double>(value);
    Changed();
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Values()[std::string(key)] = std::string(value);
    Changed();
}

bool Preferences::HasKey(std::string_view key) {
    return Find(key) != nullptr;
}

void Preferences::DeleteKey(std::string_view key) {
    if (Values().erase(std::string(key)) > 0) Changed();
}

void Preferences::DeleteAll() {
    Values() = json::object();
    Changed();
}

bool Preferences::Save() {
    std::string error;
    // Invalid UTF-8 in a string value is written replaced rather than failing the whole save.
    const std::string text = Values().dump(2, ' ', false, json::error_handler_t::replace);
    if (!PersistentFolder::WriteText(kFileName, text, &error)) {
        Log::Error("Preferences not saved: {0}", error);
        return false;
    }
    return true;
}

void Preferences::Reload() {
    TheStore().loaded = false;
}

}  // namespace gr
