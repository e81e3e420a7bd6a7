#pragma once

// ScreenShotDirector: takes the application to one of its screens the way a player would, pressing the
// screens' own buttons through the UI's pointer dispatch, and says when that screen is on show and settled
// enough for a picture. The match screens are reached by playing: the headless bot at the controls plays
// until the moment asked for (a round under way, the ranking at a round's end, the final battle, the victory,
// the game over), so a seed gives the same picture.
//
//   ScreenShotDirector director(ShotScreen::Settings, *appScene);
//   every frame, after Scene::Tick:  if (director.AfterFrame()) WritePng(...);
//   if (director.Failed()) report director.Status();
//
// The shop is opened over coins given by the debug panel's "Rich" (a gacha needs them on a fresh save).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Event.h"

namespace gr {

class AppScene;
class Button;

enum class ShotScreen {
    Menu,
    Round,
    Ranking,
    FinalBattle,
    Victory,
    GameOver,
    ShopGacha,
    Settings,
    CategorySelection,
    Accessibility,  // the settings' accessibility panel
    ColourBlind,    // the ranking at a round's end, as Ranking, with the colour-blind palette on
    Review,         // the review of a won match, its longest eliminating round on the globe
};

// "menu", "round", "ranking", "final-battle", "victory", "game-over", "shop-gacha", "settings",
// "category-selection", "accessibility", "colour-blind", "review".
std::string_view ShotScreenName(ShotScreen screen);
std::optional<ShotScreen> ShotScreenFromName(std::string_view name);
const std::vector<ShotScreen>& AllShotScreens();

class ScreenShotDirector {
public:
    ScreenShotDirector(ShotScreen screen, AppScene& app);

    // After each frame: presses the next button on the way; true in the frame the picture should be taken.
    bool AfterFrame();
    // The match ended the wrong way for the screen asked (a loss on the way to a victory...), or it took
    // longer than any run of it should.
    bool Failed() const { return failed; }
    // What it is waiting for, or why it failed.
    const std::string& Status() const { return status; }
    // Game seconds a screen may take to reach before the run gives up.
    static constexpr float kGiveUpSeconds = 600.0f;

private:
    // A press and release at the middle of the button, as a finger would.
    bool Press(Button* button);
    bool AtMenu() const;
    void Fail(std::string why);
    // Frames since `mark` was set (the screen came up, the event was seen).
    int Since(int mark) const { return mark < 0 ? -1 : frame - mark; }

    ShotScreen screen;
    AppScene& app;
    int frame = 0;
    int pressedAt = -1;   // the last press of the way
    int reachedAt = -1;   // the screen or moment asked is on show
    int eliminated = -1;  // a round's eliminations were raised
    int battle = -1;      // the final battle began
    bool playing = false;
    bool failed = false;
    std::string status = "starting";
    std::vector<Subscription> subscriptions;
};

}  // namespace gr
