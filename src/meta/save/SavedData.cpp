#include "meta/save/SavedData.h"

#include <cstdint>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/JsonReader.h"

namespace gr {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

ordered_json CustomizablesToJson(const CustomizablesDataBase<CustomizableDataBase>& family) {
    ordered_json list = ordered_json::array();
    for (const CustomizableDataBase& entry : family.customizablesList) {
        ordered_json item = ordered_json::object();
        item["id"] = entry.id;
        item["unlocked"] = entry.unlocked;
        list.push_back(std::move(item));
    }
    ordered_json out = ordered_json::object();
    out["currentId"] = family.currentId;
    out["customizablesList"] = std::move(list);
    return out;
}

// Readers of the record's parts. Each leaves its target as it was for every member that is absent.

void ReadCustomizables(JsonReadContext& ctx, const json& value, const std::string& pointer,
                       CustomizablesDataBase<CustomizableDataBase>& family) {
    JsonObjectReader r(ctx, value, pointer);
    if (!r.ok()) return;
    r.String("currentId", family.currentId, Need::Optional);
    if (const json* list = r.Field("customizablesList", Need::Optional, "")) {
        std::vector<CustomizableDataBase> entries;
        ReadArray(ctx, *list, r.PointerOf("customizablesList"), false,
                  [&](const json& item, const std::string& itemPointer) {
                      JsonObjectReader e(ctx, item, itemPointer);
                      CustomizableDataBase entry;
                      e.String("id", entry.id, Need::Optional);
                      e.Bool("unlocked", entry.unlocked, Need::Optional);
                      entries.push_back(std::move(entry));
                      return e.ok();
                  });
        if (!ctx.failed()) family.customizablesList = std::move(entries);
    }
}

void ReadInventory(JsonReadContext& ctx, const json& value, const std::string& pointer,
                   SavedDataInventory& inventory) {
    JsonObjectReader r(ctx, value, pointer);
    if (!r.ok()) return;
    SavedDataInventory read;
    if (const json* keys = r.Field("keys", Need::Optional, "")) {
        ReadArray(ctx, *keys, r.PointerOf("keys"), false,
                  [&](const json& item, const std::string& itemPointer) {
                      JsonObjectReader k(ctx, item, itemPointer);
                      int type = 0;
                      std::string id;
                      k.Int("type", type, IntRange::Any(), Need::Optional);
                      k.String("id", id, Need::Optional);
                      read.keys.emplace_back(static_cast<SavedDataTUCategory>(type), std::move(id));
                      return k.ok();
                  });
    }
    if (const json* values = r.Field("values", Need::Optional, "")) {
        ReadArray(ctx, *values, r.PointerOf("values"), false,
                  [&](const json& item, const std::string& itemPointer) {
                      int64_t count = 0;
                      if (!ReadInt64(ctx, item, itemPointer, count)) return false;
                      read.values.push_back(count);
                      return true;
                  });
    }
    if (ctx.failed()) return;
    if (std::string error = read.OnAfterDeserialize(); !error.empty()) {
        ctx.Fail(pointer, error);
        return;
    }
    inventory = std::move(read);
}

}  // namespace

std::string SavedDataToJson(SavedData& record) {
    record.inventory.OnBeforeSerialize();
    ordered_json keys = ordered_json::array();
    for (const SavedDataTUType& key : record.inventory.keys) {
        ordered_json item = ordered_json::object();
        item["type"] = static_cast<int32_t>(key.type);
        item["id"] = key.id;
        keys.push_back(std::move(item));
    }
    ordered_json inventory = ordered_json::object();
    inventory["keys"] = std::move(keys);
    inventory["values"] = record.inventory.values;

    ordered_json props = ordered_json::object();
    props["broughtPropsId"] = record.props.broughtPropsId;

    ordered_json doc = ordered_json::object();
    doc["inventory"] = std::move(inventory);
    doc["playerSkins"] = CustomizablesToJson(record.playerSkins);
    doc["props"] = std::move(props);
    doc["categories"] = CustomizablesToJson(record.categories);
    doc["vibrationEnabled"] = record.vibrationEnabled;
    doc["audioEnabled"] = record.audioEnabled;
    // Ids are definition names; should one ever hold broken UTF-8, write a replacement character rather than
    // fail the save.
    return doc.dump(-1, ' ', false, json::error_handler_t::replace);
}

SavedDataReadResult SavedDataFromJson(std::string_view text, std::string_view fileLabel,
                                      const SavedData& base) {
    SavedDataReadResult result;
    JsonReadContext ctx{std::string(fileLabel)};
    std::optional<json> doc = ParseJsonText(ctx, text);
    if (!doc) {
        result.error = ctx.error();
        return result;
    }
    SavedData record = base;
    JsonObjectReader r(ctx, *doc, "");
    if (r.ok()) {
        if (const json* v = r.Field("inventory", Need::Optional, ""))
            ReadInventory(ctx, *v, r.PointerOf("inventory"), record.inventory);
        if (const json* v = r.Field("playerSkins", Need::Optional, ""))
            ReadCustomizables(ctx, *v, r.PointerOf("playerSkins"), record.playerSkins);
        if (const json* v = r.Field("props", Need::Optional, "")) {
            JsonObjectReader p(ctx, *v, r.PointerOf("props"));
            if (const json* list = p.ok() ? p.Field("broughtPropsId", Need::Optional, "") : nullptr) {
                std::vector<std::string> ids;
                ReadArray(ctx, *list, p.PointerOf("broughtPropsId"), false,
                          [&](const json& item, const std::string& itemPointer) {
                              std::string id;
                              if (!ReadString(ctx, item, itemPointer, id)) return false;
                              ids.push_back(std::move(id));
                              return true;
                          });
                if (!ctx.failed()) record.props.broughtPropsId = std::move(ids);
            }
        }
        if (const json* v = r.Field("categories", Need::Optional, ""))
            ReadCustomizables(ctx, *v, r.PointerOf("categories"), record.categories);
        r.Bool("vibrationEnabled", record.vibrationEnabled, Need::Optional);
        r.Bool("audioEnabled", record.audioEnabled, Need::Optional);
        // Unknown members are left alone: no Finish().
    }
    if (ctx.failed()) {
        result.error = ctx.error();
        return result;
    }
    result.ok = true;
    result.record = std::move(record);
    return result;
}

}  // namespace gr
