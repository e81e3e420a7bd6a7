#pragma once

// UIMoveToTarget: a rect that flies to a target rect along two curves (x and y of the way, over 0..1 of the
// time), on game time: the flying coins. A move starts when the widget becomes active (autoStart) and on
// StartMove(); a start during a move is ignored. At the end onMoveDone, and with destroyOnEnd the object
// goes back to its pool.

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/RectTransform.h"
#include "ui/widgets/UICurve.h"

namespace gr {

class UIMoveToTarget : public Component {
public:
    Ref<RectTransform> rectTransform;  // own rect; found at creation when not set
    Ref<RectTransform> target;
    float initialDelay = 0.0f;
    float animDuration = 1.0f;
    AnimationCurve xCurve = AnimationCurve::Linear(0, 0, 1, 1);
    AnimationCurve yCurve = AnimationCurve::Linear(0, 0, 1, 1);
    bool autoStart = true;
    bool destroyOnEnd = false;
    Event<> onMoveDone;

    void StartMove();
    bool IsMoving() const { return moving; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Move();
    bool moving = false;
};

}  // namespace gr
