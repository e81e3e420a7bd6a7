// The widgets the screens are made of: counting, filling, ordinals, which touches the UI keeps from the
// globe, holding, flying, pinning labels over the scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "actors/globe/InputController.h"
#include "actors/globe/TouchInput.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/Toggle.h"
#include "toolkit/fsm/IInputsListener.h"
#include "toolkit/localization/LocalesLoader.h"
#include "toolkit/localization/LocalizationManager.h"
#include "ui/framework/UIBuild.h"
#include "ui/widgets/UIAlignToWorld.h"
#include "ui/widgets/UIBestScorePanel.h"
#include "ui/widgets/UIHoldButton.h"
#include "ui/widgets/UIIncrementableCounter.h"
#include "ui/widgets/UIIncrementableGauge.h"
#include "ui/widgets/UIInputBlocker.h"
#include "ui/widgets/UIMoveToTarget.h"
#include "ui/widgets/UIToggleOffGraphic.h"
#include "ui/widgets/UITriggerTween.h"
#include "ui/widgets/UIUtil.h"
#include "ui/widgets/UIUtils.h"

namespace gr {
namespace {

using namespace uibuild;

class WidgetsTest : public ::testing::Test {
protected:
    WidgetsTest() {
        Canvas::SetScreenSize({1080.0f, 1920.0f});
        canvas = CreateCanvas(scene, "UI");
    }
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) scene.Tick(dt);
    }
    // A counter writing into a label, as the screens make one.
    UIIncrementableCounter* Counter(float delay, float incDuration) {
        Text* label = AddText(canvas->transform(), "Count", Box({0.5f, 0.5f}, {0, 0}, {400, 100}), "");
        auto* wrapper = label->gameObject()->AddComponent<TextWrapper>();
        auto* counter = label->gameObject()->AddComponent<UIIncrementableCounter>();
        counter->text = wrapper;
        counter->delay = delay;
        counter->incDuration = incDuration;
        return counter;
    }
    static std::string Shown(const UIIncrementableCounter* c) { return c->text->GetText(); }

    Scene scene;
    Canvas* canvas = nullptr;
};

TEST_F(WidgetsTest, ACounterWaitsItsDelayThenCountsLinearlyOnUnscaledTime) {
    UIIncrementableCounter* counter = Counter(0.2f, 0.5f);
    counter->Init(0);
    Time::SetTimeScale(0.0f);  // counters run during a pause
    counter->SetTargetValue(100);
    struct Sample {
        int frames;  // of 0.05 s each, since the change
        std::int64_t shown;
    };
    // 0 until 0.2 s, 50 at 0.45 s, 100 from 0.7 s; in between the truncated straight line.
    const std::vector<Sample> samples = {{1, 0}, {4, 0}, {5, 10}, {9, 50}, {13, 90}, {14, 100}, {20, 100}};
    int done = 0;
    for (const Sample& s : samples) {
        Frames(s.frames - done, 0.05f);
        done = s.frames;
        EXPECT_EQ(counter->currentValue, s.shown) << "at " << s.frames * 0.05f << " s";
        EXPECT_EQ(Shown(counter), std::to_string(s.shown));
    }
    // Counting down truncates towards zero too: from 100 to -7, a quarter of the way is 73.25 -> 73.
    counter->delay = 0.0f;
    counter->incDuration = 1.0f;
    counter->SetTargetValue(-7);
    Frames(5, 0.05f);
    EXPECT_EQ(counter->currentValue, 73);
    counter->Init(0);
    counter->SetTargetValue(-10);
    Frames(5, 0.05f);  // -2.5: towards zero, not down
    EXPECT_EQ(counter->currentValue, -2);
    Time::SetTimeScale(1.0f);
}

