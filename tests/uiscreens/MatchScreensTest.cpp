// The match's screens on the application as the app builds them: the HUD's elimination message and its
// colour code, the ranking's slots, the victory's multiplier coins, the game over's countdown and revive
// offer, the level-reward popup, and the layout at several screen shapes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/contestants/ContestantPalette.h"
#include "actors/contestants/Opponent.h"
#include "actors/globe/Earth.h"
#include "actors/globe/GeoArc.h"
#include "actors/ranking/RankData.h"
#include "core/ABFeatures.h"
#include "core/TextKeys.h"
#include "meta/AppTestKit.h"
#include "meta/app/DistanceUnits.h"
#include "platform/engine/Math.h"
#include "platform/ui/Button.h"
#include "toolkit/localization/LocalesLoader.h"
#include "toolkit/localization/LocalizationManager.h"
#include "ui/framework/Contrast.h"
#include "ui/framework/UIFramework.h"
#include "ui/screens/GameScreens.h"
#include "ui/screens/UICategorySelection.h"
#include "ui/screens/UIChallengeCode.h"
#include "ui/screens/UICoins.h"
#include "ui/screens/UICoreGame.h"
#include "ui/screens/UIDailyStats.h"
#include "ui/screens/UIDebugToggle.h"
#include "ui/screens/UIGameOver.h"
#include "ui/screens/UILevelRewardsPopup.h"
#include "ui/screens/UIMainMenu.h"
#include "ui/screens/UIRanking.h"
#include "ui/screens/UIReview.h"
#include "ui/screens/UISettings.h"
#include "ui/screens/UIShop.h"
#include "ui/screens/UITapGame.h"
#include "ui/screens/UIVictory.h"

namespace gr {
namespace {

class MatchScreensTest : public apptest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        if (HasFatalFailure()) return;
        LocalesListResult shipped = LocalesLoader::Load(LocaleFiles::FromResources());
        ASSERT_TRUE(shipped) << shipped.error();
        l10n = scene->CreateObject("L10n")->AddComponent<LocalizationManager>(shipped.value(), false);
        l10n->SetLanguage(SystemLanguage::English);
        Canvas::SetScreenSize({1080.0f, 1920.0f});
        StartApp();
        screens = GameScreens::Build(*scene, app);
        Tick(1);
    }
    void TearDown() override {
        Canvas::SetScreenSize({1080.0f, 1920.0f});
        AppFixture::TearDown();
    }
    void Tick(int frames, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) scene->Tick(dt);
    }
    std::vector<Opponent*> Contestants() {
        std::vector<Opponent*> out;
        for (const Ref<Opponent>& op : Core().Opponents)
            if (op) out.push_back(op.Get());
        return out;
    }
    LocalizationManager* l10n = nullptr;
    GameScreens screens;
};

TEST_F(MatchScreensTest, ColourCodeIsSixUpperCaseDigitsRoundedAndClamped) {
    const struct {
        glm::vec4 color;
        const char* code;
    } cases[] = {
        {{1, 0, 0, 1}, "FF0000"},
        {{0.5f, 0.25f, 1, 0.3f}, "8040FF"},    // 127.5 and 63.75 round up; alpha is not part of it
        {{1.2f, -0.1f, 0.999f, 1}, "FF00FF"},  // out of range channels are kept to 0..255
        {{0.0f, 0.7f, 0.0039f, 1}, "00B301"},
    };
    for (const auto& c : cases) EXPECT_EQ(UICoreGame::ColorCode(c.color), c.code) << c.code;
}

