// The generic customizable rules through the skin controller, the gacha's draw and confirmation, the
// presentation's hops and timings, and the skins' localization keys.

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meta/CollectionTestKit.h"
#include "meta/customizables/GachaPresentation.h"
#include "meta/customizables/PlayerSkinController.h"
#include "meta/customizables/PlayerSkinGacha.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace gr {
namespace {

using collectiontest::SaveFixture;
using R = PlayerSkinRarity;

// Four callbacks write into one list, steps: the skin being applied, the change event, the
// purchase event and each store of the player data. Comparing the whole list therefore checks both
// what happened and in which order. Tests clear it after their setup so that only the action under
// test remains.
class SkinsTest : public SaveFixture {
protected:
    // skins is built from meta, so meta has to stay declared before it. The lambdas capture this
    // and touch steps, which is constructed after skins; they must not be called until the
    // constructor body runs.
    SkinsTest()
        : meta(collectiontest::SmallMeta()),
          skins(
              *saves, meta, [this](const PlayerSkinDef& s) { steps.push_back("apply " + s.name); },
              [this](const SavedDataTUCost& c) { return Pay(c); }) {
        subs.push_back(skins.onChanged.Subscribe([this] { steps.push_back("changed"); }));
        subs.push_back(skins.onPurchased.Subscribe(
            [this](const PlayerSkinDef& s) { steps.push_back("purchased " + s.name); }));
        subs.push_back(saves->onStoredPlayerDataUpdated.Subscribe([this] { steps.push_back("save"); }));
    }

    // Dereferences the lookup directly, so the name must exist in the small catalogue.
    const PlayerSkinDef& S(const std::string& name) { return *meta->FindSkin(name); }
    // Reads the record without asking the controller, because IsUnlocked adds an entry for a
    // priced skin that has none. The pointer goes into the vector, so fetch it again after
    // anything that may add an entry.
    const CustomizableDataBase* Entry(const std::string& name) {
        for (const auto& e : saves->SavedData().playerSkins.customizablesList)
            if (e.id == name) return &e;
        return nullptr;
    }

