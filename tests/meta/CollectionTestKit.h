#pragma once

// Shared by the collection tests: a saved-data controller over a private folder, counters of its saves,
// a small skin catalogue, a payer that behaves like the application controller's TryPayCost, and a
// switchable A/B feature source.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/ABFeatures.h"
#include "meta/SaveTestKit.h"
#include "meta/customizables/CustomizableController.h"
#include "meta/customizables/MetaDef.h"
#include "meta/save/SavedDataController.h"

namespace gr::collectiontest {

inline PlayerSkinDef Skin(std::string name, PlayerSkinRarity rarity, int64_t cost) {
    PlayerSkinDef s;
    s.name = std::move(name);
    s.rarity = rarity;
    s.purchaseCost = cost;
    s.mesh = "Character_" + s.name;
    return s;
}

// Free starter, three commons (one free), two rares, one legendary; gacha prices for COMMON and RARE only.
inline std::shared_ptr<MetaDef> SmallMeta() {
    auto m = std::make_shared<MetaDef>();
    using R = PlayerSkinRarity;
    m->playerSkins = {Skin("Starter", R::COMMON, 0),    Skin("Hiker", R::COMMON, 300),
                      Skin("Sailor", R::COMMON, 300),   Skin("Freebie", R::COMMON, 0),
                      Skin("Pirate", R::RARE, 800),     Skin("Knight", R::RARE, 800),
                      Skin("Ninja", R::LEGENDARY, 2000)};
    m->gachaDef.gachaCostPerRarity = {{R::COMMON, 250}, {R::RARE, 600}, {R::RARE, 1}};
    m->gachaDef.stepCount = 10;
    m->gachaDef.stepStartDuration = 0.05f;
    m->gachaDef.stepIncDuration = 0.02f;
    return m;
}

class SaveFixture : public ::testing::Test {
protected:
    SaveFixture() {
        saves = std::make_unique<SavedDataController>("Collection.json");
        saveSub = saves->onStoredPlayerDataUpdated.Subscribe([this] { ++saveCount; });
        saves->SavedData();  // the fresh file is written now, not inside the first operation under test
        saveCount = 0;
    }

    int64_t Coins() { return saves->SavedData().inventory.GetCount(SavedDataTUType::CURRENCY); }
    void SetCoins(int64_t n) { saves->SavedData().inventory.SetCount(SavedDataTUType::CURRENCY, n); }
    // What the application controller's TryPayCost does: the inventory pays, nothing is saved.
    bool Pay(const SavedDataTUCost& cost) {
        ++payCalls;
        return saves->SavedData().inventory.PayCost(cost);
    }
    // The record as it is now reread from disk.
    SavedData OnDisk() {
        SavedDataReadResult r = SavedDataFromJson(folder.Read("Collection.json"), "Collection.json");
        EXPECT_TRUE(r.ok) << r.error;
        return r.record;
    }

    savetest::TempSaveFolder folder;
    std::unique_ptr<SavedDataController> saves;
    int saveCount = 0;
    int payCalls = 0;
    Subscription saveSub;
};

class Features : public IABFeatureSource {
public:
    explicit Features(std::set<std::string, std::less<>> on = {}) : on(std::move(on)) {}
    bool IsFeatureActive(std::string_view id) const override { return on.count(id) != 0; }
    std::set<std::string, std::less<>> on;
};

}  // namespace gr::collectiontest
