/*
 * Builds the whole interface in code: the screens, the ranking area and the overlay on one canvas,
 * then a separate debug canvas. Screens are created and linked to one another first; the menu
 * controller and the routing are added after them because both scan their children as soon as they
 * are created. The returned struct holds plain pointers and frees nothing. From then on the
 * routing picks the screen from events.
 */
#include "ui/screens/GameScreens.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/PointerInput.h"
#include "ui/framework/UIFramework.h"
#include "ui/screens/UICategorySelection.h"
#include "ui/screens/UIChallengeCode.h"
#include "ui/screens/UICoins.h"
#include "ui/screens/UICoreGame.h"
#include "ui/screens/UIDailyStats.h"
#include "ui/screens/UIDebug.h"
#include "ui/screens/UIDebugToggle.h"
#include "ui/screens/UIGameOver.h"
#include "ui/screens/UILevelRewardsPopup.h"
#include "ui/screens/UIMainMenu.h"
#include "ui/screens/UIRanking.h"
#include "ui/screens/UIReview.h"
#include "ui/screens/UISettings.h"
#include "ui/screens/UIShop.h"
#include "ui/screens/UIVictory.h"

namespace gr {

GameScreens GameScreens::Build(Scene& scene, AppController* app) {
    GameScreens s;
    s.canvas = uibuild::CreateCanvas(scene, "UI", 10);
    Transform* root = s.canvas->transform();
    // Creation order matters among siblings: what is built later lies over what came before, so
    // the popups follow the main menu.
    s.mainMenu = uibuild::CreateMenu<UIMainMenu>(root, "UIMainMenu");
    s.mainMenu->Build();
    s.shop = uibuild::CreateMenu<UIShop>(root, "UIShop",
                                         {.style = UIMenuTween::Style::SlideUp, .hideOnBack = true});
    s.shop->Build();
    s.catSelection = uibuild::CreateMenu<UICategorySelection>(root, "UICategorySelection",
                                                              {.style = UIMenuTween::Style::SlideUp});
    s.catSelection->Build();
    s.settings = uibuild::CreateMenu<UISettings>(root, "UISettings",
                                                 {.style = UIMenuTween::Style::Pop, .hideOnBack = true});
    s.settings->Build();
    s.daily = uibuild::CreateMenu<UIDailyStats>(root, "UIDailyStats",
                                                {.style = UIMenuTween::Style::Pop, .hideOnBack = true});
    s.daily->Build();
    // The popups point back at the main menu and it points at them, so these links wait until both
    // ends exist.
    s.daily->mainMenu = s.mainMenu;
    s.playCode = uibuild::CreateMenu<UIChallengeCode>(root, "UIChallengeCode",
                                                      {.style = UIMenuTween::Style::Pop, .hideOnBack = true});
    s.playCode->Build();
    s.playCode->mainMenu = s.mainMenu;
    s.mainMenu->daily = s.daily;
    s.mainMenu->playCode = s.playCode;
    s.mainMenu->shop = s.shop;
    s.mainMenu->settings = s.settings;
    s.mainMenu->catSelection = s.catSelection;
    s.coreGame = UICoreGame::Build(root);
    s.gameOver = UIGameOver::Build(root);
    s.victory = UIVictory::Build(root);
    // The ranking panel belongs to no menu: the HUD and the victory screen both move it.
    RectTransform* rankingArea = uibuild::AddSafeArea(root, "RankingArea");
    s.ranking = UIRanking::Build(rankingArea->transform());
    // Built after the ranking area, so the rewards popup and the review lie over the panel.
    s.levelRewards = UILevelRewardsPopup::Build(root);
    s.review = uibuild::CreateMenu<UIReview>(root, "UIReview",
                                             {.style = UIMenuTween::Style::Fade, .hideOnBack = true});
    s.review->Build();
    // This is the enclosing area object, the same one the routing activates, while the screens
    // below get the UIRanking component.
    s.review->ranking = rankingArea->gameObject();
    s.victory->review = s.review;
    s.gameOver->review = s.review;
    s.coreGame->uiRanking = s.ranking;
    s.victory->uiRanking = s.ranking;
    s.victory->levelRewards = s.levelRewards;

    GameObject* hudObject = uibuild::AddRect(root, "UIHud", uibuild::Full())->gameObject();
    auto* hud = hudObject->AddComponent<UIHud>();
    s.coins = UICoins::Build(hudObject->transform());
    // Must be linked before the routing is added: its Awake reads uiCoins to set the coin view up.
    hud->uiCoins = s.coins;

    // With no default menu, Awake hides every menu built so far; the main menu appears later, in
    // the routing's Start. A menu created under this canvas afterwards would not be registered.
    s.menus = s.canvas->gameObject()->AddComponent<UIMenusController>();
    s.routing = s.canvas->gameObject()->AddComponent<UIRootController>(app, hud);
    // These can be set after the component's Awake, since they are read only in Start and in the
    // event handlers.
    s.routing->coreGame = s.coreGame;
    s.routing->gameOver = s.gameOver;
    s.routing->victory = s.victory;
    s.routing->ranking = rankingArea->gameObject();
    s.routing->mainMenu = s.mainMenu;

    // The debug overlay: a hidden tap area at the top centre over everything (where no screen has a button:
    // a corner would cover the settings and the shop's close), the panel under it.
    Canvas* debugCanvas = uibuild::CreateCanvas(scene, "DebugUI", 50);
    Transform* debugRoot = debugCanvas->transform();
    // Living under another canvas keeps this menu out of the controller's list, so the routing
    // neither hides it nor sets it up, and Setup is called by hand below.
    s.debug = uibuild::CreateMenu<UIDebug>(debugRoot, "UIDebug", {.animated = false});
    s.debug->Build();
    s.debug->Setup(app);
    // The group sits on the main canvas object, so it covers the screens but not the debug canvas.
    s.debug->ui = s.canvas->gameObject()->AddComponent<CanvasGroup>();
    GameObject* passwordPanel =
        uibuild::AddImage(debugRoot, "DebugPassword", uibuild::Box({0.5f, 0.5f}, {0, 300}, {900, 420}),
                          uibuild::Palette::Ink)
            ->gameObject();
    GameObject* field =
        uibuild::AddImage(passwordPanel->transform(), "Input",
                          uibuild::Box({0.5f, 1.0f}, {0, -110}, {800, 140}), uibuild::Palette::White)
            ->gameObject();
    auto* input = field->AddComponent<InputField>();
    input->textComponent =
        uibuild::AddText(field->transform(), "Text", uibuild::Full(), "", 56, uibuild::Palette::Ink);
    Button* submit =
        uibuild::AddButton(passwordPanel->transform(), "Submit",
                           uibuild::Box({0.5f, 0.0f}, {0, 100}, {400, 140}), "OK", uibuild::Palette::Grass);
    GameObject* toggleArea =
        uibuild::AddImage(debugRoot, "DebugToggle", uibuild::Box({0.5f, 1.0f}, {0, -80}, {160, 160}),
                          uibuild::Palette::Coral)
            ->gameObject();
    auto* toggleGroup = toggleArea->AddComponent<CanvasGroup>();
    auto* toggleButton = toggleArea->AddComponent<Button>();
    s.debugToggle = debugCanvas->gameObject()->AddComponent<UIDebugToggle>();
    s.debugToggle->debugToggle = toggleGroup;
    s.debugToggle->toggleButton = toggleButton;
    s.debugToggle->nonLockedPanel = nullptr;
    s.debugToggle->lockedPanel = s.debug->gameObject();
    s.debugToggle->passwordPanel = passwordPanel;
    s.debugToggle->passInput = input;
    s.debugToggle->passSubmitButton = submit;
    // Called last, once the buttons, panels and input field are all assigned.
    s.debugToggle->Bind();

    s.pointer = s.canvas->gameObject()->AddComponent<PointerInput>();
    return s;
}

}  // namespace gr