TEST_F(WidgetsTest, SettingTheSameTargetAgainRestartsNeitherTheCountNorTheTrigger) {
    UIIncrementableCounter* counter = Counter(0.0f, 1.0f);
    Animator* anim = counter->gameObject()->AddComponent<Animator>();
    anim->AddParameter("Increment", AnimatorParameterType::Trigger);
    anim->AddParameter("Decrement", AnimatorParameterType::Trigger);
    counter->animator = anim;
    counter->Init(0);
    counter->SetTargetValue(100);
    EXPECT_TRUE(anim->ConsumeTrigger("Increment"));
    Frames(10, 0.05f);  // half-way
    const std::int64_t half = counter->currentValue;
    counter->SetTargetValue(100);
    EXPECT_FALSE(anim->GetTrigger("Increment"));
    Frames(1, 0.05f);
    EXPECT_GT(counter->currentValue, half);  // still on its first count, not back at the start
    counter->SetTargetValue(20);
    EXPECT_TRUE(anim->GetTrigger("Decrement"));
    EXPECT_FALSE(anim->GetTrigger("Increment"));
    EXPECT_EQ(counter->lastTargetChangeValue, counter->currentValue);
}

TEST_F(WidgetsTest, ACounterWritesThroughItsFormatPlainOrLocalized) {
    auto locale = std::make_shared<LocaleDef>();
    locale->language = SystemLanguage::English;
    locale->keys.Set("COINS", "{0} coins");
    auto list = std::make_shared<LocalesList>();
    list->locales.push_back(locale);
    scene.CreateObject("L10n")
        ->AddComponent<LocalizationManager>(list, false)
        ->SetLanguage(SystemLanguage::English);
    UIIncrementableCounter* counter = Counter(0.0f, 0.1f);
    struct Case {
        const char* format;
        bool localized;
        const char* expected;
        bool error;
    };
    const std::vector<Case> cases = {
        {"", false, "42", false},
        {"{0}", false, "42", false},
        {"x{0}", false, "x42", false},
        {"COINS", true, "42 coins", false},
        {"{0}/{1}", false, "{0}/{1}", true},  // needs two numbers: the text's own error, said in the log
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        LogCapture log;
        counter->strFormat = c.format;
        counter->localized = c.localized;
        counter->Init(42);
        EXPECT_EQ(Shown(counter), c.expected);
        EXPECT_EQ(log.Count(LogLevel::Error), c.error ? 1 : 0);
    }
}

// The fill as the image shows it, with its level.
struct GaugeSample {
    int level;
    float fill;
};

TEST_F(WidgetsTest, AGaugeFillsThroughLevelsSmoothlyOrAtOnce) {
    Image* fill = AddImage(canvas->transform(), "Fill", Full(), Palette::Sun);
    auto* gauge = fill->gameObject()->AddComponent<UIIncrementableGauge>();
    gauge->gaugeImage = fill;
    gauge->smoothLevelUp = true;
    gauge->levelincSpeed = 2.0f;
    gauge->incSpeed = 2.0f;
    gauge->SetTargetValue(0.5f, 2);
    // 0.1 s frames at 2 per second: fills to 1, restarts at level 1, fills again, level 2, then to 0.5.
    std::vector<GaugeSample> seen;
    for (int i = 0; i < 16; ++i) {
        scene.Tick(0.1f);
        seen.push_back({gauge->currentLevel, fill->fillAmount});
    }
    const std::vector<GaugeSample> expected = {
        {0, 0.2f}, {0, 0.4f}, {0, 0.6f}, {0, 0.8f}, {1, 0.0f}, {1, 0.2f}, {1, 0.4f}, {1, 0.6f},
        {1, 0.8f}, {2, 0.0f}, {2, 0.2f}, {2, 0.4f}, {2, 0.5f}, {2, 0.5f}, {2, 0.5f}, {2, 0.5f},
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].level, expected[i].level) << "frame " << i;
        EXPECT_NEAR(seen[i].fill, expected[i].fill, 1e-4f) << "frame " << i;
    }

    // Down without smoothing: one level per frame, straight to the target value.
    gauge->SetTargetValue(0.25f, 0);
    scene.Tick(0.1f);
    EXPECT_EQ(gauge->currentLevel, 1);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.25f);
    scene.Tick(0.1f);
    EXPECT_EQ(gauge->currentLevel, 0);
    EXPECT_FLOAT_EQ(gauge->CurrentValue, 0.25f);

    // Falls at decSpeed, on game time: a paused game holds it.
    gauge->decSpeed = 0.5f;
    gauge->SetTargetValue(0.0f, 0);
    scene.Tick(0.1f);
    EXPECT_NEAR(gauge->CurrentValue, 0.2f, 1e-5f);
    Time::SetTimeScale(0.0f);
    scene.Tick(0.1f);
    EXPECT_NEAR(gauge->CurrentValue, 0.2f, 1e-5f);
    Time::SetTimeScale(1.0f);

    gauge->QuickResetToLevel(0, 1.0f);
    EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);  // full at once
    EXPECT_EQ(gauge->targetValue, 1.0f);
}

