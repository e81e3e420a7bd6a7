// What the end screens' and the shop's buttons do (meta/screens), on the application as the app builds it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "actors/contestants/Opponent.h"
#include "actors/ranking/RankData.h"
#include "meta/AppTestKit.h"
#include "meta/screens/EndScreens.h"
#include "meta/screens/Shop.h"
#include "meta/services/FreeCoinsOffer.h"

namespace gr {
namespace {

using apptest::AppFixture;

class ScreenRulesTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        if (HasFatalFailure()) return;
        subs.push_back(app->onGameExited.Subscribe([this] { ++exits; }));
        subs.push_back(
            app->onCoinsChanged.Subscribe([this](std::int64_t delta, std::string_view reason, std::int64_t) {
                coins.push_back(std::string(reason) + " " + std::to_string(delta));
            }));
        subs.push_back(publisher->onAdRequested.Subscribe([this](HouseVideoKind kind, const std::string& p) {
            requests.push_back((kind == HouseVideoKind::Rewarded ? "rewarded " : "interstitial ") + p);
        }));
    }
    void TearDown() override {
        subs.clear();
        AppFixture::TearDown();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Tick(1.0f / 60.0f);
    }
    void SetLevel(std::int64_t level) {
        saves->SavedData().inventory.SetCount(SavedDataTUType::LEVEL_IDX, level);
        saves->SaveData();
    }

    std::vector<Subscription> subs;
    int exits = 0;
    std::vector<std::string> coins;
    std::vector<std::string> requests;
};

// Continue credits the score once, then either hands over to the level-reward popup (no quit yet) or leaves:
// at once, or in the callback of the interstitial under "Fs_At_End".
TEST_F(ScreenRulesTest, VictoryContinueCreditsTheScoreThenTheRewardPopupOrTheWayOut) {
    struct Case {
        const char* name;
        std::int64_t level;  // the player level after the win
        bool fsAtEnd;
        VictoryScreen::Exit exit;
        int exitsAtOnce;
        std::vector<std::string> requests;
    };
    const std::vector<Case> cases = {
        {"reward due", 1, false, VictoryScreen::Exit::LevelReward, 0, {}},
        {"reward due, Fs_At_End", 1, true, VictoryScreen::Exit::LevelReward, 0, {}},
        {"no reward", 1000, false, VictoryScreen::Exit::Leaving, 1, {}},
        {"no reward, Fs_At_End", 1000, true, VictoryScreen::Exit::Leaving, 0, {"interstitial "}},
    };
    features.Set(ABFeatures::UNLOCK_CATEGORIES, true);
    StartApp();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        features.Set(ABFeatures::FS_AT_END, c.fsAtEnd);
        SetLevel(c.level);
        app->Quit();
        Frames(1);
        exits = 0;
        coins.clear();
        requests.clear();
        Core().PlayerOpponent->Rank->SetRankingValue(12.7f);

        EXPECT_EQ(VictoryScreen::Continue(*app), c.exit);
        EXPECT_EQ(coins, std::vector<std::string>{"match 12"});
        EXPECT_EQ(exits, c.exitsAtOnce);
        EXPECT_EQ(requests, c.requests);
        Frames(10 * 60);  // the interstitial ends
        EXPECT_EQ(exits, c.exit == VictoryScreen::Exit::Leaving ? 1 : 0);
        EXPECT_EQ(coins.size(), 1u);
    }
}

TEST_F(ScreenRulesTest, TheLevelRewardPopupUnlocksThenQuitsAndEquipMakesTheCategoryCurrent) {
    features.Set(ABFeatures::UNLOCK_CATEGORIES, true);
    StartApp();
    // The shipped catalogue's first category that a level gates, reached at its level.
    const CategoryDef* first = nullptr;
    for (const CategoryDef& c : coreDef->categories)
        if (c.purchaseCost > 0 && (first == nullptr || c.unlockAfterLevel < first->unlockAfterLevel))
            first = &c;
    ASSERT_NE(first, nullptr);
    CategoryUnlockController& categories = app->CategoryUnlockController();
    for (const bool equip : {false, true}) {
        SCOPED_TRACE(equip ? "EquipAndContinue" : "Continue");
        app->ResetData();
        SetLevel(first->unlockAfterLevel);
        exits = 0;
        const LevelRewardData data = app->LevelRewardsController().GetNextUnlock();
        ASSERT_EQ(data.levelLockedElem, first);
        ASSERT_FALSE(categories.IsUnlocked(*first));
        if (equip)
            LevelRewardsPopup::EquipAndContinue(*app, data);
        else
            LevelRewardsPopup::Continue(*app, data);
        EXPECT_TRUE(categories.IsUnlocked(*first));
        EXPECT_EQ(categories.GetCurrent() == first, equip);
        EXPECT_EQ(exits, 1);
    }
}

