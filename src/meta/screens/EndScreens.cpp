/*
 * Carries out the choices of the victory, level-reward and game-over screens. Victory pays the
 * winnings, then either reports a waiting level reward or leaves. Both end screens leave through
 * EndScreenAds, while the reward popup quits the app controller directly.
 */
#include "meta/screens/EndScreens.h"

#include <utility>

#include "match/CoreController.h"
#include "meta/app/AppController.h"
#include "meta/services/AdPlacements.h"
#include "meta/services/EndScreenAds.h"
#include "platform/publisher/PublisherSdk.h"

namespace gr {

namespace {

// Leaving the victory or the game-over screen.
void LeaveEndScreen(AppController& app) {
    // The callback keeps this plain pointer, so the controller must still exist when it runs.
    AppController* owner = &app;
    EndScreenAds::Leave(app.publisher, app.Features(), [owner] { owner->Quit(); });
}

}  // namespace

VictoryScreen::Exit VictoryScreen::Continue(AppController& app) {
    if (app.coreGame) app.coreGame->WinCurrencies();
    return Quit(app);
}

VictoryScreen::Exit VictoryScreen::Quit(AppController& app) {
    // Nothing is left yet in this case: the caller gets LevelReward, and the popup's own methods
    // call Quit later.
    if (!app.LevelRewardsController().GetNextUnlock().Empty()) return Exit::LevelReward;
    LeaveEndScreen(app);
    return Exit::Leaving;
}

void LevelRewardsPopup::Continue(AppController& app, const LevelRewardData& data) {
    app.LevelRewardsController().TryApplyUnlock(data);
    app.Quit();
}

void LevelRewardsPopup::EquipAndContinue(AppController& app, const LevelRewardData& data) {
    // Only a reward that was really applied is equipped, and only if it is a category; other kinds
    // are just unlocked.
    if (app.LevelRewardsController().TryApplyUnlock(data)) {
        if (const auto* category = dynamic_cast<const CategoryDef*>(data.levelLockedElem))
            app.CategoryUnlockController().SetCurrentValue(*category);
    }
    app.Quit();
}

bool GameOverScreen::ReviveOffered(AppController& app) {
    return app.coreGame && app.coreGame->CanRevive() && app.publisher != nullptr &&
           app.publisher->IsRewardedVideoAvailable();
}

void GameOverScreen::Revive(AppController& app, std::function<void(bool revived)> done) {
    if (app.publisher == nullptr) {
        if (done) done(false);
        return;
    }
    // Captured by the callback, which checks it again once the video has ended.
    Ref<CoreController> core = app.coreGame;
    app.publisher->ShowRewardedVideo(
        [core, done = std::move(done)](bool watched) {
            // A video that ends after the match has moved on (quit, a new level) revives nothing.
            const bool revive = watched && core && core->IsState(core->GS_GAME_OVER);
            if (revive) core->Revive();
            if (done) done(revive);
        },
        AdPlacements::Revive);
}

void GameOverScreen::Quit(AppController& app) {
    LeaveEndScreen(app);
}

}  // namespace gr
