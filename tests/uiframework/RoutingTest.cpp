// The screen routing on the application as the app builds it: which screen is on display after each
// application and match event and after the buttons of a small example screen, the ranking panel, the
// overlay, and the back key at each screen.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "meta/AppTestKit.h"
#include "platform/ui/PointerInput.h"
#include "toolkit/util/ApplicationEvents.h"
#include "ui/framework/UIFramework.h"

namespace gr {
namespace {

// Builds a small UI on the application fixture and drives it through app events, match events,
// pointer presses and back key releases, comparing the active menus and the ranking panel with
// what is expected. The fixture creates the menus first, then adds the menu controller and the
// routing to the canvas object in the order chosen by the test parameter. An event only starts the
// show and hide animations, so the tests let frames pass before they read the display. The
// counting types record how often setup reached them, which has to be once in either order.
class CountingMenu : public UIMenu {
public:
    int setups = 0;
    void OnSetup() override { ++setups; }
};

class CountingView : public UIAppView {
public:
    int setups = 0;
    void OnSetup() override { ++setups; }
};

// An example screen: play starts the match, the gear opens a settings popup.
class ExampleMainMenu : public UIMenu {
public:
    Ref<UIMenuBase> settings;
    Button* play = nullptr;
    Button* gear = nullptr;
    std::vector<Subscription> clicks;
    int setups = 0;

    // Has to run before OnSetup, which subscribes to both buttons without a null check. SetUp
    // calls it straight after creating the menu, before either controller exists.
    void Build() {
        RectTransform* area = uibuild::AddSafeArea(transform());
        play = uibuild::AddButton(area->transform(), "Play", uibuild::Box({0.5f, 0.0f}, {0, 200}, {640, 200}),
                                  "PLAY");
        gear = uibuild::AddButton(area->transform(), "Settings", uibuild::Box({1, 1}, {-40, -40}, {100, 100}),
                                  "");
    }
    // A second run would subscribe each button again, so one press on play would call Go twice;
    // the test therefore expects setups to be 1. Both handlers read appController and settings at
    // the click, not at the subscription, so settings may be assigned after Build.
    void OnSetup() override {
        ++setups;
        clicks.push_back(play->onClick.Subscribe([this] { appController->Go(); }));
        clicks.push_back(gear->onClick.Subscribe([this] {
            if (settings) settings->Show();
        }));
    }
};

// WithParamInterface adds GetParam to a fixture that already has its own base class. True adds the
// menu controller before the routing, false after it.
class RoutingTest : public apptest::AppFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // code below would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        Canvas::SetScreenSize({1080.0f, 1920.0f});
        canvas = uibuild::CreateCanvas(*scene, "UI", 10);
        Transform* root = canvas->transform();
        main = uibuild::CreateMenu<ExampleMainMenu>(root, "UIMainMenu");
        main->Build();
        coreGame = uibuild::CreateMenu<CountingMenu>(root, "UICoreGame");
        gameOver = uibuild::CreateMenu<CountingMenu>(root, "UIGameOver");
        victory = uibuild::CreateMenu<CountingMenu>(root, "UIVictory", {.style = UIMenuTween::Style::Pop});
        settings = uibuild::CreateMenu<CountingMenu>(
            root, "UISettings", {.style = UIMenuTween::Style::SlideUp, .hideOnBack = true});
        settings->gameObject()->SetActive(false);  // a menu authored inactive is set up all the same
        main->settings = settings;
        GameObject* hudObject = uibuild::AddRect(root, "UIHud", uibuild::Full())->gameObject();
        hud = hudObject->AddComponent<UIHud>();
        coins =
            uibuild::AddRect(hudObject->transform(), "UICoins", uibuild::Box({1, 1}, {-40, -140}, {300, 120}))
                ->gameObject()
                ->AddComponent<CountingView>();
        hud->uiCoins = coins;
        // A bare object without a menu component: it is not listed by OnDisplay, and the tests
        // read its activeSelf instead.
        ranking = uibuild::AddRect(root, "UIRanking", uibuild::Full())->gameObject();
        pointer = scene->CreateObject("Pointer")->AddComponent<PointerInput>();