TEST_F(ScreenRulesTest, TheReviveNeedsTheMatchsAllowanceAVideoAndAGameOverStillWaiting) {
    StartApp();
    EXPECT_TRUE(Core().CanRevive());
    EXPECT_TRUE(GameOverScreen::ReviveOffered(*app));
    publisher->SetRewardedAvailable(false);
    EXPECT_FALSE(GameOverScreen::ReviveOffered(*app)) << "no video";
    publisher->SetRewardedAvailable(true);
    Core().ReviveDone = true;
    EXPECT_FALSE(GameOverScreen::ReviveOffered(*app)) << "revive used";
    Core().ReviveDone = false;

    // Watched to the end, but the match is not at a game over: nothing comes back.
    int revives = 0;
    auto sub = Core().onRevive.Subscribe([&] { ++revives; });
    std::vector<bool> results;
    GameOverScreen::Revive(*app, [&](bool revived) { results.push_back(revived); });
    EXPECT_EQ(requests, std::vector<std::string>{"rewarded Revive"});
    Frames(10 * 60);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(revives, 0);

    // The retry leaves the end screen like the victory's way out.
    for (const bool fsAtEnd : {false, true}) {
        features.Set(ABFeatures::FS_AT_END, fsAtEnd);
        exits = 0;
        GameOverScreen::Quit(*app);
        EXPECT_EQ(exits, fsAtEnd ? 0 : 1);
        Frames(10 * 60);
        EXPECT_EQ(exits, 1);
    }
}

TEST_F(ScreenRulesTest, FreeCoinsGachaAndPurchaseGoThroughTheApplication) {
    StartApp();
    // Free coins: banked once the video is watched, as free coins.
    std::unique_ptr<FreeCoinsOffer> offer = FreeCoinsButton(*app);
    ASSERT_TRUE(offer->CanShow());
    offer->OnClick();
    EXPECT_TRUE(coins.empty());
    Frames(10 * 60);
    EXPECT_EQ(coins, std::vector<std::string>{"freeCoins " + std::to_string(metaDef->freeCoinsRv)});
    EXPECT_EQ(app->GetCurrencies(), metaDef->freeCoinsRv);

    // The gacha: refused when it cannot be paid; paid only when the presentation confirms it.
    const PlayerSkinRarity rarity = PlayerSkinRarity::RARE;
    const std::int32_t cost = app->GetGachaCost(rarity);
    ASSERT_GT(cost, metaDef->freeCoinsRv);
    coins.clear();
    int presented = 0;
    std::function<void()> confirm;
    const SkinPanel::Presentation present = [&](const PlayerSkinDef&, std::function<void()> c) {
        ++presented;
        confirm = std::move(c);
    };
    EXPECT_EQ(SkinPanel::DrawGacha(*app, rarity, present), nullptr);
    EXPECT_EQ(presented, 0);
    EXPECT_TRUE(coins.empty());
    app->WinCurrencies(cost, CoinReason::FreeCoins);
    const PlayerSkinDef* drawn = SkinPanel::DrawGacha(*app, rarity, present);
    ASSERT_NE(drawn, nullptr);
    ASSERT_EQ(presented, 1);
    EXPECT_EQ(app->GetCurrencies(), metaDef->freeCoinsRv + cost);
    EXPECT_FALSE(app->PlayerSkinController().IsUnlocked(*drawn));
    confirm();
    EXPECT_EQ(app->GetCurrencies(), metaDef->freeCoinsRv);
    EXPECT_EQ(app->PlayerSkinController().GetCurrent(), drawn);
    // Without a presentation the draw is confirmed at once.
    app->WinCurrencies(cost, CoinReason::FreeCoins);
    const PlayerSkinDef* second = SkinPanel::DrawGacha(*app, rarity);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(app->GetCurrencies(), metaDef->freeCoinsRv);
    EXPECT_EQ(app->PlayerSkinController().GetCurrent(), second);

    // A skin bought in its panel is worn at once; one that cannot be paid changes nothing.
    const PlayerSkinDef* hiker = metaDef->FindSkin("Hiker");
    ASSERT_NE(hiker, nullptr);
    ASSERT_GT(hiker->purchaseCost, metaDef->freeCoinsRv);
    EXPECT_FALSE(SkinPanel::PurchaseSkin(*app, *hiker));
    EXPECT_EQ(app->PlayerSkinController().GetCurrent(), second);
    app->WinCurrencies(hiker->purchaseCost, CoinReason::FreeCoins);
    EXPECT_TRUE(SkinPanel::PurchaseSkin(*app, *hiker));
    EXPECT_EQ(app->PlayerSkinController().GetCurrent(), hiker);
    EXPECT_EQ(FileRecord().playerSkins.currentId, hiker->name);
    EXPECT_EQ(app->GetCurrencies(), metaDef->freeCoinsRv);
}

}  // namespace
}  // namespace gr
