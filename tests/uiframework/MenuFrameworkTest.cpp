// Menus, their stack and the back key, with menus built the way the screens build them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "toolkit/util/ApplicationEvents.h"
#include "ui/framework/UIFramework.h"

namespace gr {
namespace {

// Records what it was asked, and can refuse or consume the back key.
class ProbeMenu : public UIMenuBase {
public:
    bool consumeBack = false;
    int backCalls = 0;
    std::vector<std::string>* backLog = nullptr;
    bool OnBack() override {
        ++backCalls;
        if (backLog) backLog->push_back(gameObject()->name());
        return consumeBack || UIMenuBase::OnBack();
    }
};

class MenuFrameworkTest : public ::testing::Test {
protected:
    MenuFrameworkTest() {
        Canvas::SetScreenSize({1080.0f, 1920.0f});
        canvas = uibuild::CreateCanvas(scene, "UI");
    }
    ~MenuFrameworkTest() override { Time::SetTimeScale(1.0f); }

    ProbeMenu* Menu(const std::string& name, bool animated = true, bool hideOnBack = false) {
        return uibuild::CreateMenu<ProbeMenu>(canvas->transform(), name,
                                              {.animated = animated, .hideOnBack = hideOnBack});
    }
    UIMenusController* Controller(UIMenuBase* defaultMenu = nullptr) {
        return canvas->gameObject()->AddComponent<UIMenusController>(defaultMenu);
    }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) scene.Tick(dt);
    }
    bool ReleaseBack() { return ApplicationEvents::BackKeyReleased(); }
    static std::vector<std::string> Names(const UIMenusController& c) {
        std::vector<std::string> names;
        for (const auto& m : c.popupStack) names.push_back(m ? m->gameObject()->name() : "<gone>");
        return names;
    }

    Scene scene;
    Canvas* canvas = nullptr;
};

TEST_F(MenuFrameworkTest, WithoutShowAndHideParametersAMenuShowsAndHidesAtOnce) {
    ProbeMenu* bare = Menu("Bare", false);
    ProbeMenu* other = Menu("OtherParameters", false);
    Animator* anim = other->gameObject()->AddComponent<Animator>();
    anim->AddParameter("Pulse", AnimatorParameterType::Trigger);
    anim->AddParameter("hide", AnimatorParameterType::Trigger);  // names are exact: not "Hide"
    other->animator = anim;
    UIMenusController* c = Controller();
    for (ProbeMenu* m : {bare, other}) {
        SCOPED_TRACE(m->gameObject()->name());
        EXPECT_FALSE(m->gameObject()->activeSelf());  // the controller hid it at creation
        m->Show();
        EXPECT_TRUE(m->gameObject()->activeSelf());
        EXPECT_TRUE(m->IsShown());
        m->Hide();
        EXPECT_FALSE(m->gameObject()->activeSelf());
        EXPECT_TRUE(c->popupStack.empty());
    }
    EXPECT_FALSE(anim->GetTrigger("Pulse"));
}

TEST_F(MenuFrameworkTest, ShowAndHideFollowTheirStepsInOrder) {
    ProbeMenu* menu = Menu("Shop");
    GameObject* extra = scene.CreateObject("Extra");
    extra->SetActive(false);
    menu->toEnableOnShow = extra;
    UIMenusController* c = Controller();
    std::vector<std::string> log;
    auto s1 = menu->onShow.Subscribe([&](const std::string& name) {
        log.push_back("show " + name + (menu->gameObject()->activeSelf() ? " active" : " inactive") +
                      (c->IsInStack(menu) ? " stacked" : " unstacked"));
    });
    auto s2 = menu->onHide.Subscribe([&](const std::string& name) {
        log.push_back("hide " + name + (c->IsInStack(menu) ? " stacked" : " unstacked"));
    });
    menu->Show();
    EXPECT_TRUE(extra->activeSelf());
    menu->Hide();
    EXPECT_TRUE(extra->activeSelf());  // never deactivated by the menu
    EXPECT_EQ(log, (std::vector<std::string>{"show Shop active unstacked", "hide Shop stacked"}));
}