TEST_F(MatchScreensTest, EliminationNamesOnlyTheFirstAndUsesThePlayerOrRivalFormat) {
    std::vector<Opponent*> all = Contestants();
    ASSERT_GE(all.size(), 3u);
    Opponent* player = Core().PlayerOpponent.Get();
    ASSERT_NE(player, nullptr);
    std::vector<Opponent*> rivals;
    for (Opponent* op : all)
        if (op != player) rivals.push_back(op);
    UICoreGame& hud = *screens.coreGame;

    EXPECT_EQ(hud.EliminationMessage({}), "");
    EXPECT_EQ(hud.EliminationMessage({player}), l10n->Localize(TextKeys::eliminationMsgPlayer));
    const std::string first = hud.EliminationMessage({rivals[0], rivals[1]});
    EXPECT_EQ(first, l10n->LocalizeFormat(TextKeys::eliminationMsgOpponent,
                                          UICoreGame::ColorCode(rivals[0]->Def.color), rivals[0]->Name));
    EXPECT_NE(first.find(rivals[0]->Name), std::string::npos);
    EXPECT_EQ(first.find(rivals[1]->Name), std::string::npos);

    // A format that shows the code proves which argument is which.
    hud.eliminationMsgOpponent = "TEST_ELIM";
    rivals[0]->Def.color = {0, 1, 0, 1};
    EXPECT_EQ(hud.EliminationMessage({rivals[0]}), "#TEST_ELIM#");  // a missing key shows its marker

    hud.eliminationMsgOpponent = std::string(TextKeys::eliminationMsgOpponent);
    // Shown on the event: the banner in the rival's colour, the ranking panel made big.
    hud.Show();
    hud.OnOpponentEliminated({rivals[1], rivals[0]});
    ASSERT_TRUE(hud.eliminationCont->activeSelf());
    EXPECT_EQ(hud.eliminationText->text,
              l10n->LocalizeFormat(TextKeys::eliminationMsgOpponent,
                                   UICoreGame::ColorCode(rivals[1]->Def.color), rivals[1]->Name));
    EXPECT_EQ(hud.eliminationCont->GetComponent<Image>()->color, rivals[1]->Def.color);
    EXPECT_TRUE(screens.ranking->anim->GetBool(UIRanking::BigAnim));
    EXPECT_FALSE(screens.ranking->anim->GetBool(UIRanking::SmallAnim));
}

TEST_F(MatchScreensTest, RankingRowsTakeTheirSlotsByPlaceAndSlideThere) {
    std::vector<Opponent*> all = Contestants();
    ASSERT_GE(all.size(), 4u);
    UIRanking& ranking = *screens.ranking;
    ranking.deltaY = -130.0f;
    ranking.slotsHeight = 120.0f;
    ranking.smallerSlotsIdx = 2;
    ranking.smallerDeltaY = -100.0f;
    ranking.smallerSlotsHeight = 90.0f;
    ranking.Setup(&Core());
    ASSERT_EQ(ranking.playerSlots.size(), all.size());
    // Places in the reverse of the list, the last contestant dead.
    const int n = static_cast<int>(all.size());
    for (int i = 0; i < n; ++i) all[i]->Rank->Rank = n - i;
    all[0]->Alive = false;
    ranking.Refresh();

    for (const Ref<UIRankedPlayer>& row : ranking.playerSlots) {
        const int place = row->Player->Rank->Rank;
        const int i = place - 1;
        const float y = i < 2 ? -130.0f * i : -260.0f - 100.0f * (i - 2);
        EXPECT_FLOAT_EQ(row->targetPos.y, y) << "place " << place;
        RectTransform* rt = RectTransform::Of(row->gameObject());
        EXPECT_FLOAT_EQ(rt->sizeDelta().y, i < 2 ? 120.0f : 90.0f);
        EXPECT_EQ(row->crown->activeSelf(), place == 1);
        EXPECT_FLOAT_EQ(rt->anchorMin().x, place == 1 ? 0.0f : 1.0f - row->notFirstSizeRatio);
        EXPECT_EQ(row->deadIcon->gameObject()->activeSelf(), !row->Player->Alive);
    }
    // The dead row plays its dying once, and stays dead.
    UIRankedPlayer* dead = nullptr;
    for (const Ref<UIRankedPlayer>& row : ranking.playerSlots)
        if (row->Player.Get() == all[0]) dead = row.Get();
    ASSERT_NE(dead, nullptr);
    ranking.Refresh();
    EXPECT_EQ(dead->dyingPlayed, 1);
    EXPECT_TRUE(dead->anim->GetBool("Dead"));

    // Rows slide: not there after one frame, there after a second.
    RectTransform* rt = RectTransform::Of(dead->gameObject());
    Tick(1);
    EXPECT_GT(rt->anchoredPosition().y, dead->targetPos.y);
    Tick(60);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, dead->targetPos.y);
}