TEST_F(WidgetsTest, AGaugeMovesItsRectAnchorsOnTheChosenAxes) {
    RectTransform* bar =
        AddRect(canvas->transform(), "Bar", {{0.0f, 0.2f}, {1.0f, 0.6f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    RectTransform* rest =
        AddRect(canvas->transform(), "Rest", {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Image* image = AddImage(canvas->transform(), "Radial", Full(), Palette::Sky);
    auto* gauge = bar->gameObject()->AddComponent<UIIncrementableGauge>();
    gauge->gaugeRect = bar;
    gauge->gaugeRectInverse = rest;
    gauge->gaugeImage = image;
    gauge->imageMaxFillRatio = 0.8f;
    gauge->SetRawValue(1.4f);  // shown clamped, kept as it is
    EXPECT_EQ(bar->anchorMax(), glm::vec2(1.0f, 0.6f));
    gauge->SetRawValue(0.3f);
    EXPECT_FLOAT_EQ(gauge->CurrentValue, 0.3f);
    EXPECT_EQ(bar->anchorMax(), glm::vec2(0.3f, 0.6f));   // x follows, y keeps its value
    EXPECT_EQ(rest->anchorMin(), glm::vec2(0.3f, 0.2f));  // the rest starts where the bar ends, at its y
    EXPECT_FLOAT_EQ(image->fillAmount, 0.3f * 0.8f);
}

TEST_F(WidgetsTest, OrdinalsReadWellInTheShippedEnglish) {
    LocalesListResult shipped = LocalesLoader::Load(LocaleFiles::FromResources());
    ASSERT_TRUE(shipped) << shipped.error();
    auto* l10n = scene.CreateObject("L10n")->AddComponent<LocalizationManager>(shipped.value(), false);
    l10n->SetLanguage(SystemLanguage::English);
    EXPECT_EQ(UIUtil::AddOrdinal(1), "1st");
    EXPECT_EQ(UIUtil::AddOrdinal(12), "12th");
    EXPECT_EQ(UIUtil::AddOrdinal(22), "22nd");
    EXPECT_EQ(UIUtil::AddOrdinal(103), "103rd");
}

// Counts what the globe's touch router tells its listener.
class GlobeListener : public IInputsListener {
public:
    int downs = 0, moves = 0;
    void InputDown() override { ++downs; }
    void InputMove(glm::vec3, float) override { ++moves; }
    void InputUp() override {}
    void InputCancel() override {}
};

TEST_F(WidgetsTest, ATouchThatBeginsOverAButtonOrABlockerNeverTurnsTheGlobe) {
    Button* button =
        AddButton(canvas->transform(), "Validate", Box({0.5f, 0.0f}, {0, 100}, {400, 200}), "OK");
    Image* panel =
        AddImage(canvas->transform(), "Panel", Box({0.5f, 1.0f}, {0, -200}, {1080, 300}), Palette::Shade);
    panel->gameObject()->AddComponent<UIInputBlocker>();
    auto* area = AddRect(canvas->transform(), "HitArea", Box({0.0f, 0.5f}, {150, 0}, {200, 200}));
    area->gameObject()->AddComponent<UITouchable>();
    area->gameObject()->AddComponent<UIInputBlocker>();
    auto* strip = AddRect(canvas->transform(), "Strip", Box({0.5f, 0.0f}, {0, 500}, {1080, 80}));
    strip->gameObject()->AddComponent<UINonDrawingGraphic>();
    strip->gameObject()->AddComponent<UIInputBlocker>();
    // A picture that is hit but neither a button nor a blocker leaves the globe alone.
    AddImage(canvas->transform(), "Picture", Box({1.0f, 0.5f}, {-150, 0}, {200, 200}), Palette::Coral);

    auto feed = std::make_shared<TouchFeed>(1920.0f);
    GlobeListener listener;
    auto* input = scene.CreateObject("Input")->AddComponent<InputController>();
    input->touches = feed;
    input->listenerProvider = [&listener] { return &listener; };
    UIUtils::BlockGlobeInput(*input);

    struct Case {
        const char* where;
        glm::vec2 point;
        bool blocked;
    };
    const std::vector<Case> cases = {
        {"the button", {540, 200}, true},         {"the label on the button", {540, 190}, true},
        {"the blocker panel", {540, 1700}, true}, {"the invisible blocker", {150, 960}, true},
        {"the undrawn strip", {100, 540}, true},  {"a plain picture", {930, 960}, false},
        {"the open globe", {540, 960}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(UIUtils::IsInputBlocked(scene, c.point), c.blocked);
        listener = {};
        feed->Begin(c.point);
        scene.Tick(1.0f / 60.0f);
        feed->EndFrame();
        feed->Move(c.point + glm::vec2(0, 150));  // a drag that leaves the element
        scene.Tick(1.0f / 60.0f);
        feed->EndFrame();
        feed->End();
        scene.Tick(1.0f / 60.0f);
        feed->EndFrame();
        EXPECT_EQ(listener.downs, c.blocked ? 0 : 1);
        EXPECT_EQ(listener.moves, c.blocked ? 0 : 1);
    }
    // An inactive button blocks nothing.
    button->gameObject()->SetActive(false);
    EXPECT_FALSE(UIUtils::IsInputBlocked(scene, {540, 200}));
}

TEST_F(WidgetsTest, HoldingFiresOnceOnlyAfterMoreThanTheHoldDuration) {
    Image* image =
        AddImage(canvas->transform(), "Hold", Box({0.5f, 0.5f}, {0, 0}, {300, 300}), Palette::Grape);
    auto* hold = image->gameObject()->AddComponent<UIHoldButton>();
    hold->holdDuration = 0.5f;
    auto* pointer = scene.CreateObject("Pointer")->AddComponent<PointerInput>();
    int holds = 0;
    auto s = hold->onHold.Subscribe([&] { ++holds; });
    const glm::vec2 centre{540, 960};

    scene.Tick(0.25f);
    pointer->PointerDown(0, centre);
    Frames(2, 0.25f);  // exactly the hold duration
    EXPECT_EQ(holds, 0);
    Frames(1, 0.25f);
    EXPECT_EQ(holds, 1);
    Frames(8, 0.25f);  // still held: no second one
    EXPECT_EQ(holds, 1);
    pointer->PointerUp(0, centre);
    pointer->PointerDown(0, centre);
    Frames(1, 0.25f);
    pointer->PointerUp(0, centre);  // released early
    Frames(8, 0.25f);
    EXPECT_EQ(holds, 1);
    EXPECT_EQ(hold->holdTime, -1.0f);
}

TEST_F(WidgetsTest, AFlyingRectStartedTwiceInOneFrameFliesOnceAlongItsCurves) {
    RectTransform* target =
        AddRect(canvas->transform(), "Counter", Box({0.5f, 0.5f}, {400, 800}, {100, 100}));
    RectTransform* coin = AddRect(canvas->transform(), "Coin", Box({0.5f, 0.5f}, {0, 0}, {80, 80}));
    coin->gameObject()->SetActive(false);
    auto* move = coin->gameObject()->AddComponent<UIMoveToTarget>();
    move->target = target;
    move->animDuration = 0.4f;
    move->yCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    int done = 0;
    auto s = move->onMoveDone.Subscribe([&] { ++done; });
    coin->gameObject()->SetActive(true);  // autoStart
    move->StartMove();                    // the same frame: ignored
    // Frame 1 waits for its end; the delay (0) waits one more; then 0.4 s of 0.1 s frames.
    std::vector<glm::vec2> path;
    for (int i = 0; i < 8; ++i) {
        scene.Tick(0.1f);
        path.push_back(coin->anchoredPosition());
    }
    EXPECT_EQ(done, 1);
    EXPECT_EQ(path.back(), glm::vec2(400.0f, 800.0f));
    // x runs on the straight line, y on the eased one: each point pairs x's share of the way with the eased
    // y.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    int between = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        EXPECT_GE(path[i].x, path[i - 1].x);
        const float t = path[i].x / 400.0f;
        EXPECT_NEAR(path[i].y, 800.0f * ease.Evaluate(t), 0.05f) << "step " << i;
        if (t > 0.0f && t < 1.0f) ++between;
    }
    EXPECT_GE(between, 2);  // it flew, it did not jump
    coin->gameObject()->SetActive(false);
    coin->gameObject()->SetActive(true);  // a new activation flies again
    for (int i = 0; i < 8; ++i) scene.Tick(0.1f);
    EXPECT_EQ(done, 2);
}

TEST_F(WidgetsTest, LabelsFollowTheirWorldPointAndStayPutWhenItIsBehindTheCamera) {
    GameObject* camObject = scene.CreateObject("Camera");
    camObject->SetTag(Camera::kMainCameraTag);
    Camera* camera = camObject->AddComponent<Camera>();
    camera->fieldOfView = 90.0f;
    camera->aspect = 1080.0f / 1920.0f;
    RectTransform* label = AddRect(canvas->transform(), "Name", Box({0.5f, 0.5f}, {0, 0}, {200, 80}));
    // Straight ahead: the centre of the screen. Up by the half-height at depth 10 (tan 45° = 1): the top.
    UIUtils::AlignToWorldPosition({0, 0, 10}, label);
    EXPECT_NEAR(label->ScreenRect().min().x + 100, 540.0f, 0.5f);
    EXPECT_NEAR(label->ScreenRect().min().y + 40, 960.0f, 0.5f);
    UIUtils::AlignToWorldPosition({0, 5, 10}, label);
    EXPECT_NEAR(label->ScreenRect().min().y + 40, 960.0f + 480.0f, 0.5f);
    const glm::vec2 before = label->anchoredPosition();
    UIUtils::AlignToWorldPosition({0, 5, -10}, label);  // behind
    EXPECT_EQ(label->anchoredPosition(), before);

    // Inside a moved parent the label still lands over the point.
    RectTransform* group = AddRect(canvas->transform(), "Group", Box({0.5f, 0.5f}, {-300, 200}, {400, 400}));
    RectTransform* inner = AddRect(group->transform(), "Inner", Box({0.5f, 0.5f}, {0, 0}, {100, 100}));
    auto* follow = inner->gameObject()->AddComponent<UIAlignToWorldTarget>();
    GameObject* marker = scene.CreateObject("Marker");
    marker->transform()->SetPosition({0, 0, 10});
    follow->target = marker->transform();
    follow->keepAligned = true;
    scene.Tick(1.0f / 60.0f);
    EXPECT_NEAR(inner->ScreenRect().min().x + 50, 540.0f, 0.5f);
    EXPECT_NEAR(inner->ScreenRect().min().y + 50, 960.0f, 0.5f);
    marker->transform()->SetPosition({0, -5, 10});
    scene.Tick(1.0f / 60.0f);
    EXPECT_NEAR(inner->ScreenRect().min().y + 50, 960.0f - 480.0f, 0.5f);

    // The best-score marker stands at its world position and shows the score at once.
    GameObject* best = scene.CreateObject("Best");
    Text* scoreLabel = AddText(canvas->transform(), "Score", Box({0.5f, 0.5f}, {0, 0}, {200, 80}), "");
    auto* counter = scoreLabel->gameObject()->AddComponent<UIIncrementableCounter>();
    counter->text = scoreLabel->gameObject()->AddComponent<TextWrapper>();
    auto* panel = best->AddComponent<UIBestScorePanel>();
    panel->scoreCounter = counter;
    panel->Setup({1, 2, 3}, 4200);
    EXPECT_EQ(best->transform()->position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(counter->text->GetText(), "4200");
    EXPECT_EQ(counter->targetValue, 4200);
}

TEST_F(WidgetsTest, TheOffPictureShowsExactlyWhileTheSwitchIsOff) {
    Image* box =
        AddImage(canvas->transform(), "Sound", Box({0.5f, 0.5f}, {0, 0}, {160, 160}), Palette::Grass);
    Toggle* toggle = box->gameObject()->AddComponent<Toggle>();
    Image* off = AddImage(box->transform(), "Off", Full(), Palette::Coral);
    box->gameObject()->AddComponent<UIToggleOffGraphic>(off);
    EXPECT_EQ(off->gameObject()->activeSelf(), !toggle->isOn());
    toggle->SetIsOn(!toggle->isOn());
    EXPECT_EQ(off->gameObject()->activeSelf(), !toggle->isOn());
    toggle->SetIsOn(!toggle->isOn());
    EXPECT_EQ(off->gameObject()->activeSelf(), !toggle->isOn());
}

// The short tweens' poses: each starts and ends at rest, with its effect in between.
TEST_F(WidgetsTest, TriggerTweensStartAndEndAtRestWithTheirEffectBetween) {
    using T = UITriggerTween;
    const struct {
        float t;
        float shake, pop, flip;
    } cases[] = {
        {-0.1f, 0.0f, 1.0f, 0.0f},    {0.0f, 0.0f, 1.0f, 0.0f}, {0.03f, 26.3918f, 1.04668f, 0.11754f},
        {0.2f, 0.0f, 1.2f, 0.70711f},  // half way: the shake crosses the rest pose, the pop peaks
        {0.4f, 0.0f, 1.0f, 1.0f},     {0.9f, 0.0f, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(T::ShakeOffset(c.t, 0.4f, 30.0f, 4.0f), c.shake, 1e-3f) << "t " << c.t;
        EXPECT_NEAR(T::PopFactor(c.t, 0.4f, 1.2f), c.pop, 1e-4f) << "t " << c.t;
        EXPECT_NEAR(T::FlipFactor(c.t, 0.4f), c.flip, 1e-4f) << "t " << c.t;
    }
    // The shake dies out: never past the amplitude, and smaller in its second half.
    float firstHalf = 0.0f, secondHalf = 0.0f;
    for (float t = 0.0f; t < 0.4f; t += 0.001f) {
        const float a = std::abs(T::ShakeOffset(t, 0.4f, 30.0f, 4.0f));
        EXPECT_LE(a, 30.0f);
        (t < 0.2f ? firstHalf : secondHalf) = std::max(t < 0.2f ? firstHalf : secondHalf, a);
    }
    EXPECT_GT(firstHalf, 20.0f);
    EXPECT_LT(secondHalf, firstHalf * 0.6f);
}

// A bound trigger plays its tween on unscaled time and the rect comes back exactly where it was, also when
// a second trigger lands in the middle of the first.
TEST_F(WidgetsTest, ABoundTriggerShakesTheRectAndPutsItBack) {
    RectTransform* rect = AddRect(canvas->transform(), "Button", Box({0.5f, 0.5f}, {120, -40}, {300, 190}));
    auto* anim = rect->gameObject()->AddComponent<Animator>();
    anim->AddParameter("TooExpensive", AnimatorParameterType::Trigger);
    auto* tween = rect->gameObject()->AddComponent<UITriggerTween>();
    tween->Bind(anim, "TooExpensive", UITriggerTween::Kind::Shake);
    Time::SetTimeScale(0.0f);  // a paused game: the menus still move
    anim->SetTrigger("TooExpensive");
    EXPECT_FALSE(anim->GetTrigger("TooExpensive")) << "the tween takes the trigger";
    Frames(5, 1.0f / 60.0f);
    EXPECT_TRUE(tween->IsPlaying());
    EXPECT_GT(std::abs(rect->anchoredPosition().x - 120.0f), 5.0f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, -40.0f);
    anim->SetTrigger("TooExpensive");  // again, mid-shake
    Frames(60, 1.0f / 60.0f);
    EXPECT_FALSE(tween->IsPlaying());
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 120.0f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, -40.0f);

    tween->Play(UITriggerTween::Kind::Pop);
    Frames(6, 1.0f / 60.0f);
    EXPECT_GT(rect->transform()->localScale().x, 1.05f);
    rect->gameObject()->SetActive(false);  // switched off mid-pop: at rest when it comes back
    rect->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(rect->transform()->localScale().x, 1.0f);
    Time::SetTimeScale(1.0f);
}

}  // namespace
}  // namespace gr