TEST_F(MenuFrameworkTest, AHideAnimationKeepsTheMenuActiveOffTheStackUntilDisableNow) {
    ProbeMenu* popup = Menu("Popup", true, true);
    ProbeMenu* below = Menu("Below", true, true);
    UIMenusController* c = Controller();
    Frames(30);
    below->Show();
    popup->Show();
    Frames(30);
    popup->Hide();
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(Names(*c), std::vector<std::string>{"Below"});
    // The back key skips the hiding menu and goes to the one below.
    ReleaseBack();
    EXPECT_EQ(popup->backCalls, 0);
    EXPECT_EQ(below->backCalls, 1);
    Frames(30);
    EXPECT_FALSE(popup->gameObject()->activeSelf());  // the tween's end called DisableNow

    // Without any tween, only DisableNow ends the hide.
    ProbeMenu* manual = Menu("Manual", false);
    Animator* anim = manual->gameObject()->AddComponent<Animator>();
    anim->AddParameter("Show", AnimatorParameterType::Trigger);
    anim->AddParameter("Hide", AnimatorParameterType::Trigger);
    manual->animator = anim;
    manual->SetMenuController(c);
    manual->Show();
    EXPECT_TRUE(anim->GetTrigger("Show"));
    manual->Hide();
    EXPECT_FALSE(anim->GetTrigger("Show"));
    EXPECT_TRUE(anim->GetTrigger("Hide"));
    Frames(120);
    EXPECT_TRUE(manual->gameObject()->activeSelf());
    manual->Show();  // legal while hiding: "Hide" reset, "Show" set again
    EXPECT_FALSE(anim->GetTrigger("Hide"));
    EXPECT_TRUE(anim->GetTrigger("Show"));
    manual->Hide();
    manual->DisableNow();
    EXPECT_FALSE(manual->gameObject()->activeSelf());
    // Hiding an inactive menu: the lookup fails on the inactive object, so it just stays inactive.
    anim->ResetTrigger("Hide");
    manual->Hide();
    EXPECT_FALSE(manual->gameObject()->activeSelf());
    EXPECT_FALSE(anim->GetTrigger("Hide"));
}

TEST_F(MenuFrameworkTest, TheStackKeepsShowOrderAndAHideRemovesEveryEntry) {
    ProbeMenu* a = Menu("A");
    ProbeMenu* b = Menu("B");
    UIMenusController* c = Controller();
    a->Show();
    b->Show();
    a->Show();
    EXPECT_EQ(Names(*c), (std::vector<std::string>{"A", "B", "A"}));
    EXPECT_EQ(c->TopMenu(), a);
    a->Hide();
    EXPECT_EQ(Names(*c), std::vector<std::string>{"B"});
    EXPECT_FALSE(a->IsShown());
    c->HideAllExcept(b);
    EXPECT_TRUE(b->IsShown());
    c->HideAll();
    EXPECT_TRUE(c->popupStack.empty());
}

TEST_F(MenuFrameworkTest, TheControllerRegistersEveryMenuInTreeOrderAndShowsTheDefault) {
    ProbeMenu* first = Menu("First");
    RectTransform* group = uibuild::AddRect(canvas->transform(), "Group", uibuild::Full());
    ProbeMenu* nested = uibuild::CreateMenu<ProbeMenu>(group->transform(), "Nested");
    group->gameObject()->SetActive(false);  // inactive menus are registered too
    ProbeMenu* last = Menu("Last");
    UIMenusController* c = Controller(last);
    ASSERT_EQ(c->AllSubMenus.size(), 3u);
    EXPECT_EQ(c->AllSubMenus[0], first);
    EXPECT_EQ(c->AllSubMenus[1], nested);
    EXPECT_EQ(c->AllSubMenus[2], last);
    for (ProbeMenu* m : {first, nested, last}) EXPECT_EQ(m->menuController, c);
    EXPECT_EQ(Names(*c), std::vector<std::string>{"Last"});
    Frames(30);
    EXPECT_TRUE(last->gameObject()->activeSelf());
    EXPECT_FALSE(first->gameObject()->activeSelf());
    // Under an inactive parent the hide animation waits; it plays out once the parent is back.
    group->gameObject()->SetActive(true);
    Frames(30);
    EXPECT_FALSE(nested->gameObject()->activeSelf());
    EXPECT_TRUE(group->gameObject()->activeSelf());
}

