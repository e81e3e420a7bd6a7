/*
 * Runs the application controller and its settings component against a real save folder and checks
 * what reaches memory, the save file and the listeners. Each controller test calls StartApp,
 * drives the app directly or by invoking the match's own events, then compares the in-memory
 * values, the record reread from disk and the events counted by the fixture. Startup already
 * raises one exit event, so exit counts begin at 1. The settings tests at the end build a small
 * scene of their own, with a recording audio output in place of the app. Static state such as the
 * vibration switch outlives a fixture and is put back by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "actors/contestants/Opponent.h"
#include "actors/globe/PlanetProp.h"
#include "actors/ranking/RankData.h"
#include "match/CoreControllerTestKit.h"
#include "meta/AppTestKit.h"
#include "meta/abtest/ABFeaturesController.h"
#include "meta/abtest/ABFeaturesLoader.h"
#include "meta/abtest/PellisaABCohortProvider.h"
#include "meta/app/AppSettings.h"
#include "meta/app/TestSkin.h"
#include "platform/engine/Log.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/RecordingAudioOutput.h"
#include "platform/ui/Text.h"
#include "toolkit/audio/AudioManager.h"
#include "toolkit/audio/VibrationManager.h"
#include "toolkit/util/Accessibility.h"

namespace gr {
namespace {

using apptest::AppFixture;

// One raise of the coin event: the signed change, its reason and the balance after it. The
// defaulted equality lets a test compare a whole history with an expected list in one check, order
// included.
struct CoinLine {
    std::int64_t delta;
    std::string reason;
    std::int64_t total;
    bool operator==(const CoinLine&) const = default;
};

// Subscribes to the app's events before a test starts the app, so events raised during startup are
// counted too. Tests that need a count from a later point zero the field or clear the list
// themselves.
class AppControllerTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the lines below would go on to use an app that may not have been set up.
        if (HasFatalFailure()) return;
        subs.push_back(
            app->onCoinsChanged.Subscribe([this](std::int64_t d, std::string_view r, std::int64_t t) {
                // The reason arrives as a view, so it is copied into a string that stays valid
                // after the callback returns.
                coins.push_back({d, std::string(r), t});
            }));
        subs.push_back(app->onCurrenciesChanged.Subscribe([this] { ++currenciesChanged; }));
        subs.push_back(app->onGameExited.Subscribe([this] { ++exits; }));
        subs.push_back(app->onLevelCleared.Subscribe([this] { ++levelsCleared; }));
        subs.push_back(app->onBestScoreChanged.Subscribe([this] { ++bestScores; }));
        subs.push_back(app->onLevelChanged.Subscribe([this] { ++levelChanges; }));
        subs.push_back(app->onPurchase.Subscribe(
            [this](const std::string& what, std::int64_t cost) { purchases.emplace_back(what, cost); }));
    }
    void TearDown() override {
        // The subscriptions go before the base teardown, so that none of them outlives what the
        // base fixture releases there.
        subs.clear();
        AppFixture::TearDown();
    }

    // Sets the ranking value that the game over handler later turns into a best score. The
    // assertion is fatal only for this helper: it protects the dereference below it, but the
    // calling test goes on.
    void SetPlayerScore(float value) {
        Opponent* player = Core().PlayerOpponent.Get();
        ASSERT_NE(player, nullptr);
        player->Rank->SetRankingValue(value);
    }

    std::vector<Subscription> subs;
    std::vector<CoinLine> coins;
    std::vector<std::pair<std::string, std::int64_t>> purchases;
    int currenciesChanged = 0;
    int exits = 0;
    int levelsCleared = 0;
    int bestScores = 0;
    int levelChanges = 0;
};

TEST_F(AppControllerTest, FirstRunStartsInTheMenuOnLevelZeroWearingTheFirstSkin) {
    StartApp();
    // Startup itself ends with a return to the menu, which is the one exit counted here.
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(Core().IsState(Core().GS_WARMUP));
    EXPECT_EQ(Core().CurrentLevelIdx, 0);
    ASSERT_FALSE(metaDef->playerSkins.empty());
    const PlayerSkinDef& first = metaDef->playerSkins.front();
    // Compares addresses: the match wears the definition object held by metaDef, not an equal copy
    // of it.
    EXPECT_EQ(testing::CoreControllerTestKit::PlayerSkin(Core()), &first);
    EXPECT_EQ(Core().allSkins, metaDef->SkinPointers());
    const SavedData onDisk = FileRecord();
    EXPECT_EQ(onDisk.playerSkins.currentId, first.name);
    ASSERT_FALSE(onDisk.playerSkins.customizablesList.empty());
    // The first skin is written to disk as unlocked as well as current, so a later run finds it
    // owned.
    EXPECT_EQ(onDisk.playerSkins.customizablesList.front(), (PlayerSkinData{first.name, true}));
    EXPECT_EQ(publisher->Conditions(), (InterstitialConditions{45, 45, 1, 5}));
}

TEST_F(AppControllerTest, PacingFollowsFS60s) {
    StartApp();
    // The feature is switched on first because startup has already applied the 45, 45, 1, 5
    // conditions. Starting with the off case would pass even if the call did nothing; coming
    // second, it shows that the values are worked out again on each call.
    for (const auto& [on, expected] : std::vector<std::pair<bool, InterstitialConditions>>{
             {true, {60, 60, 999, 5}}, {false, {45, 45, 1, 5}}}) {
        features.Set(ABFeatures::FS_60S, on);
        app->SetInterstitialAdsDisplayConditions();
        EXPECT_EQ(publisher->Conditions(), expected);
    }
}

TEST_F(AppControllerTest, AWonMatchAdvancesTheLevelSavesThenRaisesLevelCleared) {
    StartApp();
    // No level is -1, so this value surviving would mean that the callback never ran.
    std::int64_t levelOnDiskAtCleared = -1;
    // Reading the file inside the callback is what proves the order: the level must already be on
    // disk when the event is raised. A read after the match could not tell saving before the event
    // from saving after it.
    auto sub = app->onLevelCleared.Subscribe(
        [&] { levelOnDiskAtCleared = Count(FileRecord(), SavedDataTUType::LEVEL_IDX); });
    app->Go();
    Core().onGameWon.Invoke();
    EXPECT_EQ(app->GetPlayerLevel(), 1);
    EXPECT_EQ(levelsCleared, 1);
    EXPECT_EQ(levelOnDiskAtCleared, 1);

    // A lost match advances the level too, and raises nothing of its own.
    Core().onGameOver.Invoke();
    EXPECT_EQ(app->GetPlayerLevel(), 2);
    EXPECT_EQ(Count(FileRecord(), SavedDataTUType::LEVEL_IDX), 2);
    EXPECT_EQ(levelsCleared, 1);

    // The next return to the menu warms that level up.
    app->Quit();
    // Two matches ended, one won and one lost, so the level went from 0 to 2. The match takes the
    // new index when the app returns to the menu.
    EXPECT_EQ(Core().CurrentLevelIdx, 2);
    EXPECT_TRUE(Core().IsState(Core().GS_WARMUP));
}

// A revived match is one match: the level its game over counted is taken back, and the match counts once
// when it finally ends, won or lost.
TEST_F(AppControllerTest, ARevivedMatchCountsOnce) {
    StartApp();
    app->Go();
    Core().onGameStarted.Invoke();
    Core().onGameOver.Invoke();
    EXPECT_EQ(app->GetPlayerLevel(), 1);
    // The level goes 0, 1 at the game over, 0 at the revive and 1 at the win. The step back is
    // saved as well, so a run that stops between revive and end does not keep the extra level.
    Core().onRevive.Invoke();
    EXPECT_EQ(app->GetPlayerLevel(), 0);
    EXPECT_EQ(Count(FileRecord(), SavedDataTUType::LEVEL_IDX), 0);
    Core().onGameWon.Invoke();
    EXPECT_EQ(app->GetPlayerLevel(), 1);
    EXPECT_EQ(levelsCleared, 1);

    // Lost again after the revive: still one match.
    Core().onGameStarted.Invoke();
    Core().onGameOver.Invoke();
    Core().onRevive.Invoke();
    Core().onGameOver.Invoke();
    EXPECT_EQ(app->GetPlayerLevel(), 2);
    EXPECT_EQ(Count(FileRecord(), SavedDataTUType::LEVEL_IDX), 2);

    // A revive without a game over in this match takes nothing back.
    Core().onGameStarted.Invoke();
    Core().onRevive.Invoke();
    EXPECT_EQ(app->GetPlayerLevel(), 2);
}

TEST_F(AppControllerTest, BestScoreIsTheTruncatedRankingValueWhenItBeatsTheStoredOne) {
    struct Case {
        std::int64_t stored;
        float value;
        std::int64_t expected;
        bool raised;
    };
    // The full value is compared and the truncated one is stored. With 12 stored, 12.9 beats it
    // and raises the event although the stored number stays 12, while 12.0 only equals it and
    // raises nothing. A negative score leaves the stored 5 alone.
    const std::vector<Case> cases = {
        {12, 12.9f, 12, true},  {12, 12.5f, 12, true}, {12, 12.0f, 12, false},
        {12, 11.9f, 12, false}, {0, 41.7f, 41, true},  {5, -3.0f, 5, false},
    };
    StartApp();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // This changes the count in memory only. Before the last case the file still holds 41 from
        // the case before it, so finding 5 there shows that the count is written even when no best
        // score is raised.
        saves->SavedData().inventory.SetCount(SavedDataTUType::BEST_SCORE_DEFAULT, c.stored);
        app->Quit();
        // The score is set after Quit, so it belongs to the match that the game over below ends.
        // The event counter is then zeroed so that it covers that game over alone.
        SetPlayerScore(c.value);
        bestScores = 0;
        Core().onGameOver.Invoke();
        EXPECT_EQ(app->GetBestScore(), c.expected);
        EXPECT_EQ(Count(FileRecord(), SavedDataTUType::BEST_SCORE_DEFAULT), c.expected);
        EXPECT_EQ(bestScores, c.raised ? 1 : 0);
    }
}

TEST_F(AppControllerTest, CoinsAreBankedAndSavedTheMomentTheyAreWon) {
    StartApp();
    app->Go();
    // The two calls are separate ways for a match to give coins, and both must bank, save and
    // raise the events. The balance goes 0, 7, 12, with one currencies event for each win.
    Core().currenciesController.WinCurrency(7, nullptr);
    EXPECT_EQ(Count(FileRecord(), SavedDataTUType::CURRENCY), 7);
    Core().WinCurrenciesRaw(5);
    EXPECT_EQ(app->GetCurrencies(), 12);
    EXPECT_EQ(Count(FileRecord(), SavedDataTUType::CURRENCY), 12);
    EXPECT_EQ(currenciesChanged, 2);
    const std::vector<CoinLine> expected = {{7, "match", 7}, {5, "match", 12}};
    EXPECT_EQ(coins, expected);
    // The match's own tally is not the bank: quitting resets it, the bank keeps the coins.
    app->Quit();
    EXPECT_EQ(app->GetCurrencies(), 12);
}

// Paying changes the balance in memory and raises the events but leaves the file alone, so a
// caller can save the payment together with what it bought.
TEST_F(AppControllerTest, TryPayCostPaysWithoutSaving) {
    struct Case {
        std::int64_t coins;
        std::int64_t cost;
        bool paid;
        std::int64_t left;
    };
    const std::vector<Case> cases = {
        {10, 0, true, 10}, {10, 4, true, 6}, {10, 10, true, 0}, {10, 11, false, 10}, {0, 1, false, 0}};
    StartApp();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cost);
        saves->SavedData().inventory.SetCount(SavedDataTUType::CURRENCY, c.coins);
        // Puts the starting balance on disk so that the file check below means something: with 10
        // coins and a cost of 4, memory must show 6 while the file still shows 10.
        saves->SaveData();
        currenciesChanged = 0;
        coins.clear();
        EXPECT_EQ(app->TryPayCost(SavedDataTUCost(SavedDataTUType::CURRENCY, c.cost)), c.paid);
        EXPECT_EQ(app->GetCurrencies(), c.left);
        EXPECT_EQ(currenciesChanged, c.paid ? 1 : 0);  // a free cost succeeds and raises too
        EXPECT_EQ(Count(FileRecord(), SavedDataTUType::CURRENCY), c.coins);  // the caller saves
        // A free cost succeeds but moves no coins, so it adds no line to the coin history, just
        // like a refused one.
        if (c.paid && c.cost > 0) {
            ASSERT_EQ(coins.size(), 1u);
            EXPECT_EQ(coins[0], (CoinLine{-c.cost, "purchase", c.left}));
        } else {
            EXPECT_TRUE(coins.empty());
        }
    }
}

TEST_F(AppControllerTest, ShopPurchasesPayGrantSaveAndReport) {
    StartApp();
    const PlayerSkinDef* hiker = metaDef->FindSkin("Hiker");
    ASSERT_NE(hiker, nullptr);
    // A free skin would make the refusal below impossible, since a cost of 0 is payable with no
    // coins.
    ASSERT_GT(hiker->purchaseCost, 0);

    EXPECT_FALSE(app->PurchaseSkin(*hiker));  // no coins yet
    EXPECT_TRUE(purchases.empty());
    // Ten coins above the price, so that the balance after the purchase is 10 and not a zero that
    // a wiped balance would also give.
    app->WinCurrencies(hiker->purchaseCost + 10, CoinReason::FreeCoins);
    EXPECT_TRUE(app->PurchaseSkin(*hiker));
    EXPECT_EQ(app->GetCurrencies(), 10);
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0], std::make_pair("skin:" + hiker->name, hiker->purchaseCost));
    const SavedData onDisk = FileRecord();
    EXPECT_EQ(Count(onDisk, SavedDataTUType::CURRENCY), 10);
    EXPECT_TRUE(app->PlayerSkinController().IsUnlocked(*hiker));
    EXPECT_NE(onDisk.playerSkins.currentId, hiker->name);  // bought, not worn

    // The gacha pays when confirming, and wears the skin it gave.
    const std::int32_t gachaCost = app->GetGachaCost(PlayerSkinRarity::RARE);
    ASSERT_GT(gachaCost, 0);
    // Tops the 10 coins left over up to exactly the gacha cost, so the confirmation must accept an
    // exact balance and end at 0.
    app->WinCurrencies(gachaCost - 10, CoinReason::FreeCoins);
    // Drawing and paying are separate steps: the draw only picks a skin, and the confirmation
    // takes the coins, grants the skin, wears it and saves.
    const PlayerSkinDef* drawn = app->DrawGacha(PlayerSkinRarity::RARE);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(app->GetCurrencies(), gachaCost);  // the draw pays nothing
    EXPECT_TRUE(app->ConfirmGacha(*drawn));
    EXPECT_EQ(app->GetCurrencies(), 0);
    EXPECT_EQ(FileRecord().playerSkins.currentId, drawn->name);
    EXPECT_EQ(testing::CoreControllerTestKit::PlayerSkin(Core()), drawn);
    EXPECT_EQ(purchases.size(), 1u);  // a gacha is reported as such, not as a shop purchase

    // The whole coin history in order, each total being the one before it plus the change. The
    // refused first purchase must leave no line in it.
    const std::vector<CoinLine> expected = {
        {hiker->purchaseCost + 10, "freeCoins", hiker->purchaseCost + 10},
        {-hiker->purchaseCost, "skin", 10},
        {gachaCost - 10, "freeCoins", gachaCost},
        {-gachaCost, "gacha", 0},
    };
    EXPECT_EQ(coins, expected);
}

TEST_F(AppControllerTest, PropsArePlacedOnEveryGlobeBoughtAndShown) {
    // Switched on before startup, so that startup itself already runs with the feature active.
    features.Set(ABFeatures::PROPS_UNLOCK, true);
    StartApp();
    UnlockablePropsController& props = app->PropsController();
    ASSERT_EQ(props.GetAllProps().size(), metaDef->planetProps.size());
    EXPECT_TRUE(props.GetUnLockedProps().empty());
    // Wins exactly the first prop's price, so the purchase must empty the balance.
    const std::int64_t price = metaDef->props.propCostFirst;
    app->WinCurrencies(price, CoinReason::FreeCoins);
    PlanetProp* bought = app->UnlockNextProp();
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(app->GetCurrencies(), 0);
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0], std::make_pair("prop:" + bought->id, price));
    EXPECT_EQ(FileRecord().props.broughtPropsId, std::vector<std::string>{bought->id});
    EXPECT_EQ(coins.back(), (CoinLine{-price, "prop", 0}));

    // The next globe shows it, and only it.
    const std::string id = bought->id;
    // Lets the display of the new prop finish before leaving. The limit of 600 frames, 10 seconds
    // of game time, keeps a display that does not end from hanging the test.
    for (int i = 0; i < 600 && props.ShowRunning(); ++i) scene->Tick(1.0f / 60.0f);
    app->Quit();
    scene->Tick(1.0f / 60.0f);
    int shown = 0;
    for (PlanetProp* prop : props.GetAllProps()) {
        const bool active = prop->gameObject()->activeSelf();
        EXPECT_EQ(active, prop->id == id) << prop->id;
        shown += active ? 1 : 0;
    }
    // Catches an empty prop list, which the loop alone would accept. It asks for at least one
    // because the loop matches by id, and several placed props may share an id.
    EXPECT_GE(shown, 1);
}

// Categories unlocked by level enter the match's list at once (the fix); with the feature off the match
// gets the whole catalogue. Run on the shipped catalogue: its free categories, then the first two that a
// level gates, whatever their ids.
TEST_F(AppControllerTest, UnlockedCategoriesReachTheMatch) {
    features.Set(ABFeatures::UNLOCK_CATEGORIES, true);
    StartApp();
    // Reads the match's list afresh on each call, so the same helper serves before and after each
    // unlock. The order of the ids matters in the comparisons.
    auto ids = [this] {
        std::vector<std::string> out;
        for (const CategoryDef* c : Core().unlockedCategories) out.push_back(c->id);
        return out;
    };
    std::vector<std::string> free;
    std::vector<const CategoryDef*> gated;
    for (const CategoryDef& c : coreDef->categories) {
        if (c.purchaseCost == 0)
            free.push_back(c.id);
        else
            gated.push_back(&c);
    }
    // A stable sort keeps catalogue order between categories gated at the same level, so the
    // choice of the first two does not vary.
    std::stable_sort(gated.begin(), gated.end(), [](const CategoryDef* a, const CategoryDef* b) {
        return a->unlockAfterLevel < b->unlockAfterLevel;
    });
    ASSERT_GE(gated.size(), 2u);
    const CategoryDef& first = *gated[0];
    const CategoryDef& second = *gated[1];
    // The levels must differ: if they were equal, reaching the first one's level would also meet
    // the second one's, and the two unlocks could not be seen apart.
    ASSERT_LT(first.unlockAfterLevel, second.unlockAfterLevel);
    EXPECT_EQ(ids(), free);
    std::vector<std::string> unlocked;
    auto sub = app->onCategoryUnlocked.Subscribe([&](const CategoryDef& c) { unlocked.push_back(c.id); });

    // Exactly the required level, which shows that reaching it is enough and that it need not be
    // exceeded.
    saves->SavedData().inventory.SetCount(SavedDataTUType::LEVEL_IDX, first.unlockAfterLevel);
    EXPECT_TRUE(app->LevelRewardsController().TryUnlockCategory(first));
    std::vector<std::string> expected = free;
    expected.push_back(first.id);
    EXPECT_EQ(ids(), expected);

    // Passed silently (a lost match at its level): unlocked at the next return to the menu.
    saves->SavedData().inventory.SetCount(SavedDataTUType::LEVEL_IDX, second.unlockAfterLevel + 1);
    app->Quit();
    expected.push_back(second.id);
    EXPECT_EQ(ids(), expected);
    // The free categories' entries get their unlocked flag too (their level was passed), in catalogue order
    // with the second gated one, after the one unlocked by hand.
    std::vector<std::string> events{first.id};
    for (const CategoryDef& c : coreDef->categories)
        if (c.purchaseCost == 0 || &c == &second) events.push_back(c.id);
    EXPECT_EQ(unlocked, events);
    EXPECT_TRUE(purchases.empty());  // unlocked by level, not bought

    features.Set(ABFeatures::UNLOCK_CATEGORIES, false);
    // Emptied first so that the count below can come only from the refresh and not from the list
    // built earlier.
    Core().unlockedCategories.clear();
    app->RefreshCategoriesListForCoreGame();
    EXPECT_EQ(Core().unlockedCategories.size(), coreDef->categories.size());
}

TEST_F(AppControllerTest, DebugActions) {
    StartApp();
    app->DebugRich();
    EXPECT_EQ(Count(FileRecord(), SavedDataTUType::CURRENCY), 100000);
    app->DebugPoor();
    EXPECT_EQ(Count(FileRecord(), SavedDataTUType::CURRENCY), 0);
    // From an empty balance the first action adds 100000 and the second takes it all back. Both go
    // through the coin history under reasons of their own.
    const std::vector<CoinLine> expected = {{100000, "debugRich", 100000}, {-100000, "debugPoor", 0}};
    EXPECT_EQ(coins, expected);
    EXPECT_EQ(currenciesChanged, 2);

    app->DebugNextLevel();
    EXPECT_EQ(Count(FileRecord(), SavedDataTUType::LEVEL_IDX), 1);
    EXPECT_EQ(levelChanges, 1);
    EXPECT_EQ(Core().CurrentLevelIdx, 1);  // quit to the menu on the new level
    // One exit comes from startup and one from the level change.
    EXPECT_EQ(exits, 2);
}

TEST_F(AppControllerTest, ResetDataStartsOverAndClearsThePreferences) {
    StartApp();
    app->WinCurrencies(50);
    // Progress, switch, preference and text size are all moved off their defaults, and the save is
    // written, so the reset has to restore each of them both in memory and on disk.
    saves->SavedData().inventory.SetCount(SavedDataTUType::LEVEL_IDX, 3);
    saves->SavedData().vibrationEnabled = false;
    saves->SaveData();
    Preferences::SetString("some.key", "value");
    Accessibility::SetTextSizePercent(150);
    VibrationManager::Enabled = false;
    // The settings component has to exist before the reset, since it is what carries the fresh
    // vibration switch over to the static manager.
    auto* settings = scene->CreateObject("Settings")->AddComponent<AppSettings>(saves.get());
    ASSERT_EQ(AppSettings::Instance(), settings);
    // Drops the line for the 50 coins won above, so that only the reset's own line, -50 down to 0,
    // is compared.
    coins.clear();

    app->ResetData();
    EXPECT_FALSE(Preferences::HasKey("some.key"));
    EXPECT_FLOAT_EQ(Text::SizeScale(), 1.0f);  // the text size went with the preferences, on screen too
    const SavedData onDisk = FileRecord();
    EXPECT_EQ(Count(onDisk, SavedDataTUType::CURRENCY), 0);
    EXPECT_EQ(Count(onDisk, SavedDataTUType::LEVEL_IDX), 0);
    EXPECT_TRUE(onDisk.vibrationEnabled);
    EXPECT_TRUE(VibrationManager::Enabled);  // the settings applied the fresh switches
    EXPECT_EQ(coins, (std::vector<CoinLine>{{-50, "reset", 0}}));
    EXPECT_EQ(levelChanges, 1);
    EXPECT_EQ(Core().CurrentLevelIdx, 0);
    EXPECT_EQ(onDisk.playerSkins.currentId, metaDef->playerSkins.front().name);
    // The manager's state is static and would otherwise carry over into later tests.
    VibrationManager::ResetState();
}

TEST_F(AppControllerTest, CohortSwitch) {
    // Uses the real feature controller and its loaded table in place of the fixture's switches,
    // because the cache and the link from cohort to feature are what is tested here. It is given
    // to the app before startup.
    auto* ab = scene->CreateObject("AB")->AddComponent<ABFeaturesController>();
    ABFeaturesDefResult table = ABFeaturesLoader::Load();
    ASSERT_TRUE(table) << table.error();
    ab->def = table.value();
    ab->cohortProvider = std::make_unique<PellisaABCohortProvider>(publisher);
    app->features = ab;
    StartApp();
    // This query also puts an "off" answer in the cache, so the same query after the switch can
    // succeed only if the cache was cleared.
    EXPECT_FALSE(ab->IsFeatureActive(ABFeatures::FS_60S));
    int cohortChanges = 0;
    auto sub = app->onCohortChanged.Subscribe([&] { ++cohortChanges; });

    // One call passes the cohort to the publisher, clears the feature cache, applies the new ad
    // pacing, returns to the menu and raises the cohort event once.
    app->SetPlayerCohort("Fs60s");
    EXPECT_EQ(publisher->GetPlayerCohort(), "Fs60s");
    const std::vector<std::string> tests = publisher->GetRunningAbTests();
    EXPECT_NE(std::find(tests.begin(), tests.end(), "Fs60s"), tests.end());
    EXPECT_EQ(cohortChanges, 1);
    EXPECT_TRUE(ab->IsFeatureActive(ABFeatures::FS_60S));  // the cache was cleared
    EXPECT_EQ(publisher->Conditions(), (InterstitialConditions{60, 60, 999, 5}));
    EXPECT_EQ(exits, 2);

    // No cohort turns the feature off again, and the pacing falls back to 45, 45, 1, 5.
    app->SetPlayerCohort(std::nullopt);
    EXPECT_EQ(publisher->GetPlayerCohort(), "");
    EXPECT_EQ(publisher->Conditions(), (InterstitialConditions{45, 45, 1, 5}));
    SetCurrentABFeatures(&features);  // the controller unregisters itself when the scene goes
}

TEST_F(AppControllerTest, RestartRequestIsHandledOnTheNextFrame) {
    StartApp();
    // The two flags are only a request: the next tick reads them, restarts the match and clears
    // both, so that one request restarts it once.
    app->needRestart = true;
    app->showTarget = true;
    scene->Tick(1.0f / 60.0f);
    EXPECT_FALSE(app->needRestart);
    EXPECT_FALSE(app->showTarget);
    EXPECT_EQ(exits, 2);
    EXPECT_TRUE(Core().IsState(Core().GS_ROUND_ENDING));  // started and ended at once, showing the target
}

TEST_F(AppControllerTest, TestSkinRestartsTheMatchWearingThatSkinOnTheNextFrame) {
    StartApp();
    const PlayerSkinDef* sailor = metaDef->FindSkin("Sailor");
    ASSERT_NE(sailor, nullptr);
    ASSERT_NE(testing::CoreControllerTestKit::PlayerSkin(Core()), sailor);
    ASSERT_FALSE(app->PlayerSkinController().IsUnlocked(*sailor));  // not owned: tested all the same

    // The call only records the forced skin and asks for a restart. The match changes on the next
    // tick, as the checks on either side of it show.
    TestSkin(*app, *sailor);
    EXPECT_TRUE(app->needRestart);
    EXPECT_EQ(app->PlayerSkinController().ForcedValue, sailor);
    EXPECT_NE(testing::CoreControllerTestKit::PlayerSkin(Core()),
              sailor);  // nothing changes before the frame handles the request
    EXPECT_EQ(exits, 1);

    scene->Tick(1.0f / 60.0f);
    EXPECT_FALSE(app->needRestart);
    EXPECT_EQ(exits, 2);
    EXPECT_EQ(testing::CoreControllerTestKit::PlayerSkin(Core()), sailor);
    // Without the show-target flag the restarted match stays in its pre-start state and does not
    // go straight to the round's end.
    EXPECT_TRUE(Core().IsState(Core().GS_PRE_START));  // a new match under way

    TestSkin(nullptr, metaDef->playerSkins.front());  // no application controller: nothing to do
    EXPECT_EQ(app->PlayerSkinController().ForcedValue, sailor);
}

TEST_F(AppControllerTest, ASecondRunContinuesFromTheSave) {
    StartApp();
    // Must cover the price of the skin bought below, or that purchase is refused and the test
    // stops there.
    app->WinCurrencies(900);
    Core().onGameWon.Invoke();
    app->Quit();
    const PlayerSkinDef* sailor = metaDef->FindSkin("Sailor");
    ASSERT_NE(sailor, nullptr);
    ASSERT_TRUE(app->PurchaseSkin(*sailor));
    app->PlayerSkinController().SetCurrentValue(*sailor);

    // Reads the folder while the first run is still alive and without an explicit save, so it sees
    // only what the win, the purchase and the skin choice wrote by themselves.
    SavedDataController next;  // a new run over the same folder
    EXPECT_EQ(next.SavedData().inventory.GetCount(SavedDataTUType::CURRENCY), 900 - sailor->purchaseCost);
    EXPECT_EQ(next.SavedData().inventory.GetCount(SavedDataTUType::LEVEL_IDX), 1);
    EXPECT_EQ(next.SavedData().playerSkins.currentId, "Sailor");
}

// ---- AppSettings ---------------------------------------------------------------------------------------

class AppSettingsTest : public ::testing::Test {
protected:
    // The recording output is installed before the scene and its audio manager are built. Both
    // volume parameters are exposed on the mixer and start at 0, the level that also stands for
    // "on" in the tests below.
    void SetUp() override {
        VibrationManager::ResetState();
        AudioOutput::Install(&output);
        scene = std::make_unique<Scene>();
        GameObject* go = scene->CreateObject("Audio");
        mixer.Expose("SFX");
        mixer.Expose("Music");
        audio = go->AddComponent<AudioManager>();
        audio->mixer = &mixer;
        audio->sfxVolumeParamName = "SFX";
        audio->musicVolumeParamName = "Music";
    }
    void TearDown() override {
        // The scene goes first, while the mixer and output its audio manager works with still
        // exist. The static output pointer is then cleared, because the recording output dies with
        // the fixture.
        scene.reset();
        AudioOutput::Install(nullptr);
        VibrationManager::ResetState();
    }
    // Declared first, so it is created before the other members and destroyed after them. The save
    // controllers in these tests take no path and share this folder.
    savetest::TempSaveFolder folder;
    RecordingAudioOutput output;
    AudioMixer mixer;
    std::unique_ptr<Scene> scene;
    AudioManager* audio = nullptr;
};

TEST_F(AppSettingsTest, SavedSwitchesAreAppliedAtCreation) {
    SavedDataController saves;
    saves.SavedData().vibrationEnabled = false;
    saves.SavedData().audioEnabled = false;
    // The switches were turned off in memory before this line, so the component must apply them as
    // it is created, with no setter called. Sound off means -100 on both volume parameters.
    auto* settings = scene->CreateObject("Settings")->AddComponent<AppSettings>(&saves, audio);
    EXPECT_FALSE(settings->VibrationsEnabled());
    EXPECT_FALSE(VibrationManager::Enabled);
    EXPECT_EQ(output.Parameter("SFX"), -100.0f);
    EXPECT_EQ(output.Parameter("Music"), -100.0f);
}

TEST_F(AppSettingsTest, SwitchesApplyAndSave) {
    SavedDataController saves;
    auto* settings = scene->CreateObject("Settings")->AddComponent<AppSettings>(&saves, audio);
    EXPECT_TRUE(VibrationManager::Enabled);
    EXPECT_EQ(output.Parameter("Music"), 0.0f);

    settings->SetVibrationsEnabled(false);
    EXPECT_FALSE(VibrationManager::Enabled);
    settings->SetAudioEnabled(false);
    EXPECT_EQ(output.Parameter("SFX"), -100.0f);
    EXPECT_EQ(output.Parameter("Music"), -100.0f);
    // A second controller reads the file again, which shows that each setter saved without being
    // asked to.
    SavedDataController reread;
    EXPECT_FALSE(reread.SavedData().vibrationEnabled);
    EXPECT_FALSE(reread.SavedData().audioEnabled);

    settings->SetAudioEnabled(true);
    EXPECT_EQ(output.Parameter("SFX"), 0.0f);
    EXPECT_EQ(output.Parameter("Music"), 0.0f);
    EXPECT_TRUE(SavedDataController().SavedData().audioEnabled);
}

TEST_F(AppSettingsTest, WithoutAudioManagerAndASecondInstance) {
    SavedDataController saves;
    saves.SavedData().vibrationEnabled = false;
    auto* settings = scene->CreateObject("Settings")->AddComponent<AppSettings>(&saves);
    // The switch is saved although no audio manager was given, so the choice is kept for a later
    // run that has one.
    settings->SetAudioEnabled(false);  // nothing to switch, still saved
    EXPECT_FALSE(SavedDataController().SavedData().audioEnabled);
    EXPECT_EQ(output.Parameter("SFX"), 0.0f);  // as exposed: no audio manager to switch

    // Capturing starts after the first component exists, so the warning can come only from the
    // second. The first one stays the registered instance.
    LogCapture log;
    scene->CreateObject("Settings2")->AddComponent<AppSettings>(&saves);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "There is more than one instance of type AppSettings"))
        << (log.Lines().empty() ? std::string("no line") : log.Lines().back().text);
    EXPECT_EQ(AppSettings::Instance(), settings);
}

}  // namespace
}  // namespace gr