TEST_F(MatchScreensTest, RankingAndBannerWritingStandsOutForEveryContestantColour) {
    using uibuild::ContrastRatio;
    using uibuild::kMinTextContrast;
    // The authored colours and the colour-blind set: pale yellows and pinks are where white writing, or
    // writing in the colour itself on a white row, used to vanish.
    std::vector<glm::vec4> colours;
    for (Opponent* op : Contestants()) colours.push_back(op->Def.color);
    for (const glm::vec4& c : ContestantPalette::Contestants()) colours.push_back(c);

    std::vector<Opponent*> all = Contestants();
    ASSERT_GE(all.size(), 3u);
    Opponent* player = Core().PlayerOpponent.Get();
    Opponent* rival = all[0] == player ? all[1] : all[0];
    UIRanking& ranking = *screens.ranking;
    UICoreGame& hud = *screens.coreGame;
    hud.Show();
    for (const glm::vec4& colour : colours) {
        const std::string what = UICoreGame::ColorCode(colour);
        player->Def.color = colour;
        rival->Def.color = colour;
        rival->Alive = true;
        ranking.Setup(&Core());
        ranking.Refresh();
        for (const Ref<UIRankedPlayer>& row : ranking.playerSlots) {
            const glm::vec4 back = row->background->color;
            EXPECT_GE(ContrastRatio(row->name->color, back), kMinTextContrast)
                << what << " " << row->Player->Name;
            EXPECT_GE(ContrastRatio(row->score->color, back), kMinTextContrast)
                << what << " " << row->Player->Name;
        }
        // Out of the match, on the grey of the fallen.
        rival->Alive = false;
        ranking.Refresh();
        for (const Ref<UIRankedPlayer>& row : ranking.playerSlots) {
            if (row->Player.Get() != rival) continue;
            EXPECT_GE(ContrastRatio(row->name->color, row->background->color), kMinTextContrast) << what;
        }
        hud.OnOpponentEliminated({rival});
        EXPECT_EQ(hud.eliminationCont->GetComponent<Image>()->color, colour);
        EXPECT_GE(ContrastRatio(hud.eliminationText->color, colour), kMinTextContrast) << what;
    }
}

TEST_F(MatchScreensTest, MultiplierPhaseGoesBackAndForthAndPaysTheWholeMultiple) {
    const struct {
        float x;
        float phase;
    } phases[] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {1.5f, 0.5f}, {2.0f, 0.0f}, {2.25f, 0.25f}};
    for (const auto& p : phases) EXPECT_NEAR(UIGaugeMultiply::PingPong(p.x, 1.0f), p.phase, 1e-5f) << p.x;
    EXPECT_EQ(UIValueForGaugeMultiply::MultipliedCoins(37, 2.9f), 74);
    EXPECT_EQ(UIValueForGaugeMultiply::MultipliedCoins(37, 5.0f), 185);
    EXPECT_EQ(UIValueForGaugeMultiply::MultipliedCoins(0, 5.0f), 0);

    // The authored sweep: x2 at the ends, x5 in the middle.
    UIGaugeMultiply& gauge = *screens.victory->currencyMultiplierGaugeButton->gaugeMultiply;
    EXPECT_FLOAT_EQ(gauge.valueMultiplyWithTime.Evaluate(0.05f), 2.0f);
    EXPECT_FLOAT_EQ(gauge.valueMultiplyWithTime.Evaluate(0.5f), 5.0f);
    EXPECT_FLOAT_EQ(gauge.valueMultiplyWithTime.Evaluate(0.95f), 2.0f);
}

TEST_F(MatchScreensTest, VictoryWithoutScoreOffersNoCoinsAndAWorthlessMultiplier) {
    features.Set(ABFeatures::MULTIPLY_CURRENCY_GAUGE, true);
    UIVictory& victory = *screens.victory;
    victory.Show();
    EXPECT_FALSE(victory.continueCoins->activeSelf());
    EXPECT_TRUE(victory.continueNoCoins->activeSelf());
    ASSERT_TRUE(victory.currencyMultiplierGaugeButton->gameObject()->activeSelf());
    EXPECT_EQ(victory.currencyMultiplierGaugeButton->CurrentCoins(), 0);
    EXPECT_TRUE(victory.currencyMultiplierGaugeButton->gaugeMultiply->Started);
}

