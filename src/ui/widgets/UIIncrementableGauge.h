#pragma once

// UIIncrementableGauge: a bar that moves towards its target value (0..1) at a set speed, on game time, and
// can pass through levels: aimed at a higher level it fills up, starts again from empty one level up, and so
// on (or jumps, without smoothLevelUp); one level per frame at most. What shows the value: the upper-right
// anchor of gaugeRect, the lower-left anchor of gaugeRectInverse (on the axes x / y), the fill of gaugeImage.
//
//   gauge->gaugeImage = fill;  gauge->smoothLevelUp = true;
//   gauge->SetTargetValue(0.5f, 2);      // fills, level 1, fills, level 2, then up to half
//   gauge->QuickResetToLevel(0);         // empty at level 0 at once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace gr {

class UIIncrementableGauge : public Component {
public:
    float incSpeed = 1.0f;  // per second, rising
    float decSpeed = 1.0f;  // per second, falling
    float levelincSpeed = 1.0f;
    Ref<RectTransform> gaugeRect;
    Ref<RectTransform> gaugeRectInverse;
    Ref<Image> gaugeImage;
    float imageMaxFillRatio = 1.0f;
    bool x = true;
    bool y = false;
    bool smoothLevelUp = false;
    bool smoothLevelDown = false;
    int currentLevel = 0;
    int targetLevel = 0;
    float CurrentValue = 0.0f;
    float targetValue = 0.0f;

    void SetTargetValue(float value, int level);
    void QuickResetToLevel(int level, float value = 0.0f);
    void SetRawValue(float value);
    // Moves CurrentValue towards target by speed × frame time, stopping on it; true once there.
    bool IncValueToTarget(float target, float speed);

protected:
    void Awake() override { SetRawValue(0.0f); }
    void Update() override;
};

}  // namespace gr
