#pragma once

// What the buttons of the end-of-match screens do, without the screens: the victory screen, the level-reward
// popup and the game-over screen call these (the headless bot taps their buttons).
//
//   // victory
//   if (VictoryScreen::Continue(app) == VictoryScreen::Exit::LevelReward)
//       popup.Show();                                       // its buttons: LevelRewardsPopup::Continue ...
//   // game over
//   respawnCont.SetActive(GameOverScreen::ReviveOffered(app));
//   reviveButton.onClick += [&] { GameOverScreen::Revive(app); };
//   quitButton.onClick += [&] { GameOverScreen::Quit(app); };
//
// Every way out ends in AppController::Quit() (onGameExited), which warms up the next level: at once, or in
// the callback of the end-screen interstitial under "Fs_At_End".

#include <functional>

namespace gr {

class AppController;
struct LevelRewardData;

struct VictoryScreen {
    enum class Exit {
        LevelReward,  // a level reward is due: the screen shows the level-reward popup, whose buttons quit
        Leaving,      // the interstitial (under "Fs_At_End") or the quit is under way
    };

    // Continue: the match's score credited as coins won (CoreController::WinCurrencies), then Quit.
    static Exit Continue(AppController& app);
    // Quit: the level-reward popup when a reward is due; otherwise out of the end screens.
    static Exit Quit(AppController& app);
};

struct LevelRewardsPopup {
    // Continue: the reward applied (the category unlocked), then the application's Quit().
    static void Continue(AppController& app, const LevelRewardData& data);
    // EquipAndContinue: the same, and a category unlocked by it becomes the current one.
    static void EquipAndContinue(AppController& app, const LevelRewardData& data);
};

struct GameOverScreen {
    // The match allows a revive and the publisher has a rewarded video to pay for it.
    static bool ReviveOffered(AppController& app);
    // Revive: the "Revive" rewarded video; watched to the end while the match still waits at its game over,
    // the player comes back (CoreController::Revive). done(revived) follows the video's end.
    static void Revive(AppController& app, std::function<void(bool revived)> done = {});
    // Quit (retry): out of the end screens.
    static void Quit(AppController& app);
};

}  // namespace gr
