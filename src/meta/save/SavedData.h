#pragma once

// The player's whole progress, written as one compact JSON document:
//
//   {"inventory":{"keys":[{"type":0,"id":""}],"values":[120]},
//    "playerSkins":{"currentId":"Skin_Cat","customizablesList":[{"id":"Skin_Cat","unlocked":true}]},
//    "props":{"broughtPropsId":["Tree"]},
//    "categories":{"currentId":"","customizablesList":[]},
//    "vibrationEnabled":true,"audioEnabled":true}
//
// (on one line). Reading is strict about what is there and lenient about what is not: a member of the wrong
// type rejects the whole document, a missing member keeps the value of the record the reader starts from
// (normally fresh data), and members the game does not know are skipped. A count outside [0, kMaxSavedCount]
// (a save edited by hand) is loaded clamped into it, with a warning naming its key.

#include <string>
#include <string_view>
#include <vector>

#include "meta/save/SavedDataTUType.h"
#include "toolkit/save/JsonSerializer.h"

namespace gr {

// The saved state of one customizable (a skin, a category): `id` is the name of its definition.
struct CustomizableDataBase {
    std::string id;
    bool unlocked = false;

    friend bool operator==(const CustomizableDataBase&, const CustomizableDataBase&) = default;
};
using PlayerSkinData = CustomizableDataBase;
using CategoryData = CustomizableDataBase;

// One family of customizables: the current choice (empty: none yet) and an entry per definition looked at.
template <class Data>
struct CustomizablesDataBase {
    std::string currentId;
    std::vector<Data> customizablesList;

    friend bool operator==(const CustomizablesDataBase&, const CustomizablesDataBase&) = default;
};
using PlayerSkinsData = CustomizablesDataBase<PlayerSkinData>;
using CategoriesData = CustomizablesDataBase<CategoryData>;

struct UnlockablePropsData {
    std::vector<std::string> broughtPropsId;  // in order of purchase

    friend bool operator==(const UnlockablePropsData&, const UnlockablePropsData&) = default;
};

struct SavedData {
    SavedDataInventory inventory;
    PlayerSkinsData playerSkins;
    UnlockablePropsData props;
    CategoriesData categories;
    bool vibrationEnabled = true;
    bool audioEnabled = true;
};

// Compact JSON, members in the record's order. Takes the inventory through OnBeforeSerialize, so its
// keys/values lists are refreshed as a side effect.
std::string SavedDataToJson(SavedData& record);

// What reading a document gave: ok with the record, or the first thing wrong, as
// "<fileLabel>: <JSON pointer>: <what>".
struct SavedDataReadResult {
    bool ok = false;
    SavedData record;
    std::string error;
};

// Reads `text` over a copy of `base`: members present replace base's, missing ones keep base's values.
SavedDataReadResult SavedDataFromJson(std::string_view text, std::string_view fileLabel,
                                      const SavedData& base = {});

template <>
struct JsonSerializer<SavedData> {
    static std::string ToJson(SavedData& record) { return SavedDataToJson(record); }
    static SavedDataReadResult FromJson(std::string_view text, std::string_view fileLabel,
                                        const SavedData& base) {
        return SavedDataFromJson(text, fileLabel, base);
    }
};

}  // namespace gr
