#pragma once

// The menu framework: every full-screen view and popup of the game is a menu.
//
// Pieces
//   UIMenuBase         one menu: Show / Hide through its animator's "Show" / "Hide" triggers, OnBack
//   UIMenu             a game menu: knows the AppController, has OnSetup (subscribe to events there)
//   UIMenusController  the owner of a tree of menus: AllSubMenus, the popupStack, the back key
//   UIRootController   the screen routing: which screen shows after which application or match event
//   UIMenuTween        the show / hide animation; the hide ends with the menu's DisableNow
//   UIBuild.h          building screens in code for the 1080 x 1920 portrait reference (uibuild::)
// The widgets screens are made of live in ui/widgets: counters that count (UIIncrementableCounter), gauges
// that fill (UIIncrementableGauge), flying rects (UIMoveToTarget), UIHoldButton, UIInputBlocker and the
// invisible hit areas, labels over the 3D scene (UIAlignToWorld.h, UIUtils), UIToggleOffGraphic,
// UIBestScorePanel, and UIUtil::AddOrdinal. UIUtils::BlockGlobeInput(input) keeps touches that begin over a
// button or a UIInputBlocker from turning the globe.
//
// A screen
//   class UIShop : public UIMenu {
//   public:
//       void OnSetup() override { sub = appController->onCurrenciesChanged.Subscribe([this] { Refresh(); });
//       } void Show() override { UIMenu::Show(); Refresh(); }    // every override runs the base first
//       Subscription sub;
//   };
//
// Building the tree (menus first, then the controllers: both collect what is below them when added)
//   Canvas* canvas = uibuild::CreateCanvas(scene, "UI", 10);
//   Transform* root = canvas->transform();
//   auto* main = uibuild::CreateMenu<UIMainMenu>(root, "UIMainMenu");
//   auto* shop = uibuild::CreateMenu<UIShop>(root, "UIShop", {.style = UIMenuTween::Style::SlideUp,
//                                                            .hideOnBack = true});
//   RectTransform* area = uibuild::AddSafeArea(shop->transform());           // below the notch, portrait
//   Button* close = uibuild::AddButton(area, "Close", uibuild::Box({1, 1}, {-40, -40}, {140, 140}), "X");
//   close->onClick.Subscribe([shop] { shop->Hide(); });                       // keep the Subscription
//   canvas->gameObject()->AddComponent<UIMenusController>();                  // registers, hides them all
//   auto* routing = canvas->gameObject()->AddComponent<UIRootController>(app, hud);  // OnSetup of each
//   routing->mainMenu = main;  routing->coreGame = ...;  routing->ranking = rankingPanel;
//   // first frame: the main menu shows; from then on the events decide (UIRootController.h)
//
// Show and hide
//   Show(): activate, toEnableOnShow on, reset "Hide", set "Show", onShow(name), pushed on the stack.
//   Hide(): onHide(name), every entry off the stack, reset "Show", then "Hide" when the animator has it (the
//   object stays active until the tween calls DisableNow; the back key no longer sees it) or deactivate now.
//   A menu without animator, or with neither trigger, shows and hides at once. Show while hiding is fine.
//
// Back key: on a release of the back button (Esc on a desktop) the app raises ApplicationEvents::onBackKey;
// each enabled UIMenusController asks its stacked menus, top first, OnBack() until one returns true, and
// marks the key used. The default OnBack hides the menu when hideOnBack is set. A key no menu used is the
// app's: at the top level it leaves, as a phone does.

#include "ui/framework/UIBuild.h"
#include "ui/framework/UIMenu.h"
#include "ui/framework/UIMenuBase.h"
#include "ui/framework/UIMenuTween.h"
#include "ui/framework/UIMenusController.h"
#include "ui/framework/UIRootController.h"
#include "ui/framework/UISafeArea.h"
