#pragma once

// UIRootController: decides which screen is on display from the application's and the match's events. It
// sits on the same object as the game's UIMenusController (either may be added first). See UIFramework.h.
//
//   onGameExited, onShowPropEnd  -> mainMenu   (ranking panel off)
//   onGameStarted                -> coreGame   (ranking panel on)
//   onGameOver                   -> gameOver
//   onLevelCleared               -> victory    (ranking panel on)
//   onRevive                     -> coreGame
//   onShowPropStart              -> no menu at all
// Each shows its screen (when set) and then hides every other menu of the controller; the overlay `hud` is
// never hidden.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "ui/framework/UIMenu.h"

namespace gr {

class UIMenusController;

class UIRootController : public Component {
public:
    UIRootController() = default;
    // At creation (Awake) it sets up every UIMenu below it and the overlay's coins, and subscribes to the
    // application's events: build the screens below it before adding it.
    explicit UIRootController(AppController* appController, UIHud* hud = nullptr)
        : appController(appController), hud(hud) {}

    Ref<AppController> appController;
    Ref<UIMenu> mainMenu;
    Ref<UIMenu> coreGame;
    Ref<UIMenu> gameOver;
    Ref<UIMenu> victory;
    Ref<UIHud> hud;
    Ref<GameObject> ranking;  // the live ranking panel: not a menu, switched by activating it

    void OnGameExited();
    void OnCoreGameStarted();
    void OnGameOver();
    void OnGameWon();
    void OnRevive();
    void OnShowPropStart();
    void OnShowPropEnd();

protected:
    void Awake() override;
    void Start() override;

private:
    enum class RankingPanel { Off, On, Unchanged };
    void Route(UIMenu* screen, RankingPanel panel);
    UIMenusController* Menus() const;

    std::vector<Subscription> subscriptions;
};

}  // namespace gr