    std::shared_ptr<MetaDef> meta;
    PlayerSkinController skins;
    std::vector<std::string> steps;
    // Declared last, so it is destroyed before skins and steps, which the subscriptions made here
    // refer to.
    std::vector<Subscription> subs;
};

TEST_F(SkinsTest, FirstCurrentOfAFreshRecordUnlocksSelectsAppliesAndSavesTheFirstSkin) {
    const PlayerSkinDef* current = skins.GetCurrent();
    ASSERT_EQ(current, &meta->playerSkins.front());
    // The entry is created (saved), then selected: applied before listeners hear of it, saved last.
    EXPECT_EQ(steps, (std::vector<std::string>{"save", "apply Starter", "changed", "save"}));
    // Reading the file back shows that the last save came after the selection: the first one, made
    // when the entry was created, was too early to hold it.
    const SavedData disk = OnDisk();
    EXPECT_EQ(disk.playerSkins.currentId, "Starter");
    ASSERT_EQ(disk.playerSkins.customizablesList.size(), 1u);
    EXPECT_EQ(disk.playerSkins.customizablesList[0], (CustomizableDataBase{"Starter", true}));

    steps.clear();
    EXPECT_EQ(skins.GetCurrent(), current);  // from the record now: nothing more happens
    EXPECT_TRUE(steps.empty());
}

TEST_F(SkinsTest, SavedChoiceIsFoundByNameAndAStaleOneFallsBackToTheDefault) {
    // Knight is priced and has no unlocked entry in this fresh record, yet it is returned: the
    // saved choice is looked up by name alone, without an unlock check.
    saves->SavedData().playerSkins.currentId = "Knight";
    EXPECT_EQ(skins.GetSavedValue(), &S("Knight"));
    EXPECT_EQ(skins.GetCurrent(), &S("Knight"));

    saves->SavedData().playerSkins.currentId = "RetiredSkin";
    // GetSavedValue only reports that the name is unknown. GetCurrent is the call that falls back
    // to the first skin and writes it over the stale id.
    EXPECT_EQ(skins.GetSavedValue(), nullptr);
    EXPECT_EQ(skins.GetCurrent(), &S("Starter"));
    EXPECT_EQ(saves->SavedData().playerSkins.currentId, "Starter");
}

TEST_F(SkinsTest, ForcedValueWinsWithoutTouchingTheRecord) {
    // Puts Starter on disk first, so that the check below can tell an untouched record from an
    // empty one.
    skins.GetCurrent();
    skins.ForcedValue = &S("Ninja");
    steps.clear();
    EXPECT_EQ(skins.GetCurrent(), &S("Ninja"));
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(OnDisk().playerSkins.currentId, "Starter");

    skins.ApplyCurrent();  // a debug restart wears it
    // Unlike GetCurrent, ApplyCurrent sends the forced skin through the full selection. Ninja has
    // no entry yet, hence the leading save, as for Starter on a fresh record.
    EXPECT_EQ(steps, (std::vector<std::string>{"save", "apply Ninja", "changed", "save"}));
}

TEST_F(SkinsTest, FreeSkinsAreUnlockedWithoutAnEntryPricedOnesGetAFalseEntrySavedOnce) {
    EXPECT_TRUE(skins.IsUnlocked(S("Freebie")));
    EXPECT_EQ(Entry("Freebie"), nullptr);
    EXPECT_EQ(saveCount, 0);

    // The question itself has a side effect: a priced skin without an entry gets one, marked
    // locked, and the record is saved. Asking again finds that entry, so neither the save count
    // nor the list grows.
    EXPECT_FALSE(skins.IsUnlocked(S("Hiker")));
    ASSERT_NE(Entry("Hiker"), nullptr);
    EXPECT_FALSE(Entry("Hiker")->unlocked);
    EXPECT_EQ(saveCount, 1);
    EXPECT_EQ(OnDisk().playerSkins.customizablesList.size(), 1u);

    EXPECT_FALSE(skins.IsUnlocked(S("Hiker")));
    EXPECT_EQ(saveCount, 1);
    EXPECT_EQ(saves->SavedData().playerSkins.customizablesList.size(), 1u);
}

TEST_F(SkinsTest, IsUnlockedByNameAndTheUnlockedListInCatalogueOrder) {
    // The record is filled directly, in an order that differs from nothing but lacks the free
    // skins. Starter and Freebie still appear in the list below because being free is enough,
    // while Hiker is left out by its false entry.
    saves->SavedData().playerSkins.customizablesList = {{"Knight", true}, {"Hiker", false}, {"Ninja", true}};
    EXPECT_TRUE(skins.IsUnlocked(std::string("Knight")));
    EXPECT_FALSE(skins.IsUnlocked(std::string("Hiker")));
    // A name outside the catalogue counts as locked instead of failing.
    EXPECT_FALSE(skins.IsUnlocked(std::string("NoSuchSkin")));

    std::vector<std::string> names;
    for (const PlayerSkinDef* s : skins.GetUnlockedList()) names.push_back(s->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Starter", "Freebie", "Knight", "Ninja"}));
}

TEST_F(SkinsTest, PurchaseTooDearChangesNothingAffordablePaysUnlocksAndSavesWithoutSelecting) {
    skins.GetCurrent();
    SetCoins(299);
    // Writes the 299 coins out before the snapshot; otherwise the file would differ from memory
    // before the purchase is even tried. The steps are cleared afterwards because this save is
    // logged too.
    saves->SaveData();
    const std::string before = folder.Read("Collection.json");
    steps.clear();

    EXPECT_FALSE(skins.CanPurchase(S("Hiker")));
    EXPECT_FALSE(skins.Purchase(S("Hiker")));
    EXPECT_EQ(Coins(), 299);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(folder.Read("Collection.json"), before);
    // The refusal comes before any entry is created, unlike IsUnlocked, which would have added
    // one. That is why Entry is used here.
    EXPECT_EQ(Entry("Hiker"), nullptr);

    SetCoins(300);
    EXPECT_TRUE(skins.CanPurchase(S("Hiker")));
    EXPECT_TRUE(skins.Purchase(S("Hiker")));
    EXPECT_EQ(Coins(), 0);
    // The first save stores the new entry, the second the paid and unlocked state. The purchase is
    // announced between them, so its listeners run before the final save. There is no "apply" or
    // "changed": buying leaves Starter selected.
    EXPECT_EQ(steps, (std::vector<std::string>{"save", "purchased Hiker", "save"}));
    const SavedData disk = OnDisk();
    EXPECT_EQ(disk.inventory.GetCount(SavedDataTUType::CURRENCY), 0);
    EXPECT_EQ(disk.playerSkins.currentId, "Starter");
    EXPECT_TRUE(skins.IsUnlocked(S("Hiker")));
}

TEST_F(SkinsTest, EmptyCatalogueSelectsNothingAndSaysSo) {
    auto empty = std::make_shared<MetaDef>();
    // Null callbacks are enough here, since with no skin there is nothing to apply or to pay for.
    PlayerSkinController none(*saves, empty, nullptr, nullptr);
    LogCapture log;
    EXPECT_EQ(none.GetCurrent(), nullptr);
    EXPECT_EQ(none.GetCurrentData(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "CustomizableController: no definition to select by default"));
    EXPECT_TRUE(none.GetUnlockedList().empty());
}

// ---- Gacha ---------------------------------------------------------------------------------------------

class GachaTest : public SkinsTest {
protected:
    // Adds the two gacha events to the inherited steps, so their order against saves, purchases
    // and selection can be compared. The starting skin is settled and the list cleared here, which
    // keeps the first-use steps out of the tests.
    GachaTest()
        : random(7), gacha(meta, skins, *saves, random, [this](const SavedDataTUCost& c) { return Pay(c); }) {
        subs.push_back(gacha.onDrawGacha.Subscribe(
            [this](PlayerSkinRarity r) { steps.push_back("draw " + std::string(PlayerSkinRarityName(r))); }));
        subs.push_back(gacha.onGachaUnlockSkin.Subscribe(
            [this](const PlayerSkinDef& s) { steps.push_back("gacha " + s.name); }));
        skins.GetCurrent();
        steps.clear();
    }
    std::vector<std::string> Names(const std::vector<const PlayerSkinDef*>& list) {
        std::vector<std::string> names;
        for (const PlayerSkinDef* s : list) names.push_back(s->name);
        return names;
    }

    // Declared before gacha, whose constructor receives it. The fixed seed makes the draws
    // repeatable.
    Random random;
    PlayerSkinGacha gacha;
};

TEST_F(GachaTest, CostIsTheFirstEntryOfTheRarityAndZeroWithoutOne) {
    EXPECT_EQ(gacha.GetGachaCost(R::COMMON), 250);
    EXPECT_EQ(gacha.GetGachaCost(R::RARE), 600);
    // Zero means free, not unavailable: a LEGENDARY draw succeeds with no coins as long as its
    // pool holds a skin.
    EXPECT_EQ(gacha.GetGachaCost(R::LEGENDARY), 0);
    EXPECT_EQ(gacha.GetGachaCost(R::CHEST_ROOM), 0);
}

TEST_F(GachaTest, PoolHoldsTheLockedPricedSkinsOfTheRarityInCatalogueOrder) {
    EXPECT_EQ(Names(gacha.GetGachaPool(R::COMMON)), (std::vector<std::string>{"Hiker", "Sailor"}));
    // Changes the flag through the returned reference, with no payment or event. The next call
    // already leaves Sailor out, so the pool is worked out from the record at each call.
    skins.GetData(S("Sailor")).unlocked = true;
    EXPECT_EQ(Names(gacha.GetGachaPool(R::COMMON)), (std::vector<std::string>{"Hiker"}));
    EXPECT_EQ(Names(gacha.GetGachaPool(R::RARE)), (std::vector<std::string>{"Pirate", "Knight"}));
    EXPECT_TRUE(gacha.GetGachaPool(R::CHEST_ROOM).empty());
}

TEST_F(GachaTest, DrawNeedsThePriceButPaysNothingAndUnlocksNothing) {
    SetCoins(249);
    EXPECT_FALSE(gacha.CanDrawGacha(R::COMMON));
    EXPECT_EQ(gacha.DrawGacha(R::COMMON), nullptr);
    EXPECT_TRUE(std::find(steps.begin(), steps.end(), "draw COMMON") == steps.end());

    SetCoins(250);
    steps.clear();
    const PlayerSkinDef* drawn = gacha.DrawGacha(R::COMMON);
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(drawn->name == "Hiker" || drawn->name == "Sailor");
    // Counts the one step instead of comparing the whole list, because looking at locked skins
    // without entries can add saves around the draw.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "draw COMMON"), 1);
    EXPECT_EQ(Coins(), 250);
    EXPECT_FALSE(skins.IsUnlocked(*drawn));
    EXPECT_EQ(saves->SavedData().playerSkins.currentId, "Starter");
}

TEST_F(GachaTest, ConfirmWithExactlyThePricePaysUnlocksWearsAndAnnounces) {
    SetCoins(600);
    const PlayerSkinDef* drawn = gacha.DrawGacha(R::RARE);
    ASSERT_NE(drawn, nullptr);
    steps.clear();
    EXPECT_TRUE(gacha.ConfirmGacha(*drawn));
    EXPECT_EQ(Coins(), 0);
    const std::string n = drawn->name;
    // No save precedes the purchase here, unlike a direct purchase of an untouched skin: drawing
    // already looked through the pool and created the entries. After the purchase the skin is also
    // selected, and the gacha event comes last, when everything is on disk.
    EXPECT_EQ(steps, (std::vector<std::string>{"purchased " + n, "save", "apply " + n, "changed", "save",
                                               "gacha " + n}));
    const SavedData disk = OnDisk();
    EXPECT_EQ(disk.inventory.GetCount(SavedDataTUType::CURRENCY), 0);
    EXPECT_EQ(disk.playerSkins.currentId, n);
    EXPECT_TRUE(skins.IsUnlocked(*drawn));
    EXPECT_EQ(gacha.GetGachaPool(R::RARE).size(), 1u);
}

TEST_F(GachaTest, ConfirmRefusedWhenTheCoinsWentMeanwhile) {
    SetCoins(250);
    const PlayerSkinDef* drawn = gacha.DrawGacha(R::COMMON);
    ASSERT_NE(drawn, nullptr);
    // A draw reserves no coins, so the price is checked again at confirmation. With 100 coins
    // against 250, nothing is paid, unlocked or announced.
    SetCoins(100);
    steps.clear();
    EXPECT_FALSE(gacha.ConfirmGacha(*drawn));
    EXPECT_EQ(Coins(), 100);
    EXPECT_TRUE(steps.empty());
    EXPECT_FALSE(skins.IsUnlocked(*drawn));
}

TEST_F(GachaTest, RarityWithoutCostDrawsForFreeUntilItsPoolIsEmpty) {
    SetCoins(0);
    const PlayerSkinDef* drawn = gacha.DrawGacha(R::LEGENDARY);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->name, "Ninja");
    EXPECT_TRUE(gacha.ConfirmGacha(*drawn));
    EXPECT_EQ(Coins(), 0);
    steps.clear();
    // Ninja was the only LEGENDARY skin, so confirming it empties the pool and the free price no
    // longer helps.
    EXPECT_EQ(gacha.DrawGacha(R::LEGENDARY), nullptr);
    EXPECT_TRUE(steps.empty());  // an empty pool raises no draw
}

TEST_F(GachaTest, DrawsComeFromThePoolOnlyAndFollowTheSeed) {
    SetCoins(1000000);
    std::map<std::string, int> seen;
    std::vector<std::string> first;
    // No draw is confirmed, so both RARE skins stay in the pool throughout. An even choice gives
    // about 100 each in 200 draws; the bound of 60 leaves wide room while still catching a strong
    // bias.
    for (int i = 0; i < 200; ++i) {
        const PlayerSkinDef* d = gacha.DrawGacha(R::RARE);
        ASSERT_NE(d, nullptr);
        ++seen[d->name];
        if (i < 20) first.push_back(d->name);
    }
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_GT(seen["Pirate"], 60);
    EXPECT_GT(seen["Knight"], 60);

    Random again(7);
    // A null payment callback works because only draws are made. The replay matches only if the
    // generator starts from the same seed and the pool is unchanged.
    PlayerSkinGacha twin(meta, skins, *saves, again, nullptr);
    std::vector<std::string> replay;
    for (int i = 0; i < 20; ++i) replay.push_back(twin.DrawGacha(R::RARE)->name);
    EXPECT_EQ(replay, first);
}

// ---- Presentation ---------------------------------------------------------------------------------------

GachaDef Steps(int count, float start, float inc) {
    GachaDef d;
    d.stepCount = count;
    d.stepStartDuration = start;
    d.stepIncDuration = inc;
    return d;
}

TEST(GachaPresentationPlanTest, HopsSlowDownByTheIncrementAndTheRevealLastsOneStepMore) {
    Random random(3);
    // The slot numbers have gaps, so a plan that used positions in this list instead of the slots
    // themselves would land on cells that are not locked.
    const std::vector<int> locked = {1, 4, 5, 6, 9};
    const GachaPresentationPlan plan = PlanGachaPresentation(Steps(10, 0.05f, 0.02f), locked, 5, random);
    ASSERT_EQ(plan.hops.size(), 10u);
    for (size_t k = 0; k < plan.hops.size(); ++k) {
        EXPECT_NEAR(plan.hops[k].duration, 0.05f + 0.02f * static_cast<float>(k), 1e-5f) << "hop " << k;
        EXPECT_TRUE(std::find(locked.begin(), locked.end(), plan.hops[k].slot) != locked.end());
    }
    EXPECT_NEAR(plan.hops.back().duration, 0.23f, 1e-5f);
    EXPECT_NEAR(plan.revealDuration, 0.25f, 1e-5f);
    EXPECT_EQ(plan.resultSlot, 5);
    // The increments add up to 0 + 1 + ... + 9 = 45 times 0.02, so the total is 0.5 + 0.9 + 0.25 =
    // 1.65 seconds.
    EXPECT_NEAR(plan.TotalDuration(), 10 * 0.05f + 0.02f * 45 + 0.25f, 1e-4f);
}

TEST(GachaPresentationPlanTest, NeverTheSameCellTwiceInARowAndEveryCellGetsItsTurn) {
    std::map<int, int> visits;
    for (uint32_t seed = 0; seed < 50; ++seed) {
        Random random(seed);
        const GachaPresentationPlan plan = PlanGachaPresentation(Steps(12, 0.1f, 0.0f), {2, 3, 7}, 3, random);
        ASSERT_EQ(plan.hops.size(), 12u);
        for (size_t k = 0; k < plan.hops.size(); ++k) {
            ++visits[plan.hops[k].slot];
            if (k > 0) {
                EXPECT_NE(plan.hops[k].slot, plan.hops[k - 1].slot) << "seed " << seed << " hop " << k;
            }
        }
    }
    EXPECT_EQ(visits.size(), 3u);
    // 50 seeds of 12 hops make 600 visits, about 200 for each of the three cells; half of that is
    // the accepted minimum.
    for (const auto& [slot, n] : visits) EXPECT_GT(n, 100) << "slot " << slot;
}

TEST(GachaPresentationPlanTest, FewLockedCellsOrNoStepsSkipTheHopping) {
    struct Case {
        std::vector<int> locked;
        int stepCount;
        size_t hops;
        float reveal;
    };
    // The reveal lasts start + hops * inc, using the hops really planned and not the authored
    // count: 0.05 with none, even when ten were asked for, and 0.05 + 3 * 0.02 = 0.11 with three.
    const Case cases[] = {
        {{4}, 10, 0, 0.05f},    // one locked cell: revealed after the first step's time
        {{}, 10, 0, 0.05f},     // nothing locked (the panel would not draw): no hop either
        {{1, 2}, 0, 0, 0.05f},  // no steps authored
        {{1, 2}, 3, 3, 0.11f},  // two cells: three hops, alternating
    };
    for (const Case& c : cases) {
        Random random(1);
        const GachaPresentationPlan plan =
            PlanGachaPresentation(Steps(c.stepCount, 0.05f, 0.02f), c.locked, 4, random);
        EXPECT_EQ(plan.hops.size(), c.hops) << c.locked.size() << " locked, " << c.stepCount << " steps";
        EXPECT_NEAR(plan.revealDuration, c.reveal, 1e-5f);
        for (size_t k = 1; k < plan.hops.size(); ++k) EXPECT_NE(plan.hops[k].slot, plan.hops[k - 1].slot);
    }
}

// Routines are started on a component, so the scene needs one to carry this one.
struct PanelStub : Component {};

TEST(GachaPresentationRoutineTest, HighlightsMoveOnAtTheirTimesAndTheConfirmationComesOnceAtTheEnd) {
    Scene scene;
    auto* panel = scene.CreateObject("Panel")->AddComponent<PanelStub>();
    GachaPresentationPlan plan;
    // Binary fractions, so that frame times add up exactly: 8, 16 and 24 frames, then 32.
    constexpr float kDt = 1.0f / 64.0f;
    plan.hops = {{0, 0.125f}, {2, 0.25f}, {0, 0.375f}};
    plan.resultSlot = 1;
    plan.revealDuration = 0.5f;

    std::vector<std::string> events;
    std::set<int> lit;
    // Turns the current time into a frame number, so that events compare as exact text.
    auto stamp = [&](const std::string& what) {
        events.push_back(what + "@" + std::to_string(static_cast<int>(std::lround(Time::time() / kDt))));
    };
    GachaPresentationView view;
    view.setHighlight = [&](int slot, bool on) {
        if (on)
            lit.insert(slot);
        else
            lit.erase(slot);
        stamp((on ? "on" : "off") + std::to_string(slot));
    };
    view.markResult = [&](int slot) { stamp("result" + std::to_string(slot)); };
    int completed = 0;
    view.complete = [&] {
        ++completed;
        stamp("complete");
    };
    scene.Tick(kDt);
    panel->StartRoutine(PlayGachaPresentation(plan, view));
    // The reveal ends at frame 81, so the remaining ticks would expose a second completion or a
    // late highlight.
    for (int i = 0; i < 100; ++i) {
        scene.Tick(kDt);
        // Checked only between frames: within a hop the new cell is lit before the old one goes
        // dark, so two are lit for a moment.
        EXPECT_LE(lit.size(), 1u);  // one highlight at a time
    }
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(lit, std::set<int>{1});
    // Frame numbers; the routine began in frame 1.
    EXPECT_EQ(events, (std::vector<std::string>{"on0@1", "on2@9", "off0@9", "on0@25", "off2@25", "off0@49",
                                                "on1@49", "result1@81", "complete@81"}));
}

// ---- Localization keys ----------------------------------------------------------------------------------

TEST(PlayerSkinNameTest, KeyIsSkinPlusTheNameAllLowerCase) {
    // The accented, Polish, Cyrillic and Greek names need lowering by Unicode character; lowering
    // only ASCII letters would leave them unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"Explorer", "skin_explorer"}, {"GoldenGlobe", "skin_goldenglobe"},
        {"SKI_2", "skin_ski_2"},       {"Ice", "skin_ice"},  // I -> i whatever the locale
        {"Éclair", "skin_éclair"},     {"ŁÓDŹ", "skin_łódź"},
        {"Мир", "skin_мир"},           {"Ωmega", "skin_ωmega"},
        {"🌍Globe", "skin_🌍globe"},  // what has no case passes through
    };
    for (const auto& [name, key] : cases) EXPECT_EQ(PlayerSkinLocKey(name), key) << name;

    // The rarity plays no part in the key. The lookup below records the key it was asked for,
    // which shows that the text comes from the callback and not from the skin's name.
    PlayerSkinDef skin = collectiontest::Skin("GoldenGlobe", R::CHEST_ROOM, 1);
    std::string asked;
    EXPECT_EQ(GetLocalizedName(skin,
                               [&](std::string_view k) {
                                   asked = k;
                                   return std::string("Golden Globe");
                               }),
              "Golden Globe");
    EXPECT_EQ(asked, "skin_goldenglobe");
}

}  // namespace
}  // namespace gr
