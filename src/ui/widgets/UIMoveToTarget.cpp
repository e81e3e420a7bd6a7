/*
 * One routine carries the whole move, and the moving flag keeps a second from starting beside it.
 * Both end positions are read once, after the delay, so a target that moves later is not followed.
 * Each frame turns the remaining time into a fraction for the curves.
 */
#include "ui/widgets/UIMoveToTarget.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "toolkit/pooling/PoolsManager.h"

namespace gr {

void UIMoveToTarget::Awake() {
    if (!rectTransform) rectTransform = RectTransform::Of(gameObject());
}

void UIMoveToTarget::OnEnable() {
    if (autoStart) StartMove();
}

// Deactivation stops the routine; the next activation may start again.
void UIMoveToTarget::OnDisable() {
    moving = false;
}

void UIMoveToTarget::StartMove() {
    if (moving || !isActiveAndEnabled()) return;
    moving = true;
    StartRoutine(Move());
}

Routine UIMoveToTarget::Move() {
    co_await Wait::EndOfFrame();
    co_await Wait::Seconds(initialDelay);
    RectTransform* own = rectTransform.Get();
    float d = animDuration;
    const glm::vec2 p0 = own ? own->anchoredPosition() : glm::vec2(0.0f);
    // Without a target the way is zero: the rect stays put, but the time still runs and onMoveDone
    // is raised.
    const glm::vec2 to = target ? glm::vec2(target->transform()->localPosition()) : p0;
    const glm::vec2 delta = to - p0;
    // An animDuration of 0 skips the loop, and with it the division by animDuration.
    while (d > 0.0f) {
        d -= Time::deltaTime();
        const float t = 1.0f - d / animDuration;
        if (RectTransform* rect = rectTransform.Get())
            rect->SetAnchoredPosition(
                {p0.x + xCurve.Evaluate(t) * delta.x, p0.y + yCurve.Evaluate(t) * delta.y});
        co_await Wait::EndOfFrame();
    }
    // Cleared before the event, so a handler can call StartMove again.
    moving = false;
    onMoveDone.Invoke();
    if (destroyOnEnd) PoolsManager::ReleaseObject(gameObject());
}

}  // namespace gr