TEST_F(MatchScreensTest, StoppedMultiplierCreditsItsMultipleWhenTheVideoIsWatched) {
    features.Set(ABFeatures::MULTIPLY_CURRENCY_GAUGE, true);
    Opponent* player = Core().PlayerOpponent.Get();
    ASSERT_NE(player, nullptr);
    player->Rank->SetRankingValue(37.6f);
    UIVictory& victory = *screens.victory;
    victory.Show();
    EXPECT_TRUE(victory.continueCoins->activeSelf());
    UIValueForGaugeMultiply& value = *victory.currencyMultiplierGaugeButton;
    value.gaugeMultiply->StopGauge();
    value.gaugeMultiply->MultiplierValue = 2.9f;
    EXPECT_EQ(value.CurrentCoins(), 74);
    Tick(10);
    EXPECT_EQ(value.counter->text->GetText(), "+74");
    EXPECT_EQ(value.multiplier->text->GetText(), "x2");

    publisher->SetRewardedAvailable(true);
    publisher->SetAutoComplete(true);
    value.ButtonTapped();
    EXPECT_FALSE(value.button->interactable);
    for (int i = 0; i < 60 * 60 && victory.creditedByMultiplier == 0; ++i) Tick(1);
    EXPECT_EQ(victory.creditedByMultiplier, 74);
}

TEST_F(MatchScreensTest, GameOverCountsDownThenLeavesOnlyRetry) {
    UIGameOver& over = *screens.gameOver;
    publisher->SetRewardedAvailable(false);
    over.Show();
    // No video, no revive, whatever the match allows.
    EXPECT_FALSE(over.ReviveShown());
    EXPECT_TRUE(over.retryCont->activeSelf());

    // The countdown, with the revive block showing: 5 s of unscaled time after the show it is gone.
    over.duration = 5.0f;
    over.showTime = Time::unscaledTime();
    over.respawnCont->SetActive(true);
    over.retryCont->SetActive(false);
    EXPECT_FLOAT_EQ(over.RemainingRatio(over.showTime + 2.5f), 0.5f);
    Time::SetTimeScale(0.0f);  // the countdown runs on unscaled time
    Tick(60 * 4);
    EXPECT_TRUE(over.ReviveShown());
    EXPECT_NEAR(over.respawnGauge->targetValue, 0.2f, 0.01f);
    EXPECT_EQ(over.countdown->text, "1");
    Tick(61);
    Time::SetTimeScale(1.0f);
    EXPECT_FALSE(over.ReviveShown());
    EXPECT_TRUE(over.retryCont->activeSelf());

    // No thanks: the same at once.
    over.respawnCont->SetActive(true);
    over.retryCont->SetActive(false);
    over.showTime = Time::unscaledTime();
    over.NoThanks();
    EXPECT_FALSE(over.ReviveShown());
    EXPECT_TRUE(over.retryCont->activeSelf());
}

