/*
 * Update compares the two levels and either moves within the current one, steps up or steps down.
 * Smooth moves go through IncValueToTarget and jumps go straight to SetRawValue, which stores the
 * value and redraws whichever rects and image are set. SetTargetValue only records the goal, so
 * its effect appears from the next Update.
 */
#include "ui/widgets/UIIncrementableGauge.h"

#include <algorithm>

#include "platform/engine/Time.h"

namespace gr {

void UIIncrementableGauge::SetRawValue(float value) {
    // Keeps the value as given; only what is drawn is clamped to 0..1.
    CurrentValue = value;
    const float c = std::clamp(value, 0.0f, 1.0f);
    if (RectTransform* rect = gaugeRect.Get()) {
        glm::vec2 anchor = rect->anchorMax();
        if (x) anchor.x = c;
        if (y) anchor.y = c;
        rect->SetAnchorMax(anchor);
    }
    if (RectTransform* inverse = gaugeRectInverse.Get()) {
        glm::vec2 anchor = inverse->anchorMin();
        const RectTransform* rect = gaugeRect.Get();
        // On an axis that is switched off, the inverse rect takes gaugeRect's lower anchor, or
        // keeps its own when there is no gaugeRect.
        const glm::vec2 other = rect ? rect->anchorMin() : anchor;
        anchor.x = x ? c : other.x;
        anchor.y = y ? c : other.y;
        inverse->SetAnchorMin(anchor);
    }
    if (Image* image = gaugeImage.Get()) image->fillAmount = c * imageMaxFillRatio;
}

void UIIncrementableGauge::SetTargetValue(float value, int level) {
    if (value == targetValue && level == targetLevel) return;
    targetValue = std::clamp(value, 0.0f, 1.0f);
    targetLevel = level;
}

void UIIncrementableGauge::QuickResetToLevel(int level, float value) {
    targetValue = value;
    currentLevel = level;
    targetLevel = level;
    SetRawValue(value);
}

bool UIIncrementableGauge::IncValueToTarget(float target, float speed) {
    // A zero distance counts as rising, so a gauge already on its target is reported as reached
    // and stays there.
    const float sign = target - CurrentValue >= 0.0f ? 1.0f : -1.0f;
    float next = CurrentValue + sign * speed * Time::deltaTime();
    const bool reached = sign > 0.0f ? next >= target : next <= target;
    // Overshoot is cut off: from 0.9 at speed 1 with a 0.2 s frame, next is 1.1 and becomes the
    // target 1.
    if (reached) next = target;
    SetRawValue(next);
    return reached;
}

void UIIncrementableGauge::Update() {
    if (currentLevel == targetLevel) {
        IncValueToTarget(targetValue, CurrentValue < targetValue ? incSpeed : decSpeed);
    } else if (targetLevel > currentLevel) {
        if (!smoothLevelUp) {
            ++currentLevel;
            SetRawValue(targetValue);
        } else if (IncValueToTarget(1.0f, levelincSpeed)) {
            // The level changes only once the bar is full; targetValue is not approached until the
            // levels match.
            ++currentLevel;
            SetRawValue(0.0f);
        }
    } else {
        if (!smoothLevelDown) {
            --currentLevel;
            SetRawValue(targetValue);
        } else if (IncValueToTarget(0.0f, levelincSpeed)) {
            --currentLevel;
            SetRawValue(1.0f);
        }
    }
}

}  // namespace gr