        // Either controller may come first on the object.
        if (GetParam()) AddMenus();
        routing = canvas->gameObject()->AddComponent<UIRootController>(app, hud);
        if (!GetParam()) AddMenus();
        // The screens are assigned only after both components are on the object, so the routing
        // first needs them at the first frame, not when it is added.
        routing->mainMenu = main;
        routing->coreGame = coreGame;
        routing->gameOver = gameOver;
        routing->victory = victory;
        routing->ranking = ranking;
    }
    void TearDown() override {
        // The screen size is static and would otherwise carry over into later tests.
        Canvas::SetScreenSize(Canvas::kReferenceResolution);
        AppFixture::TearDown();
    }
    void AddMenus() { menus = canvas->gameObject()->AddComponent<UIMenusController>(); }

    // Enough frames for every show and hide animation to end.
    void Settle() {
        // 30 frames of 1/60 s make 0.5 s, against the 0.25 s show and 0.18 s hide that the menu
        // tween test measures.
        for (int i = 0; i < 30; ++i) scene->Tick(1.0f / 60.0f);
    }
    void Press(Button* button) {
        // Goes through the pointer rather than invoking onClick, so the button has to be hit at
        // its place on screen. Down and up share pointer 0 and one point, with no frame between
        // them.
        const Rect r = button->GetComponent<RectTransform>()->ScreenRect();
        const glm::vec2 centre = r.min() + r.size() * 0.5f;
        pointer->PointerDown(0, centre);
        pointer->PointerUp(0, centre);
    }
    // The menus on display (active and stacked), and a check that every other one is inactive.
    std::vector<std::string> OnDisplay() const {
        // Names come in registration order, not in the order shown. Call Settle first: a menu
        // still playing its hide is off the stack but active, and would fail the check below.
        std::vector<std::string> shown;
        for (const Ref<UIMenuBase>& m : menus->AllSubMenus) {
            if (m->IsShown())
                shown.push_back(m->gameObject()->name());
            else
                EXPECT_FALSE(m->gameObject()->activeSelf())
                    << m->gameObject()->name() << " hidden but active";
        }
        return shown;
    }

    Canvas* canvas = nullptr;
    ExampleMainMenu* main = nullptr;
    CountingMenu* coreGame = nullptr;
    CountingMenu* gameOver = nullptr;
    CountingMenu* victory = nullptr;
    CountingMenu* settings = nullptr;
    UIHud* hud = nullptr;
    CountingView* coins = nullptr;
    GameObject* ranking = nullptr;
    PointerInput* pointer = nullptr;
    UIMenusController* menus = nullptr;
    UIRootController* routing = nullptr;
};

using Names = std::vector<std::string>;

