#pragma once

// One family of customizables (player skins, target categories): which are unlocked, which one is current,
// buying one. The definitions are authored (Def derives from CustomizableDef and is known by its `name`);
// their state lives in the saved record, reached through getSavedDataDelegate, and every change is saved
// at once.
//
//   CustomizableController<PlayerSkinDef, PlayerSkinData> skins(
//       saves,
//       [&] () -> const std::vector<PlayerSkinDef>& { return metaDef->playerSkins; },
//       [] (SavedData& d) -> PlayerSkinsData& { return d.playerSkins; },
//       [&] (const PlayerSkinDef& s) { core->SetPlayerSkin(&s); },
//       [&] (const SavedDataTUCost& cost) { return app.TryPayCost(cost); });
//   const PlayerSkinDef* current = skins.GetCurrent();   // a fresh record selects and unlocks the first
//   if (skins.Purchase(*skin)) ...                       // pays, unlocks, raises onPurchased, saves
//
// A definition gets its saved entry {name, false} the first time anything looks at it (and that is saved).
// A definition with purchaseCost 0 counts as unlocked whatever its entry says. "None" is nullptr.
// The catalogue must not be empty: SetDefault on an empty one logs an error and selects nothing.

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "meta/save/SavedData.h"
#include "meta/save/SavedDataController.h"
#include "meta/save/SavedDataTUType.h"
#include "platform/engine/Event.h"
#include "platform/engine/Log.h"

namespace gr {

template <class Def, class Data>
class CustomizableController {
public:
    using DefList = std::vector<Def>;
    using GetDefListDelegate = std::function<const DefList&()>;
    using GetSavedDataDelegate = std::function<CustomizablesDataBase<Data>&(SavedData&)>;
    using ApplyDelegate = std::function<void(const Def&)>;
    using PayDelegate = std::function<bool(const SavedDataTUCost&)>;

    CustomizableController(SavedDataController& savedDataController, GetDefListDelegate getDefListDelegate,
                           GetSavedDataDelegate getSavedDataDelegate, ApplyDelegate applyDelegate,
                           PayDelegate payDelegate)
        : savedDataController(savedDataController),
          getDefListDelegate(std::move(getDefListDelegate)),
          getSavedDataDelegate(std::move(getSavedDataDelegate)),
          applyDelegate(std::move(applyDelegate)),
          payDelegate(std::move(payDelegate)) {}
    virtual ~CustomizableController() = default;
    CustomizableController(const CustomizableController&) = delete;
    CustomizableController& operator=(const CustomizableController&) = delete;

    // A debug override of the current choice; not saved.
    const Def* ForcedValue = nullptr;
    Event<> onChanged;
    Event<const Def&> onPurchased;

    const DefList& GetDefList() const { return getDefListDelegate(); }

    // The definition's saved entry, appended (and saved) when there is none yet. The reference stays valid
    // until the next entry is appended.
    Data& GetData(const Def& def) {
        auto& list = Family().customizablesList;
        for (Data& entry : list)
            if (entry.id == def.name) return entry;
        Data entry;
        entry.id = def.name;
        entry.unlocked = false;
        list.push_back(std::move(entry));
        savedDataController.SaveData();
        return Family().customizablesList.back();
    }

    // The catalogue's first definition named as the saved current id, or nullptr.
    const Def* GetSavedValue() const { return FindByName(Family().currentId); }

    // ForcedValue, else the saved choice, else the default (first definition, unlocked and selected).
    const Def* GetCurrent() {
        if (ForcedValue != nullptr) return ForcedValue;
        if (const Def* saved = GetSavedValue()) return saved;
        SetDefault();
        return GetSavedValue();
    }

    // GetData(GetCurrent()); nullptr only with an empty catalogue.
    Data* GetCurrentData() {
        const Def* current = GetCurrent();
        return current ? &GetData(*current) : nullptr;
    }

    virtual void SetDefault() {
        const DefList& list = GetDefList();
        if (list.empty()) {
            Log::Error("CustomizableController: no definition to select by default");
            return;
        }
        const Def& first = list.front();
        GetData(first).unlocked = true;
        SetCurrentValue(first);
    }

    void SetCurrentValue(const Def& def) {
        GetData(def);
        Family().currentId = def.name;
        if (applyDelegate) applyDelegate(def);
        onChanged.Invoke();
        savedDataController.SaveData();
    }

    void ApplyCurrent() {
        if (const Def* current = GetCurrent()) SetCurrentValue(*current);
    }

    bool IsUnlocked(const Def& def) {
        if (def.purchaseCost == 0) return true;
        return GetData(def).unlocked;
    }
    bool IsUnlocked(const std::string& name) {
        const Def* def = FindByName(name);
        return def != nullptr && IsUnlocked(*def);
    }

    // In catalogue order.
    virtual std::vector<const Def*> GetUnlockedList() {
        std::vector<const Def*> unlocked;
        for (const Def& def : GetDefList())
            if (IsUnlocked(def)) unlocked.push_back(&def);
        return unlocked;
    }

    bool CanPurchase(const Def& def) const {
        return savedDataController.SavedData().inventory.HasCost(PriceOf(def));
    }

    // Pays through payDelegate; on success unlocks (does not select).
    bool Purchase(const Def& def) {
        if (!payDelegate || !payDelegate(PriceOf(def))) return false;
        SetUnlocked(def);
        return true;
    }

    void SetUnlocked(const Def& def) {
        GetData(def).unlocked = true;
        onPurchased.Invoke(def);
        savedDataController.SaveData();
    }

    // The first definition of the catalogue with that name, or nullptr.
    const Def* FindByName(const std::string& name) const {
        const DefList& list = GetDefList();
        auto it = std::find_if(list.begin(), list.end(), [&](const Def& d) { return d.name == name; });
        return it == list.end() ? nullptr : &*it;
    }

    static SavedDataTUCost PriceOf(const Def& def) {
        return SavedDataTUCost(SavedDataTUType::CURRENCY, def.purchaseCost);
    }

protected:
    CustomizablesDataBase<Data>& Family() const {
        return getSavedDataDelegate(savedDataController.SavedData());
    }

    SavedDataController& savedDataController;

private:
    GetDefListDelegate getDefListDelegate;
    GetSavedDataDelegate getSavedDataDelegate;
    ApplyDelegate applyDelegate;
    PayDelegate payDelegate;
};

}  // namespace gr
