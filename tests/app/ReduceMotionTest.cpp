// Reduced motion in headless runs of the whole application: the same runs with the switch off and on,
// from the same seeds. On, a button that says no does not shake, the menu's category shuffle shows no
// pictures flicking by and plays no tween, and a match's effects emit far fewer particles.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/AppScene.h"
#include "app/shots/ScreenShotDirector.h"
#include "app/shots/ScreenShotRun.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Scene.h"
#include "platform/ui/RectTransform.h"
#include "toolkit/util/Accessibility.h"
#include "ui/screens/GameScreens.h"
#include "ui/screens/UIMainMenu.h"
#include "ui/widgets/UITriggerTween.h"

namespace gr {
namespace {

template <class T>
std::vector<T*> Everywhere(Scene& scene) {
    std::vector<T*> found;
    for (Transform* root : scene.Roots())
        for (T* c : root->gameObject()->GetComponentsInChildren<T>(true)) found.push_back(c);
    return found;
}

struct MenuRun {
    bool tweenPlayed = false;         // any of the UI's short tweens, on any frame
    std::size_t shownCategories = 0;  // pictures the category card showed
    float propsShake = 0.0f;          // how far the props button moved after a click it could not pay
};

MenuRun PlayMenu(bool reduced) {
    LogCapture quiet;
    MenuRun out;
    ScreenShotRun run(ShotScreen::Menu, 1, 2.0f);
    run.preferences = {{Accessibility::kReduceMotionPreference, reduced ? 1 : 0}};
    std::string error;
    EXPECT_TRUE(run.Setup(&error)) << error;
    EXPECT_EQ(Accessibility::ReduceMotion(), reduced);
    bool shoot = false;
    const auto watch = [&] {
        for (UITriggerTween* tween : Everywhere<UITriggerTween>(run.GetScene()))
            out.tweenPlayed = out.tweenPlayed || tween->IsPlaying();
    };
    for (int frame = 0; frame < 60 * 60 && !shoot && !run.Failed(); ++frame) {
        shoot = run.Step();
        watch();
    }
    EXPECT_TRUE(shoot) << run.Status();
    UIMainMenu& menu = *run.Application().screens.mainMenu;
    out.shownCategories = menu.shownCategories.size();
    // A fresh save cannot pay a prop: the click says no.
    UIPropsButton& props = *menu.propsButton;
    RectTransform* rect = RectTransform::Of(props.gameObject());
    const float rest = rect->anchoredPosition().x;
    const int refused = props.notEnough;
    props.button->onClick.Invoke();
    EXPECT_EQ(props.notEnough, refused + 1) << "the click was refused";
    for (int frame = 0; frame < 40; ++frame) {
        run.Step();
        watch();
        out.propsShake = std::max(out.propsShake, std::abs(rect->anchoredPosition().x - rest));
    }
    return out;
}

TEST(ReduceMotion, NoShakeNoFlickerNoTweenInTheMenu) {
    const MenuRun moving = PlayMenu(false);
    EXPECT_TRUE(moving.tweenPlayed);
    EXPECT_GT(moving.shownCategories, 3u);
    EXPECT_GT(moving.propsShake, 10.0f);

    const MenuRun still = PlayMenu(true);
    EXPECT_FALSE(still.tweenPlayed);
    EXPECT_EQ(still.shownCategories, 1u) << "the real category only";
    EXPECT_EQ(still.propsShake, 0.0f);
    Accessibility::Apply();
}

// Live particles summed over every frame of a match up to its first eliminations.
long long ParticlesOverARound(bool reduced) {
    LogCapture quiet;
    ScreenShotRun run(ShotScreen::Ranking, 3, 2.0f);
    run.preferences = {{Accessibility::kReduceMotionPreference, reduced ? 1 : 0}};
    std::string error;
    EXPECT_TRUE(run.Setup(&error)) << error;
    long long total = 0;
    bool shoot = false;
    for (int frame = 0; frame < 60 * 600 && !shoot && !run.Failed(); ++frame) {
        shoot = run.Step();
        for (const ParticleSystem* ps : Everywhere<ParticleSystem>(run.GetScene()))
            total += ps->particleCount();
    }
    EXPECT_TRUE(shoot) << run.Status();
    return total;
}

TEST(ReduceMotion, AMatchEmitsAboutAThirdOfTheParticles) {
    const long long normal = ParticlesOverARound(false);
    const long long reduced = ParticlesOverARound(true);
    ASSERT_GT(normal, 1000);
    EXPECT_LT(reduced, normal / 2) << reduced << " of " << normal;
    EXPECT_GT(reduced, normal / 5) << reduced << " of " << normal << ": thinned, not gone";
    Accessibility::Apply();
}

}  // namespace
}  // namespace gr
