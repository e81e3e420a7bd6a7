/*
 * Turns application and match events into screen changes. Awake hands the application controller
 * to the menus and the coin view, then subscribes. The handlers, except the one for a prop's
 * start, go through Route, which shows one screen, hides the others and can switch the ranking
 * panel. Start shows the main menu directly, without Route.
 */
#include "ui/framework/UIRootController.h"

#include "match/CoreController.h"
#include "meta/app/AppController.h"
#include "platform/engine/GameObject.h"
#include "ui/framework/UIMenusController.h"

namespace gr {

void UIRootController::Awake() {
    AppController* app = appController.Get();
    // Menus are set up even when the controller is null; only the subscriptions below need it.
    for (UIMenu* menu : GetComponentsInChildren<UIMenu>(true)) menu->Setup(app);
    if (UIHud* overlay = hud.Get())
        if (UIAppView* coins = overlay->uiCoins.Get()) coins->Setup(app);
    if (!app) return;

    subscriptions.push_back(app->onGameExited.Subscribe([this] { OnGameExited(); }));
    // This is the application's match controller, not the coreGame screen held by this class.
    if (CoreController* core = app->coreGame.Get()) {
        subscriptions.push_back(core->onGameStarted.Subscribe([this] { OnCoreGameStarted(); }));
        subscriptions.push_back(core->onGameOver.Subscribe([this] { OnGameOver(); }));
        subscriptions.push_back(core->onRevive.Subscribe([this] { OnRevive(); }));
    }
    subscriptions.push_back(app->onLevelCleared.Subscribe([this] { OnGameWon(); }));
    // The props controller is made on first use from the saved data: without a save there are no props.
    if (app->savedDataController) {
        UnlockablePropsController& props = app->PropsController();
        subscriptions.push_back(props.onShowPropStart.Subscribe([this] { OnShowPropStart(); }));
        subscriptions.push_back(props.onShowPropEnd.Subscribe([this] { OnShowPropEnd(); }));
    }
}

void UIRootController::Start() {
    // Waits for Start because UIMenusController hides its non-default menus in its own Awake,
    // which could undo an earlier show.
    if (UIMenu* menu = mainMenu.Get()) menu->Show();
}

UIMenusController* UIRootController::Menus() const {
    // Looked up on each use, so a controller added after this component is still found.
    return GetComponent<UIMenusController>();
}

void UIRootController::Route(UIMenu* screen, RankingPanel panel) {
    if (screen) screen->Show();
    // A null screen excludes nothing, so every registered menu is hidden.
    if (UIMenusController* menus = Menus()) menus->HideAllExcept(screen);
    if (GameObject* panelObject = ranking.Get(); panelObject && panel != RankingPanel::Unchanged)
        panelObject->SetActive(panel == RankingPanel::On);
}

void UIRootController::OnGameExited() {
    Route(mainMenu.Get(), RankingPanel::Off);
}
void UIRootController::OnShowPropEnd() {
    Route(mainMenu.Get(), RankingPanel::Off);
}
void UIRootController::OnCoreGameStarted() {
    Route(coreGame.Get(), RankingPanel::On);
}
void UIRootController::OnGameOver() {
    // Unchanged leaves the panel as the match had it, and OnRevive does the same.
    Route(gameOver.Get(), RankingPanel::Unchanged);
}
void UIRootController::OnGameWon() {
    Route(victory.Get(), RankingPanel::On);
}
void UIRootController::OnRevive() {
    Route(coreGame.Get(), RankingPanel::Unchanged);
}

void UIRootController::OnShowPropStart() {
    // The ranking panel is left alone here, unlike in OnShowPropEnd.
    if (UIMenusController* menus = Menus()) menus->HideAll();
}

}  // namespace gr
