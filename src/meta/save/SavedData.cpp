/*
 * Writes the player's record as one line of JSON and reads it back. Writing appends text straight
 * to a string. Reading parses a tree and walks it member by member, with one JsonReadContext
 * passed to the readers to collect failures. It works on a copy of the base record and hands it
 * out only once nothing has failed, so a rejected document gives an error and no half-read
 * progress. Counts are brought into range as the last step.
 */
#include "meta/save/SavedData.h"

#include <cstdint>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/engine/JsonReader.h"

namespace gr {

using nlohmann::json;

namespace {

// Length of the well-formed UTF-8 sequence starting at text[i] (a lead byte of 0x80 or more), 0 if there is
// none: no overlong forms, no surrogates, nothing above U+10FFFF.
size_t Utf8SequenceLength(std::string_view text, size_t i) {
    // Plain char may be signed, and then a byte such as 0xe2 would compare as a negative number
    // and miss the ranges below.
    const auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = at(i);
    size_t length;
    unsigned char lo = 0x80, hi = 0xbf;  // allowed range of the second byte
    // 0xc0 and 0xc1 are left out because they could only start overlong forms of ASCII characters.
    if (c >= 0xc2 && c <= 0xdf) {
        length = 2;
    } else if (c >= 0xe0 && c <= 0xef) {
        length = 3;
        // After 0xe0 a second byte below 0xa0 would be an overlong form; after 0xed one above 0x9f
        // would encode a surrogate (U+D800 to U+DFFF).
        if (c == 0xe0) lo = 0xa0;
        if (c == 0xed) hi = 0x9f;
    } else if (c >= 0xf0 && c <= 0xf4) {
        length = 4;
        // After 0xf0 a second byte below 0x90 would be overlong; after 0xf4 one above 0x8f would
        // pass U+10FFFF.
        if (c == 0xf0) lo = 0x90;
        if (c == 0xf4) hi = 0x8f;
    } else {
        return 0;
    }
    // Must come before the continuation bytes are read: a text cut in the middle of a character
    // would otherwise be read past its end.
    if (i + length > text.size()) return 0;
    if (at(i + 1) < lo || at(i + 1) > hi) return 0;
    for (size_t k = 2; k < length; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xbf) return 0;
    return length;
}

// The document is written by hand: it is small and fixed in shape, and building a JSON tree first took about
// twenty times as long as writing the text.

void AppendString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\b':
                    out += "\\b";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    if (c < 0x20) {
                        out += "\\u00";
                        out += kHex[c >> 4];
                        out += kHex[c & 0xf];
                    } else {
                        out += static_cast<char>(c);
                    }
            }
            ++i;
            continue;
        }
        // A multi-byte sequence is copied when it is well-formed UTF-8; anything else would make the whole
        // file unreadable next time, so it becomes U+FFFD.
        const size_t length = Utf8SequenceLength(text, i);
        // Only one byte is skipped, so the valid text after a bad byte survives. For the bytes e2
        // 82 41, e2 lacks its third byte and 82 cannot start a sequence: each becomes U+FFFD, and
        // the letter A (41) is kept.
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    out += '"';
}

// Shared by skins and categories. Ids go through AppendString, so a quote or a line break in one
// cannot break the document.
void AppendCustomizables(std::string& out, const CustomizablesDataBase<CustomizableDataBase>& family) {
    out += "{\"currentId\":";
    AppendString(out, family.currentId);
    out += ",\"customizablesList\":[";
    for (size_t i = 0; i < family.customizablesList.size(); ++i) {
        const CustomizableDataBase& entry = family.customizablesList[i];
        if (i > 0) out += ',';
        out += "{\"id\":";
        AppendString(out, entry.id);
        out += entry.unlocked ? ",\"unlocked\":true}" : ",\"unlocked\":false}";
    }
    out += "]}";
}

// Readers of the record's parts. Each leaves its target as it was for every member that is absent.