TEST_F(MatchScreensTest, LevelRewardPopupCountsFromTheLastProgressToThisOne) {
    features.Set(ABFeatures::UNLOCK_CATEGORIES, true);
    const LevelRewardData data = app->LevelRewardsController().GetNextUnlock();
    ASSERT_FALSE(data.Empty());
    UILevelRewardsPopup& popup = *screens.levelRewards;
    popup.Show();
    EXPECT_FLOAT_EQ(popup.unlockGauge->CurrentValue, data.previousUnlockRatio);
    EXPECT_FLOAT_EQ(popup.unlockGauge->targetValue, data.unlockRatio);
    EXPECT_FLOAT_EQ(popup.gaugeImage->targetValue, data.unlockRatio);
    EXPECT_EQ(popup.unlockCounter->currentValue,
              static_cast<std::int64_t>(data.previousUnlockRatio * 100.0f));
    EXPECT_EQ(popup.unlockCounter->targetValue, static_cast<std::int64_t>(data.unlockRatio * 100.0f));
    EXPECT_EQ(popup.animator->GetBool("Win"), data.unlockRatio >= 1.0f);
    EXPECT_EQ(popup.equipButton->gameObject()->activeSelf(), data.unlockRatio >= 1.0f);
    const auto* category = dynamic_cast<const CategoryDef*>(data.levelLockedElem);
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(popup.titleTeaser->text, l10n->Localize(category->displayName));
    EXPECT_EQ(popup.teaserImage->sprite, category->thumbnail);

    // Continue closes it, with its callback, and quits to the menus.
    int exits = 0;
    Subscription exited = app->onGameExited.Subscribe([&exits] { ++exits; });
    int called = 0;
    popup.Show([&called] { ++called; });
    popup.Continue();
    popup.Continue();  // a second press while it hides does nothing more
    EXPECT_EQ(called, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(popup.IsShown());
}

TEST_F(MatchScreensTest, CoinsOfOneWinLeaveEvenlySpaced) {
    EXPECT_FLOAT_EQ(UICoins::CoinSpacing(10, 0.1f, 0.5f), 0.05f);
    EXPECT_FLOAT_EQ(UICoins::CoinSpacing(1, 0.1f, 0.5f), 0.1f);
    EXPECT_FLOAT_EQ(UICoins::CoinSpacing(2, 0.1f, 0.5f), 0.1f);  // 0.25 is kept to the largest spacing
    UICoins& coins = *screens.coins;
    const std::vector<float> delays = coins.OnWinCurrency(10, nullptr);
    ASSERT_EQ(delays.size(), 10u);
    for (std::size_t i = 0; i < delays.size(); ++i) EXPECT_NEAR(delays[i], 0.05f * i, 1e-4f) << i;
    for (int i = 0; i < 120 && coins.coinsArrived < 10; ++i) Tick(1);
    EXPECT_EQ(coins.coinsArrived, 10);
    EXPECT_EQ(coins.coinsInFlight, 0);
}

TEST_F(MatchScreensTest, VersusShareOfTheArmies) {
    EXPECT_FLOAT_EQ(UIVersusValues::Ratio(3, 0), 1.0f);
    EXPECT_FLOAT_EQ(UIVersusValues::Ratio(0, 5), 0.0f);
    EXPECT_FLOAT_EQ(UIVersusValues::Ratio(2, 6), 0.25f);
    EXPECT_FLOAT_EQ(UIVersusValues::Ratio(0, 0), 1.0f);
}

// Every piece of every screen, all blocks shown, at a phone, a tall phone, a tablet and a landscape window:
// inside the screen, below the notch band, and every button big enough for a thumb.
TEST_F(MatchScreensTest, LayoutFitsEveryScreenShape) {
    const glm::vec2 shapes[] = {{1080, 1920}, {1080, 2400}, {1536, 2048}, {1920, 1080}, {720, 1280}};
    std::vector<UIMenu*> menus = {screens.coreGame,     screens.victory,  screens.gameOver,
                                  screens.levelRewards, screens.mainMenu, screens.shop,
                                  screens.catSelection, screens.settings, screens.daily,
                                  screens.playCode,     screens.review};
    for (glm::vec2 shape : shapes) {
        Canvas::SetScreenSize(shape);
        for (UIMenu* menu : menus) {
            // Everything on at once: the worst case for overlaps with the edges.
            for (Transform* t : menu->GetComponentsInChildren<Transform>(true))
                t->gameObject()->SetActive(true);
        }
        screens.ranking->transform()->parent()->gameObject()->SetActive(true);
        // The menu screens at rest after their show tween (a hidden pose is slid or scaled away).
        for (UIMenu* menu :
             {static_cast<UIMenu*>(screens.mainMenu), static_cast<UIMenu*>(screens.shop),
              static_cast<UIMenu*>(screens.catSelection), static_cast<UIMenu*>(screens.settings),
              static_cast<UIMenu*>(screens.daily), static_cast<UIMenu*>(screens.playCode)})
            menu->Show();
        Tick(60);
        const float scale = screens.canvas->scaleFactor();
        const float notch = uibuild::kNotchBand * scale;
        for (UISafeArea* area : screens.canvas->GetComponentsInChildren<UISafeArea>(true)) {
            for (RectTransform* rt : area->GetComponentsInChildren<RectTransform>(true)) {
                if (rt == RectTransform::Of(area->gameObject())) continue;
                const Rect r = rt->ScreenRect();
                const std::string where = rt->gameObject()->name() + " at " + std::to_string(int(shape.x)) +
                                          "x" + std::to_string(int(shape.y));
                EXPECT_GE(r.x, -0.5f) << where;
                EXPECT_GE(r.y, -0.5f) << where;
                EXPECT_LE(r.x + r.width, shape.x + 0.5f) << where;
                EXPECT_LE(r.y + r.height, shape.y - notch + 0.5f) << where;
                if (rt->GetComponent<Button>()) {
                    EXPECT_GE(r.width / scale, uibuild::kMinTouchTarget - 0.5f) << where;
                    EXPECT_GE(r.height / scale, uibuild::kMinTouchTarget - 0.5f) << where;
                }
            }
        }
        // The hidden debug toggle takes the touches over it: no button of any screen may lie under it (over
        // the settings button it swallowed their taps).
        const Rect toggle = RectTransform::Of(screens.debugToggle->debugToggle->gameObject())->ScreenRect();
        for (Button* button : screens.canvas->GetComponentsInChildren<Button>(true)) {
            const Rect r = RectTransform::Of(button->gameObject())->ScreenRect();
            const bool apart = r.x >= toggle.x + toggle.width || toggle.x >= r.x + r.width ||
                               r.y >= toggle.y + toggle.height || toggle.y >= r.y + r.height;
            EXPECT_TRUE(apart) << button->gameObject()->name() << " under the debug toggle at "
                               << int(shape.x) << "x" << int(shape.y);
        }
    }
}

}  // namespace
}  // namespace gr

