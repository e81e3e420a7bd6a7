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
class UIReview;
class UIRootController;
class UIVictory;
class UIMainMenu;
class UIShop;
class UISettings;
class UICategorySelection;
class UIChallengeCode;
class UIDailyStats;
class UIDebug;
class UIDebugToggle;
class PointerInput;

struct GameScreens {
    Canvas* canvas = nullptr;
    UICoreGame* coreGame = nullptr;
    UIVictory* victory = nullptr;
    UIGameOver* gameOver = nullptr;
    UILevelRewardsPopup* levelRewards = nullptr;
    UIRanking* ranking = nullptr;
    UIReview* review = nullptr;  // the match's rounds, opened from the end screens
    UICoins* coins = nullptr;
    UIMenusController* menus = nullptr;
    UIRootController* routing = nullptr;
    UIMainMenu* mainMenu = nullptr;
    UIShop* shop = nullptr;
    UISettings* settings = nullptr;
    UICategorySelection* catSelection = nullptr;
    UIDailyStats* daily = nullptr;
    UIChallengeCode* playCode = nullptr;
    UIDebug* debug = nullptr;  // behind the debug toggle, on its own canvas over the rest
    UIDebugToggle* debugToggle = nullptr;
    PointerInput* pointer = nullptr;  // the UI's pointer dispatch (the window feeds it)

    static GameScreens Build(Scene& scene, AppController* app);
};

}  // namespace gr