TEST_P(RoutingTest, EveryEventAndButtonShowsItsScreenAndTheBackKeyActsOnlyWhereItShould) {
    StartApp();  // the first frame: the application quits to the menus, the routing shows the main menu
    Settle();
    EXPECT_EQ(OnDisplay(), Names{"UIMainMenu"});
    for (CountingMenu* m : {coreGame, gameOver, victory, settings}) EXPECT_EQ(m->setups, 1);
    EXPECT_EQ(main->setups, 1);
    EXPECT_EQ(coins->setups, 1);
    EXPECT_EQ(coins->appController, app);
    EXPECT_EQ(main->appController, app);

    // Steps run in sequence on one app, each starting from the state the previous one left, so
    // moving or removing a row changes what later rows should expect.
    struct Step {
        const char* what;
        std::function<void()> act;
        Names onDisplay;
        bool rankingActive;
    };
    // The panel turns on at match start, stays on through game over, revive and victory, and turns
    // off on the return to the main menu. Game over, revive and the start of a prop show leave it
    // as it was, which is why each appears once with the panel off and once with it on. Only
    // settings was built with hideOnBack, so a release is reported as used in that row alone.
    const std::vector<Step> steps = {
        {"back at the main menu: the app's to use",
         [] { EXPECT_FALSE(ApplicationEvents::BackKeyReleased()); },
         {"UIMainMenu"},
         false},
        {"the gear button", [&] { Press(main->gear); }, {"UIMainMenu", "UISettings"}, false},
        {"back closes settings",
         [] { EXPECT_TRUE(ApplicationEvents::BackKeyReleased()); },
         {"UIMainMenu"},
         false},
        {"game over while the panel is off", [&] { Core().onGameOver.Invoke(); }, {"UIGameOver"}, false},
        {"back at the game over",
         [] { EXPECT_FALSE(ApplicationEvents::BackKeyReleased()); },
         {"UIGameOver"},
         false},
        {"revive", [&] { Core().onRevive.Invoke(); }, {"UICoreGame"}, false},
        {"match started", [&] { Core().onGameStarted.Invoke(); }, {"UICoreGame"}, true},
        {"back in the match",
         [] { EXPECT_FALSE(ApplicationEvents::BackKeyReleased()); },
         {"UICoreGame"},
         true},
        {"game over keeps the panel", [&] { Core().onGameOver.Invoke(); }, {"UIGameOver"}, true},
        {"revive keeps the panel", [&] { Core().onRevive.Invoke(); }, {"UICoreGame"}, true},
        {"level cleared", [&] { app->onLevelCleared.Invoke(); }, {"UIVictory"}, true},
        {"back at the victory",
         [] { EXPECT_FALSE(ApplicationEvents::BackKeyReleased()); },
         {"UIVictory"},
         true},
        {"the application quits to the menus", [&] { app->Quit(); }, {"UIMainMenu"}, false},
        {"the play button", [&] { Press(main->play); }, {"UICoreGame"}, true},
        {"a prop show starts", [&] { app->PropsController().onShowPropStart.Invoke(); }, {}, true},
        {"back with no menu", [] { EXPECT_FALSE(ApplicationEvents::BackKeyReleased()); }, {}, true},
        {"the prop show ends", [&] { app->PropsController().onShowPropEnd.Invoke(); }, {"UIMainMenu"}, false},
        {"a prop show from the menu", [&] { app->PropsController().onShowPropStart.Invoke(); }, {}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        Settle();
        EXPECT_EQ(OnDisplay(), step.onDisplay);
        EXPECT_EQ(ranking->activeSelf(), step.rankingActive);
        EXPECT_TRUE(hud->gameObject()->activeSelf());  // the overlay is never routed away
    }
}

TEST_P(RoutingTest, AnEmptyScreenReferenceStillHidesEveryOtherMenu) {
    StartApp();
    Settle();
    // The main menu is still showing here, so the event has a menu to hide and none to put in its
    // place. The panel was off as well, so level cleared turns it on by itself.
    routing->victory = nullptr;
    app->onLevelCleared.Invoke();
    Settle();
    EXPECT_EQ(OnDisplay(), Names{});
    EXPECT_TRUE(ranking->activeSelf());
    routing->mainMenu = nullptr;
    app->Quit();
    Settle();
    EXPECT_EQ(OnDisplay(), Names{});
    EXPECT_FALSE(ranking->activeSelf());
}

TEST_P(RoutingTest, TheMainMenuShowsAtTheFirstFrameEvenBeforeAnyEvent) {
    // No application start: only the routing's own first frame.
    scene->Tick(1.0f / 60.0f);
    Settle();
    EXPECT_EQ(OnDisplay(), Names{"UIMainMenu"});
}

// Bool() yields false and true, so each test above runs once per controller order, with the order
// in its name.
INSTANTIATE_TEST_SUITE_P(ControllerOrder, RoutingTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "MenusFirst" : "RoutingFirst"; });

}  // namespace
}  // namespace gr