namespace gr {
namespace {

// A whole match to its end screen, then its review: one card per round with the reported figures, the arc
// of the chosen round on the globe, turned to the front, and Back giving the end screen back as it was.
TEST_F(MatchScreensTest, TheReviewShowsEachRoundAndItsArcThenGivesTheEndScreenBack) {
    // Nobody asked for it yet: not on show, not even drawn see-through.
    EXPECT_FALSE(screens.review->gameObject()->activeSelf());
    app->Go();
    for (int i = 0; i < 60 * 600 && !screens.victory->IsShown() && !screens.gameOver->IsShown(); ++i) {
        if (Core().IsState(Core().GS_STARTED) && Core().GetCurrentInputsListener()) Core().DebugEndRound();
        Tick(1, 1.0f / 30.0f);
    }
    const bool won = screens.victory->IsShown();
    ASSERT_TRUE(won || screens.gameOver->IsShown());
    Tick(30);
    UIReview& review = *screens.review;
    CanvasGroup* content = won ? screens.victory->content.Get() : screens.gameOver->content.Get();
    Button* open = won ? screens.victory->reviewButton.Get() : screens.gameOver->reviewButton.Get();
    ASSERT_NE(open, nullptr);
    open->onClick.Invoke();
    ASSERT_TRUE(review.IsShown());
    EXPECT_EQ(content->alpha, 0.0f);
    EXPECT_FALSE(content->blocksRaycasts);
    EXPECT_FALSE(screens.ranking->transform()->parent()->gameObject()->activeSelf());

    const std::vector<RoundReport>& reports = Core().RoundReports();
    ASSERT_FALSE(reports.empty());
    for (size_t i = 0; i < review.rows.size(); ++i) {
        const UIReview::Row& row = review.rows[i];
        ASSERT_EQ(row.button->gameObject()->activeSelf(), i < reports.size()) << i;
        if (i >= reports.size()) continue;
        EXPECT_EQ(row.distance->text, DistanceText(reports[i].playerDistance)) << i;
        EXPECT_EQ(row.guess->text, UIReview::CoordText(reports[i].playerGuess)) << i;
        EXPECT_FALSE(row.target->text.empty()) << i;
        EXPECT_FALSE(row.band->text.empty()) << i;
        const std::string out = reports[i].lastRound ? "Final battle" : reports[i].eliminated.front();
        EXPECT_NE(row.eliminated->text.find(out), std::string::npos) << row.eliminated->text;
    }

    // The last card: its arc runs from its target to its guess, and the globe brings its middle to the front.
    const int last = static_cast<int>(reports.size()) - 1;
    review.rows[static_cast<size_t>(last)].button->onClick.Invoke();
    ASSERT_EQ(review.selected, last);
    GeoArc* arc = review.arc.Get();
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->from, reports.back().targetCoord);
    EXPECT_EQ(arc->to, reports.back().playerGuess);
    EXPECT_EQ(review.arcLabelText->text, review.rows[static_cast<size_t>(last)].distance->text);
    Tick(120);
    EXPECT_LT(math::Angle(arc->labelAnchor->position(), {0, 0, -1}), 1.0f);
    EXPECT_TRUE(review.arcLabel->activeInHierarchy());

    review.backButton->onClick.Invoke();
    Tick(30);
    EXPECT_FALSE(review.IsShown());
    EXPECT_TRUE(won ? screens.victory->IsShown() : screens.gameOver->IsShown());
    EXPECT_EQ(content->alpha, 1.0f);
    EXPECT_TRUE(content->blocksRaycasts);
    EXPECT_TRUE(screens.ranking->transform()->parent()->gameObject()->activeSelf());
    EXPECT_EQ(review.arc.Get(), nullptr);
    EXPECT_EQ(Core().CurrentEarth->following.Get(), nullptr);
}

}  // namespace
}  // namespace gr
