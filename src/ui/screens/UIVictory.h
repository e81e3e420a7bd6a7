#pragma once

// UIVictory: the end of a won match. The place (a crown for the first), the score counting up, the level
// just won, the coin multiplier (a cursor sweeping over x2 / x3 / x5 that a tap stops, paid by a rewarded
// video) and Continue, which credits the base coins. The rules behind the buttons are VictoryScreen's.
//
//   UIVictory* victory = UIVictory::Build(canvasRoot);
//   victory->levelRewards = popup;  victory->uiRanking = ranking;

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "ui/framework/UIMenu.h"
#include "ui/widgets/UICurve.h"
#include "ui/widgets/UIIncrementableCounter.h"

namespace gr {

class UILevelRewardsPopup;
class UIRanking;
class UIReview;

// The sweeping cursor and the multiplier under it.
class UIGaugeMultiply : public Component {
public:
    Ref<Transform> cursor;
    AnimationCurve valueMultiplyWithTime;
    glm::vec3 moveDelta{0.0f};
    AnimationCurve moveCurve = AnimationCurve::Linear(0, 0, 1, 1);
    float moveDuration = 1.0f;          // half-period of the sweep; <= 0: no sweep
    float moveRotationDuration = 0.0f;  // half-period of the swing; <= 0: no swing
    glm::vec3 rotationDelta{0.0f};      // degrees
    bool Started = false;
    float MultiplierValue = 1.0f;
    glm::vec3 p1{0.0f};
    glm::vec3 P2{0.0f};
    glm::quat r1{1, 0, 0, 0};
    glm::quat R2{1, 0, 0, 0};
    float startTime = 0.0f;
    float startTimeRotation = 0.0f;
    glm::quat resetRot{1, 0, 0, 0};

    // Rises from 0 to length and falls back to 0, with period 2 x length.
    static float PingPong(float x, float length);
    void Setup();
    void StartGauge() { Started = true; }
    void StopGauge() { Started = false; }
    // One fixed step's work at game time `now`.
    void Step(float now);

protected:
    void Awake() override;
    void OnDisable() override { Started = false; }
    void FixedUpdate() override;
};

class UIValueForGaugeMultiply : public Component {
public:
    Event<UIValueForGaugeMultiply*> OnStop;
    float delayStayMultiply = 0.4f;
    Ref<UIGaugeMultiply> gaugeMultiply;
    Ref<UIIncrementableCounter> multiplier;
    Ref<UIIncrementableCounter> counter;
    Ref<Button> button;
    std::int64_t initialValue = 0;

    // The coins the multiplier under the cursor makes of the initial value.
    static std::int64_t MultipliedCoins(std::int64_t initialValue, float multiplierValue);
    std::int64_t CurrentCoins() const;
    int CurrentMultiplier() const;
    void Setup(std::int64_t initial);
    void StartGauge();
    void ButtonTapped();

protected:
    void Update() override;

private:
    Subscription click;
    bool clickBound = false;
};

class UIVictory : public UIMenu {
public:
    Ref<Text> rank;
    Ref<Text> matchCode;  // the code a friend types to play the same match
    Ref<GameObject> winObj;
    Ref<UIIncrementableCounter> levelCounter;
    Ref<UIIncrementableCounter> score;
    Ref<GameObject> continueCoins;
    Ref<GameObject> continueNoCoins;
    Ref<UIRanking> uiRanking;
    Ref<UIValueForGaugeMultiply> currencyMultiplierGaugeButton;
    float collectDuration = 0.4f;
    Ref<UILevelRewardsPopup> levelRewards;
    Ref<Button> continueButton;
    Ref<Button> continueNoCoinsButton;
    std::int64_t creditedByMultiplier = 0;  // coins the last watched multiplier video credited
    Ref<CanvasGroup> content;               // the whole screen but its menu's own group (the show tween's)
    Ref<Button> reviewButton;
    Ref<UIReview> review;

    static UIVictory* Build(Transform* parent);
    void OnSetup() override;
    void Show() override;
    void Continue();
    void Quit();
    // The match's rounds over the globe, this screen hidden until the review's Back.
    void OpenReview();

private:
    void OnMultiplierStopped(UIValueForGaugeMultiply* gauge);
    std::vector<Subscription> subscriptions;
    bool leaving = false;
};

}  // namespace gr
