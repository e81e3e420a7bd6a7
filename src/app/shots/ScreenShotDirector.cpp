/*
 * Drives the running application to one chosen screen and tells on which frame to take the
 * picture. AfterFrame, called once per frame, counts it and runs the chosen screen's steps: it
 * presses buttons from the main menu through the UI's pointer, or presses Play and then waits on
 * the match's events and end screens. Progress is kept as frame stamps (pressedAt, reachedAt,
 * eliminated, battle), negative until the thing has happened. It returns true when the moment has
 * come; a failure sticks, and status then holds its reason.
 */
#include "app/shots/ScreenShotDirector.h"

#include <array>
#include <string>
#include <utility>

#include "app/AppScene.h"
#include "match/CoreController.h"
#include "meta/app/AppController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/RectTransform.h"
#include "ui/framework/UIMenuTween.h"
#include "ui/screens/UICategorySelection.h"
#include "ui/screens/UICoreGame.h"
#include "ui/screens/UIGameOver.h"
#include "ui/screens/UIMainMenu.h"
#include "ui/screens/UIReview.h"
#include "ui/screens/UISettings.h"
#include "ui/screens/UIShop.h"
#include "ui/screens/UIVictory.h"

namespace gr {
namespace {

// One table serves both name lookups and gives AllShotScreens its order, so a new screen needs its
// entry here and a larger array size.
constexpr std::array<std::pair<ShotScreen, std::string_view>, 12> kNames{{
    {ShotScreen::Menu, "menu"},
    {ShotScreen::Round, "round"},
    {ShotScreen::Ranking, "ranking"},
    {ShotScreen::FinalBattle, "final-battle"},
    {ShotScreen::Victory, "victory"},
    {ShotScreen::GameOver, "game-over"},
    {ShotScreen::ShopGacha, "shop-gacha"},
    {ShotScreen::Settings, "settings"},
    {ShotScreen::CategorySelection, "category-selection"},
    {ShotScreen::Accessibility, "accessibility"},
    {ShotScreen::ColourBlind, "colour-blind"},
    {ShotScreen::Review, "review"},
}};

// Frames at 60 per second.
constexpr int kMenuSettles = 120;   // the category shuffle has played and the menu has faded in
constexpr int kBeforePress = 60;    // the menu has come up before a button is pressed
constexpr int kPressGivesUp = 600;  // a press that leads nowhere in ten seconds did nothing
constexpr int kMenuTweenSettles = 12;
constexpr int kRoundUnderWay = 100;  // the question has popped in and the rivals are on their way
constexpr int kAfterElimination = 40;
constexpr int kIntoTheBattle = 150;  // the armies have met and the tap meter has moved
constexpr int kVictorySettles = 90;  // the score has counted and the multiplier's cursor runs
constexpr int kGameOverSettles = 60;
constexpr int kIntoTheGacha = 30;  // a few hops of the highlight
constexpr int kReviewTurned = 90;  // the globe has turned to the arc and the camera has widened

// Asks the whole hierarchy, so a menu under an inactive parent counts as hidden, as does a null
// one.
bool Shown(const Component* menu) {
    return menu != nullptr && menu->gameObject()->activeInHierarchy();
}

// A menu on show whose show tween has ended.
bool Settled(const Component* menu) {
    if (!Shown(menu)) return false;
    const UIMenuTween* tween = menu->GetComponent<UIMenuTween>();
    // A menu without a tween is settled as soon as it is active. One that has stopped short of
    // full progress is not, so looking at IsPlaying alone would not do.
    return tween == nullptr || (!tween->IsPlaying() && tween->Progress() >= 1.0f);
}

}  // namespace

std::string_view ShotScreenName(ShotScreen screen) {
    for (const auto& [value, name] : kNames)
        if (value == screen) return name;
    return "";
}

std::optional<ShotScreen> ShotScreenFromName(std::string_view name) {
    for (const auto& [value, known] : kNames)
        if (known == name) return value;
    return std::nullopt;
}

const std::vector<ShotScreen>& AllShotScreens() {
    // Built at the first call and kept for the life of the program, so callers may hold the
    // reference.
    static const std::vector<ShotScreen> all = [] {
        std::vector<ShotScreen> out;
        for (const auto& entry : kNames) out.push_back(entry.first);
        return out;
    }();
    return all;
}

// The handlers capture this, so the director must stay at the same address while its subscriptions
// live.
ScreenShotDirector::ScreenShotDirector(ShotScreen screen, AppScene& app) : screen(screen), app(app) {
    CoreController& core = *app.match.controller;
    subscriptions.push_back(core.onOpponentEliminated.Subscribe([this](const std::vector<Opponent*>& list) {
        // Keeps the first elimination only. A later one would move the stamp and, with it, the
        // frame the shot is counted from; an empty list puts nobody out and is ignored.
        if (!list.empty() && eliminated < 0) eliminated = frame;
    }));
    subscriptions.push_back(core.onFinalBattleStart.Subscribe([this] {
        if (battle < 0) battle = frame;
    }));
}

// The reason replaces the description of what was being waited for, so build any message that
// quotes status before calling this.
void ScreenShotDirector::Fail(std::string why) {
    failed = true;
    status = std::move(why);
}

bool ScreenShotDirector::AtMenu() const {
    const CoreController& core = *app.match.controller;
    return core.IsState(core.GS_WARMUP) && Settled(app.screens.mainMenu);
}

// Sends a finger down and up at the button's centre within one frame, so the press takes the UI's
// usual path. True means the events were sent, not that the button reacted: callers watch for the
// screen that should follow. False means there is no button, no pointer, or the button is hidden.
bool ScreenShotDirector::Press(Button* button) {
    PointerInput* pointer = app.screens.pointer;
    if (button == nullptr || pointer == nullptr || !button->gameObject()->activeInHierarchy()) return false;
    const glm::vec2 at = RectTransform::Of(button->gameObject())->ScreenRect().center();
    constexpr int kFinger = 0;
    pointer->PointerDown(kFinger, at);
    pointer->PointerUp(kFinger, at);
    // Restarts the wait for a reaction; when a path needs a second press, the stamp of the first
    // is lost.
    pressedAt = frame;
    return true;
}

bool ScreenShotDirector::AfterFrame() {
    ++frame;
    if (failed) return false;
    // The limit covers the whole run in game time, whatever step it is at. The status quoted is
    // the one the previous frame left.
    if (Time::time() > kGiveUpSeconds) {
        Fail("gave up after " + std::to_string(static_cast<int>(kGiveUpSeconds)) + " s waiting: " + status);
        return false;
    }
    // Applies only while nothing has been reached yet and no match is on, since a match may well
    // last longer than ten seconds after the Play press. Pressed at frame 60, a button with no
    // effect fails at frame 661.
    if (pressedAt >= 0 && reachedAt < 0 && Since(pressedAt) > kPressGivesUp && !playing) {
        Fail("the press did nothing: " + status);
        return false;
    }
    const GameScreens& s = app.screens;
    CoreController& core = *app.match.controller;

    // The menu screens: one or two presses from the main menu.
    switch (screen) {
        case ShotScreen::Menu:
            status = "the main menu at rest";
            // The shuffle is checked as well as the frame count, so a slow one delays the picture
            // instead of being caught halfway.
            if (AtMenu() && !s.mainMenu->shuffling && frame >= kMenuSettles) return true;
            return false;
        case ShotScreen::Settings:
            if (pressedAt < 0) {
                status = "the main menu, to press Settings";
                // The order of the tests matters: Press runs only once the menu is ready, so its
                // false means a missing button and not a menu that is still coming up.
                if (AtMenu() && frame >= kBeforePress && !Press(s.mainMenu->settingsButton.Get()))
                    Fail("the main menu shows no Settings button");
                return false;
            }
            status = "the settings popup";
            if (reachedAt < 0 && Settled(s.settings)) reachedAt = frame;
            // The equality holds for a single frame: settled at frame 200, the popup is ready at
            // 212 and no longer at 213, so the caller must take the picture on the frame that
            // returns true.
            return reachedAt >= 0 && Since(reachedAt) == kMenuTweenSettles;
        case ShotScreen::Accessibility:
            if (pressedAt < 0) {
                status = "the main menu, to press Settings";
                if (AtMenu() && frame >= kBeforePress && !Press(s.mainMenu->settingsButton.Get()))
                    Fail("the main menu shows no Settings button");
                return false;
            }
            if (reachedAt < 0) {
                status = "the settings popup, to press Accessibility";
                if (!Settled(s.settings) || Since(pressedAt) < kMenuTweenSettles) return false;
                if (!Press(s.settings->accessibilityButton.Get())) {
                    Fail("the settings show no Accessibility button");
                    return false;
                }
                // Stamps the press, not the panel's arrival. The panel must therefore be on show
                // by the next call, or the check below fails the run.
                reachedAt = frame;
                return false;
            }
            status = "the accessibility panel";
            if (!Shown(s.settings->accessibility.Get())) {
                Fail("the Accessibility button opened nothing");
                return false;
            }
            return Since(reachedAt) == kMenuTweenSettles;
        case ShotScreen::CategorySelection:
            if (pressedAt < 0) {
                status = "the main menu, to press Change category";
                if (!AtMenu() || frame < kBeforePress || s.mainMenu->shuffling) return false;
                Button* change = s.mainMenu->catSelectionButton.Get();
                // The menu has two buttons for this; the second is tried when the first is absent
                // or hidden.
                if (change == nullptr || !change->gameObject()->activeInHierarchy())
                    change = s.mainMenu->catSelectionButtonNoRV.Get();
                if (!Press(change)) Fail("the main menu shows no Change category button (cohort?)");
                return false;
            }
            status = "the category selection (after its video)";
            // The ten-second limit on a press still runs here, so a video played before the
            // selection has to end within it.
            if (reachedAt < 0 && Settled(s.catSelection)) reachedAt = frame;
            return reachedAt >= 0 && Since(reachedAt) == kMenuTweenSettles;
        case ShotScreen::ShopGacha: {
            if (pressedAt < 0) {
                status = "the main menu, to press Shop";
                // The steps below run in one frame, and the press sets pressedAt, so the coins are
                // given once.
                if (!AtMenu() || frame < kBeforePress) return false;
                // A fresh save cannot pay a draw: the debug panel's Rich, as a tester would.
                app.app->DebugRich();
                if (!Press(s.mainMenu->shopButton.Get())) Fail("the main menu shows no Shop button");
                return false;
            }
            UICharacPanel* panel = s.shop->lastPanel;
            if (reachedAt < 0) {
                status = "the shop, to press the gacha";
                // The panel may not exist yet when the shop opens, and the shop gets a second to
                // come up before its gacha is pressed.
                if (!Settled(s.shop) || panel == nullptr || Since(pressedAt) < kBeforePress) return false;
                if (!Press(panel->gachaButton.Get())) {
                    Fail("the shop's panel shows no gacha button");
                    return false;
                }
                reachedAt = frame;
                return false;
            }
            status = "the gacha's hops";
            // The draw has two frames to begin. From the third on it must be running, up to the
            // frame of the picture, so one that ends early fails too.
            if (Since(reachedAt) > 2 && !panel->GachaRunning()) {
                Fail("the gacha did not start (not enough coins, or every skin owned)");
                return false;
            }
            return Since(reachedAt) == kIntoTheGacha;
        }
        // The remaining screens need a match and are handled below.
        default:
            break;
    }

    // The match screens: press Play, then the bot plays until the moment asked.
    if (!playing) {
        status = "the main menu, to press Play";
        if (AtMenu() && frame >= kBeforePress) {
            if (!Press(s.mainMenu->playButton.Get())) Fail("the main menu shows no Play button");
            playing = true;
        }
        return false;
    }
    // The two ways a match can end; each case below fails early when the one that has come rules
    // its screen out.
    const bool won = Shown(s.victory), lost = Shown(s.gameOver);
    switch (screen) {
        case ShotScreen::Round:
            status = "the first round under way";
            // Waits for the target to be in place, so the count starts with the round itself and
            // not with the state change.
            if (reachedAt < 0 && core.IsState(core.GS_STARTED) && !s.coreGame->waitingForNewTarget)
                reachedAt = frame;
            return reachedAt >= 0 && Since(reachedAt) == kRoundUnderWay;
        // Both are taken at the same moment; the director does nothing different for the second.
        case ShotScreen::Ranking:
        case ShotScreen::ColourBlind:
            status = "a round's eliminations";
            // Losing matters only if it comes first: once someone has been eliminated, the count
            // goes on even if the player is then out.
            if (lost && eliminated < 0) Fail("the player was out before anyone else");
            return eliminated >= 0 && Since(eliminated) == kAfterElimination;
        case ShotScreen::FinalBattle:
            status = "the final battle";
            if (lost && battle < 0)
                Fail("the player was out before the final battle (try a smaller --skill)");
            return battle >= 0 && Since(battle) == kIntoTheBattle;
        case ShotScreen::Victory:
            status = "the victory screen";
            if (lost) Fail("the player lost (try a smaller --skill or another --seed)");
            if (reachedAt < 0 && Settled(s.victory)) reachedAt = frame;
            return reachedAt >= 0 && Since(reachedAt) == kVictorySettles;
        case ShotScreen::Review:
            if (lost) Fail("the player lost (try a smaller --skill or another --seed)");
            // Holds until the review is on show, so Review is pressed again on a later frame if
            // the victory screen is still settled and the review still hidden.
            if (pressedAt < 0 || !Shown(s.review)) {
                status = "the victory screen, to press Review";
                if (Settled(s.victory) && !Press(s.victory->reviewButton.Get()))
                    Fail("the victory screen shows no Review button");
                return false;
            }
            status = "the review, its farthest round on the globe";
            if (reachedAt < 0 && Settled(s.review)) {
                // The longest arc of a round that put someone out says the most (the last round's spot is
                // crowded by the battle's soldiers): its card, tapped as a player would.
                const std::vector<RoundReport>& reports = s.review->Reports();
                // Round 0 is the starting choice and stays so when no later round qualifies. With
                // distances 300, 1200 and 4000, the last being the final round, index 1 is chosen;
                // on a tie the earlier round stays. The rows bound the search too, since a report
                // without a row has no card to tap.
                std::size_t farthest = 0;
                for (std::size_t i = 1; i < reports.size() && i < s.review->rows.size(); ++i)
                    if (!reports[i].lastRound && reports[i].playerDistance > reports[farthest].playerDistance)
                        farthest = i;
                // With no reports there is nothing to tap, and the picture shows the review as it
                // opened.
                if (!reports.empty() && !Press(s.review->rows[farthest].button.Get())) {
                    Fail("the review shows no card for its rounds");
                    return false;
                }
                // Counted from the tap, because that is what sets the globe turning.
                reachedAt = frame;
            }
            return reachedAt >= 0 && Since(reachedAt) == kReviewTurned;
        case ShotScreen::GameOver:
            status = "the game-over screen";
            if (won) Fail("the player won (try a larger --skill)");
            if (reachedAt < 0 && Settled(s.gameOver)) {
                // The picture must include the revive offer, so a screen without one ends the run
                // instead of being taken. This is looked at once, when the screen has settled.
                if (!s.gameOver->ReviveShown()) {
                    Fail("the game-over screen offers no revive");
                    return false;
                }
                reachedAt = frame;
            }
            return reachedAt >= 0 && Since(reachedAt) == kGameOverSettles;
        default:
            // The menu screens have already returned from the first switch.
            return false;
    }
}

}  // namespace gr