void ReadCustomizables(JsonReadContext& ctx, const json& value, const std::string& pointer,
                       CustomizablesDataBase<CustomizableDataBase>& family) {
    JsonObjectReader r(ctx, value, pointer);
    if (!r.ok()) return;
    r.String("currentId", family.currentId, Need::Optional);
    if (const json* list = r.Field("customizablesList", Need::Optional, "")) {
        // Entries are gathered aside and replace the family's list as a whole; they are not
        // merged. A base with three skins read over a document listing one ends with one.
        std::vector<CustomizableDataBase> entries;
        ReadArray(ctx, *list, r.PointerOf("customizablesList"), false,
                  [&](const json& item, const std::string& itemPointer) {
                      JsonObjectReader e(ctx, item, itemPointer);
                      // Made anew per item, so an entry without "unlocked" is locked rather than
                      // taking the state of the entry before it.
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
    // Filled aside, so the caller's inventory is untouched on every failing path. It starts empty:
    // counts of the base record are not added to those read.
    SavedDataInventory read;
    if (const json* keys = r.Field("keys", Need::Optional, "")) {
        ReadArray(ctx, *keys, r.PointerOf("keys"), false,
                  [&](const json& item, const std::string& itemPointer) {
                      JsonObjectReader k(ctx, item, itemPointer);
                      int type = 0;
                      std::string id;
                      // Any integer is accepted, so a category number the enum does not list is
                      // kept as a key instead of rejecting the save. The cast is well defined
                      // because the enum has a fixed underlying type.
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
    // Keys and values are paired by position, which makes sense only when both lists were read
    // whole.
    if (ctx.failed()) return;
    // Returns a description of what is wrong, empty on success. The failure concerns both lists
    // together, so it is reported at the inventory's own pointer.
    if (std::string error = read.OnAfterDeserialize(); !error.empty()) {
        ctx.Fail(pointer, error);
        return;
    }
    inventory = std::move(read);
}

}  // namespace

std::string SavedDataToJson(SavedData& record) {
    // Has to come first: the size estimate and the loops below use the keys and values lists,
    // which this call refreshes.
    record.inventory.OnBeforeSerialize();
    std::string out;
    // Only an estimate to save reallocations: 16 entries in all reserve 256 + 48 * 16 = 1024
    // bytes. Longer ids just make the string grow.
    out.reserve(256 + 48 * (record.inventory.keys.size() + record.playerSkins.customizablesList.size() +
                            record.props.broughtPropsId.size() + record.categories.customizablesList.size()));
    out += "{\"inventory\":{\"keys\":[";
    for (size_t i = 0; i < record.inventory.keys.size(); ++i) {
        const SavedDataTUType& key = record.inventory.keys[i];
        if (i > 0) out += ',';
        out += "{\"type\":";
        out += std::to_string(static_cast<int32_t>(key.type));
        out += ",\"id\":";
        AppendString(out, key.id);
        out += '}';
    }
    // Same order as the keys above: the count at position i belongs to the key at position i.
    out += "],\"values\":[";
    for (size_t i = 0; i < record.inventory.values.size(); ++i) {
        if (i > 0) out += ',';
        out += std::to_string(record.inventory.values[i]);
    }
    out += "]},\"playerSkins\":";
    AppendCustomizables(out, record.playerSkins);
    out += ",\"props\":{\"broughtPropsId\":[";
    for (size_t i = 0; i < record.props.broughtPropsId.size(); ++i) {
        if (i > 0) out += ',';
        AppendString(out, record.props.broughtPropsId[i]);
    }
    out += "]},\"categories\":";
    AppendCustomizables(out, record.categories);
    out += record.vibrationEnabled ? ",\"vibrationEnabled\":true" : ",\"vibrationEnabled\":false";
    out += record.audioEnabled ? ",\"audioEnabled\":true}" : ",\"audioEnabled\":false}";
    return out;
}

SavedDataReadResult SavedDataFromJson(std::string_view text, std::string_view fileLabel,
                                      const SavedData& base) {
    SavedDataReadResult result;
    JsonReadContext ctx{std::string(fileLabel)};
    // Text that is not JSON at all ends here, before the base record is copied.
    std::optional<json> doc = ParseJsonText(ctx, text);
    if (!doc) {
        result.error = ctx.error();
        return result;
    }
    // Members absent from the document keep the values of this copy.
    SavedData record = base;
    JsonObjectReader r(ctx, *doc, "");
    if (r.ok()) {
        if (const json* v = r.Field("inventory", Need::Optional, ""))
            ReadInventory(ctx, *v, r.PointerOf("inventory"), record.inventory);
        if (const json* v = r.Field("playerSkins", Need::Optional, ""))
            ReadCustomizables(ctx, *v, r.PointerOf("playerSkins"), record.playerSkins);
        if (const json* v = r.Field("props", Need::Optional, "")) {
            JsonObjectReader p(ctx, *v, r.PointerOf("props"));
            // If "props" is not an object, the list is not looked up; the failure is left to the
            // check after all members.
            if (const json* list = p.ok() ? p.Field("broughtPropsId", Need::Optional, "") : nullptr) {
                std::vector<std::string> ids;
                ReadArray(ctx, *list, p.PointerOf("broughtPropsId"), false,
                          [&](const json& item, const std::string& itemPointer) {
                              std::string id;
                              if (!ReadString(ctx, item, itemPointer, id)) return false;
                              ids.push_back(std::move(id));
                              return true;
                          });
                // An empty list in the document clears the purchases of the base record, while an
                // absent one keeps them.
                if (!ctx.failed()) record.props.broughtPropsId = std::move(ids);
            }
        }
        if (const json* v = r.Field("categories", Need::Optional, ""))
            ReadCustomizables(ctx, *v, r.PointerOf("categories"), record.categories);
        r.Bool("vibrationEnabled", record.vibrationEnabled, Need::Optional);
        r.Bool("audioEnabled", record.audioEnabled, Need::Optional);
        // Unknown members are left alone: no Finish().
    }
    // One check serves all the readers above, which do not report failure to this function
    // themselves.
    if (ctx.failed()) {
        result.error = ctx.error();
        return result;
    }
    // Runs only on a record that was read whole. An out-of-range count is corrected with a
    // warning, so it does not cost the player the rest of the save.
    ClampSavedCounts(record.inventory, fileLabel);
    result.ok = true;
    result.record = std::move(record);
    return result;
}

}  // namespace gr
