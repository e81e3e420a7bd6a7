// The screenshot director on the real application, headless: for every screen it is asked, it presses its
// way there (or lets the bot play there, with the seeds tools/shoot-screens.sh pins) and the frame it names
// for the picture shows that screen.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "actors/contestants/ContestantPalette.h"
#include "actors/contestants/Opponent.h"
#include "app/AppScene.h"
#include "app/shots/ScreenShotDirector.h"
#include "app/shots/ScreenShotRun.h"
#include "match/CoreController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "ui/screens/UICategorySelection.h"
#include "ui/screens/UICoreGame.h"
#include "ui/screens/UIGameOver.h"
#include "ui/screens/UIMainMenu.h"
#include "ui/screens/UIRanking.h"
#include "ui/screens/UIReview.h"
#include "ui/screens/UISettings.h"
#include "ui/screens/UIShop.h"
#include "ui/screens/UITapGame.h"
#include "ui/screens/UIVictory.h"

namespace gr {
namespace {

// A null pointer counts as not on show, so a screen or panel that is absent fails the expectation
// below instead of crashing the run.
bool On(const Component* c) {
    return c != nullptr && c->gameObject()->activeInHierarchy();
}
// The same test for members that hold a bare object instead of a component.
bool On(const GameObject* go) {
    return go != nullptr && go->activeInHierarchy();
}

// One run to one screen. The seed and the skill go straight into ScreenShotRun and decide how the
// run goes, so a change to either can change the match that is played and has to be tried against
// `shows`.
struct Case {
    ShotScreen screen;
    std::uint32_t seed;
    float skill;
    // What the picture must show.
    std::function<bool(AppScene&)> shows;
};

// Runs once per Case of the table below, each time with a fresh application.
class ScreenShotDirectorTest : public ::testing::TestWithParam<Case> {};

// Steps the application until Step returns true, the run fails, or 60 * 600 = 36,000 frames have
// gone by, then asks the case's predicate about the application as it stands.
TEST_P(ScreenShotDirectorTest, TheFrameItNamesShowsTheScreenAsked) {
    const Case& c = GetParam();
    LogCapture quiet;
    ScreenShotRun run(c.screen, c.seed, c.skill);
    std::string error;
    ASSERT_TRUE(run.Setup(&error)) << error;
    bool shoot = false;
    // The loop ends on the very step that returns true. One more step could move the application
    // past the frame named for the picture, and `shows` would judge the wrong one.
    for (int frame = 0; frame < 60 * 600 && !shoot && !run.Failed(); ++frame) shoot = run.Step();
    // Failure is looked at first, so a run that gave up reports its own status and is told apart
    // from one that merely reached the frame limit.
    ASSERT_FALSE(run.Failed()) << run.Status();
    ASSERT_TRUE(shoot) << "still waiting for " << run.Status();
    EXPECT_TRUE(c.shows(run.Application())) << ShotScreenName(c.screen);
}

// Dereferences the controller unchecked, so it is for use after a successful Setup.
const CoreController& Core(AppScene& a) {
    return *a.match.controller;
}

INSTANTIATE_TEST_SUITE_P(
    EveryScreen, ScreenShotDirectorTest,
    ::testing::Values(
        Case{ShotScreen::Menu, 1, 2.0f,
             [](AppScene& a) {
                 // Being on show is not enough here: the card shuffle must be over and the match
                 // must not have started.
                 return On(a.screens.mainMenu) && !a.screens.mainMenu->shuffling &&
                        Core(a).IsState(Core(a).GS_WARMUP);
             }},
        Case{ShotScreen::Settings, 1, 2.0f, [](AppScene& a) { return On(a.screens.settings); }},
        Case{ShotScreen::CategorySelection, 1, 2.0f,
             [](AppScene& a) { return On(a.screens.catSelection) && !On(a.screens.mainMenu); }},
        Case{ShotScreen::ShopGacha, 1, 2.0f,
             [](AppScene& a) { return On(a.screens.shop) && a.screens.shop->lastPanel->GachaRunning(); }},
        Case{ShotScreen::Round, 3, 2.0f,
             [](AppScene& a) {
                 return On(a.screens.coreGame) && Core(a).IsState(Core(a).GS_STARTED) &&
                        Core(a).CurrentRoundIndex == 0 && On(a.screens.coreGame->targetCont.Get());
             }},
        Case{ShotScreen::Ranking, 3, 2.0f,
             [](AppScene& a) {
                 // The elimination container belongs to the core game screen, not to the ranking,
                 // so this picture needs parts of two screens at once.
                 return On(a.screens.ranking) && a.screens.ranking->anim->GetBool(UIRanking::BigAnim) &&
                        On(a.screens.coreGame->eliminationCont.Get());
             }},
        Case{ShotScreen::FinalBattle, 3, 2.0f,
             [](AppScene& a) { return On(a.screens.coreGame->finalBattleTapGame.Get()); }},
        Case{ShotScreen::Victory, 1, 0.5f,
             [](AppScene& a) {
                 return On(a.screens.victory) && On(a.screens.victory->currencyMultiplierGaugeButton.Get());
             }},
        Case{ShotScreen::GameOver, 3, 180.0f,
             [](AppScene& a) { return On(a.screens.gameOver) && a.screens.gameOver->ReviveShown(); }},
        Case{ShotScreen::Accessibility, 1, 2.0f,
             [](AppScene& a) {
                 return On(a.screens.settings) && On(a.screens.settings->accessibility.Get());
             }},
        // The ranking's moment, the contestants in the colour-blind palette.
        Case{ShotScreen::ColourBlind, 3, 2.0f,
             [](AppScene& a) {
                 // Same seed and skill as the Ranking case. Enabled() alone would also pass with
                 // contestants still in their ordinary colours, so the first opponent's colour is
                 // compared with the palette entry too.
                 return On(a.screens.ranking) && a.screens.ranking->anim->GetBool(UIRanking::BigAnim) &&
                        ContestantPalette::Enabled() &&
                        Core(a).Opponents[0].Get()->Def.color == ContestantPalette::Contestant(0);
             }},
        // The review over the hidden victory, an arc on the globe with its distance over it.
        Case{ShotScreen::Review, 1, 4.0f,
             [](AppScene& a) {
                 // The order of the tests matters: the arc is compared with null and the label is
                 // checked for being on show before the label's text is read.
                 const UIReview& r = *a.screens.review;
                 return r.IsShown() && a.screens.victory->content->alpha == 0.0f && r.arc.Get() != nullptr &&
                        On(r.arcLabel.Get()) && !r.arcLabelText->text.empty();
             }}),
    [](const ::testing::TestParamInfo<Case>& info) {
        // Test names in GoogleTest may hold only letters, digits and underscores, so a name like
        // "a-b" becomes "a_b". Names must also differ within the suite, which allows each screen
        // one case in the table.
        std::string name(ShotScreenName(info.param.screen));
        for (char& ch : name)
            if (ch == '-') ch = '_';
        return name;
    });

// Names and back: every screen has one, and a wrong name has none.
TEST(ScreenShotNames, EveryScreenIsNamedOnce) {
    // Going to the name and back also proves the names distinct: if two screens shared one, the
    // lookup could return only one of them and the comparison would fail for the other.
    for (ShotScreen s : AllShotScreens()) {
        const auto back = ShotScreenFromName(ShotScreenName(s));
        ASSERT_TRUE(back.has_value()) << ShotScreenName(s);
        EXPECT_EQ(*back, s);
    }
    // Equals the number of cases in the table above; a new screen changes both.
    EXPECT_EQ(AllShotScreens().size(), 12u);
    // The enumerator's spelling is not a name, and neither is the empty string.
    EXPECT_FALSE(ShotScreenFromName("Menu").has_value());
    EXPECT_FALSE(ShotScreenFromName("").has_value());
}

}  // namespace
}  // namespace gr
