#pragma once

// The game's screens on one canvas, with their controller and the routing: what the application scene builds
// so that the window shows them. Menus first, the ranking panel over them, the coin counter on top.
//
//   GameScreens screens = GameScreens::Build(scene, app);   // after AppController::Setup

namespace gr {

class AppController;
class Canvas;
class Scene;
class UICoins;
class UICoreGame;
class UIGameOver;
class UILevelRewardsPopup;
class UIMenusController;
class UIRanking;
class UIRootController;
class UIVictory;

struct GameScreens {
    Canvas* canvas = nullptr;
    UICoreGame* coreGame = nullptr;
    UIVictory* victory = nullptr;
    UIGameOver* gameOver = nullptr;
    UILevelRewardsPopup* levelRewards = nullptr;
    UIRanking* ranking = nullptr;
    UICoins* coins = nullptr;
    UIMenusController* menus = nullptr;
    UIRootController* routing = nullptr;

    static GameScreens Build(Scene& scene, AppController* app);
};

}  // namespace gr