struct BackCase {
    const char* name;
    std::vector<std::pair<bool, bool>> stack;  // bottom first: (hideOnBack, consumes without hiding)
    std::vector<int> expectedVisits;           // indexes asked, in order
    std::vector<int> hidden;                   // indexes hidden by the release
    bool used;                                 // what the app hears back
};

TEST_F(MenuFrameworkTest, OneBackReleaseWalksTheStackFromTheTopUntilAMenuTakesIt) {
    const std::vector<BackCase> cases = {
        {"empty stack", {}, {}, {}, false},
        {"top hides", {{true, false}, {true, false}}, {1}, {1}, true},
        {"top refuses, the one below hides", {{true, false}, {false, false}}, {1, 0}, {0}, true},
        {"nobody takes it", {{false, false}, {false, false}}, {1, 0}, {}, false},
        {"top consumes without hiding", {{true, false}, {false, true}}, {1}, {}, true},
    };
    for (const BackCase& bc : cases) {
        SCOPED_TRACE(bc.name);
        Scene local;
        Canvas* root = uibuild::CreateCanvas(local, "UI");
        std::vector<ProbeMenu*> menus;
        std::vector<std::string> visits;
        for (size_t i = 0; i < bc.stack.size(); ++i) {
            ProbeMenu* m = uibuild::CreateMenu<ProbeMenu>(
                root->transform(), std::to_string(i), {.animated = false, .hideOnBack = bc.stack[i].first});
            m->consumeBack = bc.stack[i].second;
            m->backLog = &visits;
            menus.push_back(m);
        }
        root->gameObject()->AddComponent<UIMenusController>();
        for (ProbeMenu* m : menus) m->Show();
        EXPECT_EQ(ApplicationEvents::BackKeyReleased(), bc.used);
        std::vector<std::string> expected;
        for (int i : bc.expectedVisits) expected.push_back(std::to_string(i));
        EXPECT_EQ(visits, expected);
        for (size_t i = 0; i < menus.size(); ++i) {
            const bool hidden =
                std::find(bc.hidden.begin(), bc.hidden.end(), static_cast<int>(i)) != bc.hidden.end();
            EXPECT_EQ(menus[i]->gameObject()->activeSelf(), !hidden) << "menu " << i;
        }
        // Only the release: frames ask nobody.
        visits.clear();
        local.Tick(1.0f / 60.0f);
        local.Tick(1.0f / 60.0f);
        EXPECT_TRUE(visits.empty());
    }
}

// A menu whose back hides the menu below it: the walk goes on over its copy, and stops at the first taker.
class CloseBoth : public UIMenuBase {
public:
    Ref<UIMenuBase> alsoClose;
    bool OnBack() override {
        if (alsoClose) alsoClose->Hide();
        return false;
    }
};

TEST_F(MenuFrameworkTest, MenusHiddenDuringTheBackDispatchDoNotDisturbIt) {
    ProbeMenu* bottom = Menu("Bottom", false, true);
    ProbeMenu* middle = Menu("Middle", false, false);
    CloseBoth* top = uibuild::CreateMenu<CloseBoth>(canvas->transform(), "Top", {.animated = false});
    top->alsoClose = middle;
    UIMenusController* c = Controller();
    bottom->Show();
    middle->Show();
    top->Show();
    EXPECT_TRUE(ReleaseBack());
    // The copy still holds Middle, which was asked although already hidden; it refused, Bottom took it.
    EXPECT_EQ(middle->backCalls, 1);
    EXPECT_EQ(bottom->backCalls, 1);
    EXPECT_FALSE(bottom->gameObject()->activeSelf());
    EXPECT_EQ(Names(*c), std::vector<std::string>{"Top"});
}

TEST_F(MenuFrameworkTest, AnimationParametersAreFoundOnlyOnAnActiveAnimatorByExactName) {
    ProbeMenu* menu = Menu("M");
    Controller();
    menu->Show();
    EXPECT_EQ(menu->GetAnimParameter("Show"), Animator::StringToHash("Show"));
    EXPECT_EQ(menu->GetAnimParameter("show"), std::nullopt);
    EXPECT_EQ(menu->GetAnimParameter("Missing"), std::nullopt);
    menu->DisableNow();
    EXPECT_EQ(menu->GetAnimParameter("Show"), std::nullopt);
    std::vector<std::pair<std::string, std::string>> interactions;
    auto s = menu->onInteraction.Subscribe(
        [&](const std::string& m, const std::string& id) { interactions.emplace_back(m, id); });
    menu->OnInteraction("rate");
    EXPECT_EQ(interactions, (std::vector<std::pair<std::string, std::string>>{{"M", "rate"}}));
}

TEST_F(MenuFrameworkTest, TheTweenFadesInAndOutOnUnscaledTimeAndItsEndDisablesTheMenu) {
    ProbeMenu* menu = Menu("Popup");
    auto* tween = menu->GetComponent<UIMenuTween>();
    auto* group = menu->GetComponent<CanvasGroup>();
    ASSERT_NE(tween, nullptr);
    Controller();
    Frames(30);
    ASSERT_FALSE(menu->gameObject()->activeSelf());
    Time::SetTimeScale(0.0f);  // a paused game still animates its menus

    menu->Show();
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_TRUE(group->blocksRaycasts);
    Frames(6, 0.025f);  // 0.15 s of the 0.25 s show
    EXPECT_GT(group->alpha, 0.5f);
    EXPECT_LT(group->alpha, 1.0f);
    Frames(5, 0.025f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_FALSE(tween->IsPlaying());

    menu->Hide();
    EXPECT_FALSE(group->blocksRaycasts);  // touches go through a menu on its way out
    EXPECT_FALSE(group->interactable);
    Frames(6, 0.025f);  // 0.15 s of the 0.18 s hide
    EXPECT_TRUE(menu->gameObject()->activeSelf());
    EXPECT_GT(group->alpha, 0.0f);
    Frames(2, 0.025f);
    EXPECT_FALSE(menu->gameObject()->activeSelf());

    // Shown again half-way through a hide: it turns back from where it was.
    menu->Show();
    Frames(20);
    menu->Hide();
    Frames(3, 0.025f);
    const float midway = group->alpha;
    menu->Show();
    Frames(1, 0.025f);
    EXPECT_GT(group->alpha, midway);
    Frames(20);
    EXPECT_TRUE(menu->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

TEST_F(MenuFrameworkTest, TheSafeAreaKeepsThePortraitLayoutWholeOnEveryScreen) {
    struct ScreenCase {
        const char* name;
        glm::vec2 screen;
    };
    const std::vector<ScreenCase> screens = {
        {"reference phone", {1080, 1920}},   {"tall phone", {1080, 2400}}, {"tablet", {1536, 2048}},
        {"landscape desktop", {1920, 1080}}, {"small window", {640, 480}},
    };
    RectTransform* area = uibuild::AddSafeArea(canvas->transform());
    // A bar at the top and a button at the bottom of the content, as screens place them.
    RectTransform* top = uibuild::AddRect(area->transform(), "Top", uibuild::Band(1.0f, 0.0f, 160.0f));
    Button* bottom = uibuild::AddButton(area->transform(), "Bottom",
                                        uibuild::Box({0.5f, 0.0f}, {0, 60}, {700, 160}), "Go");
    for (const ScreenCase& sc : screens) {
        SCOPED_TRACE(sc.name);
        Canvas::SetScreenSize(sc.screen);
        scene.Tick(1.0f / 60.0f);
        const Rect screenRect{0, 0, sc.screen.x, sc.screen.y};
        const Rect topRect = top->ScreenRect();
        const Rect bottomRect = bottom->GetComponent<RectTransform>()->ScreenRect();
        const float notch = uibuild::kNotchBand * canvas->scaleFactor();
        EXPECT_LE(topRect.max().y, sc.screen.y - notch + 0.5f);  // below the notch band
        EXPECT_GE(bottomRect.min().y, -0.5f);                    // not cut off at the bottom
        EXPECT_GE(bottomRect.min().x, -0.5f);
        EXPECT_LE(bottomRect.max().x, screenRect.max().x + 0.5f);
        EXPECT_GT(topRect.min().y, bottomRect.max().y);  // the two do not overlap
        // Content keeps a portrait shape, so a landscape window gets a centred column.
        const Rect areaRect = area->ScreenRect();
        EXPECT_LE(areaRect.width, areaRect.height * 0.75f + 0.5f);
        EXPECT_NEAR(areaRect.min().x + areaRect.width / 2, sc.screen.x / 2, 0.5f);
    }
    Canvas::SetScreenSize(Canvas::kReferenceResolution);
}

}  // namespace
}  // namespace gr
