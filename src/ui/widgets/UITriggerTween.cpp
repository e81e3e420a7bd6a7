/*
 * Plays short shake, pop and flip tweens on the object when a bound animator trigger fires. Bind
 * ties trigger names to kinds, Play records the rest pose and starts the clock, and Update
 * advances it on unscaled time while Apply writes the pose. Rest restores position and scale when
 * a tween ends, is replaced or is cut off by deactivation.
 */
#include "ui/widgets/UITriggerTween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/RectTransform.h"
#include "toolkit/util/Accessibility.h"

namespace gr {

namespace {
constexpr float kPi = 3.14159265358979f;
}

// A sine under a linear fade to zero. With amplitude 10, 2 cycles and duration 1, t = 0.125 gives
// 10 x 1 x 0.875 = 8.75.
float UITriggerTween::ShakeOffset(float t, float duration, float amplitude, float cycles) {
    if (duration <= 0.0f || t <= 0.0f || t >= duration) return 0.0f;
    const float u = t / duration;
    return amplitude * std::sin(2.0f * kPi * cycles * u) * (1.0f - u);
}

// Half a sine wave: 1 at both ends and peak at half the duration, so the scale returns without a
// jump.
float UITriggerTween::PopFactor(float t, float duration, float peak) {
    if (duration <= 0.0f || t <= 0.0f || t >= duration) return 1.0f;
    return 1.0f + (peak - 1.0f) * std::sin(kPi * t / duration);
}

// Gives 0 at the start, where PopFactor gives 1: a flip opens from zero width to full.
float UITriggerTween::FlipFactor(float t, float duration) {
    if (duration <= 0.0f || t >= duration) return 1.0f;
    if (t <= 0.0f) return 0.0f;
    return std::sin(0.5f * kPi * t / duration);
}

void UITriggerTween::Awake() {
    restPosition = RectTransform::Of(gameObject())->anchoredPosition();
    restScale = transform()->localScale();
}

void UITriggerTween::Bind(Animator* anim, std::string trigger, Kind bound) {
    if (anim == nullptr) return;
    // Further triggers on the same animator only add bindings; one subscription serves them all.
    if (animator.Get() != anim) {
        animator = anim;
        triggerSubscription = anim->onTrigger.Subscribe([this](const std::string& name) {
            Animator* a = animator.Get();
            if (a == nullptr) return;
            // The first binding with this name whose trigger is consumed plays, and the search
            // ends there.
            for (const Binding& b : bindings)
                if (b.trigger == name && a->ConsumeTrigger(name)) {
                    Play(b.kind);
                    return;
                }
        });
    }
    bindings.push_back({std::move(trigger), bound});
}

void UITriggerTween::Play(Kind played) {
    switch (played) {
        case Kind::Shake:
            Play(played, shakeDuration);
            break;
        case Kind::Pop:
            Play(played, popDuration);
            break;
        case Kind::FlipIn:
            Play(played, flipDuration);
            break;
    }
}

void UITriggerTween::Play(Kind played, float seconds) {
    // With reduced motion the pose stays untouched, though a trigger that led here is already
    // consumed.
    if (Accessibility::ReduceMotion()) return;
    // The pose to come back to is the one before the first of back-to-back tweens.
    if (!playing) {
        restPosition = RectTransform::Of(gameObject())->anchoredPosition();
        restScale = transform()->localScale();
    } else {
        // Each kind writes only position or only scale, so a shake cut short by a pop would
        // otherwise leave its offset behind.
        Rest();
    }
    kind = played;
    duration = seconds;
    elapsed = 0.0f;
    playing = true;
    // Shows the starting pose at once; a flip would otherwise stay at full width until the next
    // Update.
    Apply();
}

void UITriggerTween::Update() {
    if (!playing) return;
    elapsed += Time::unscaledDeltaTime();
    if (elapsed >= duration) {
        playing = false;
        Rest();
        return;
    }
    Apply();
}

void UITriggerTween::OnDisable() {
    // With no tween running, Rest would overwrite any later move or scaling with an old pose.
    if (!playing) return;
    playing = false;
    Rest();
}

void UITriggerTween::Apply() {
    RectTransform* rect = RectTransform::Of(gameObject());
    switch (kind) {
        case Kind::Shake:
            rect->SetAnchoredPosition(
                restPosition + glm::vec2(ShakeOffset(elapsed, duration, shakeAmplitude, shakeCycles), 0.0f));
            break;
        case Kind::Pop:
            transform()->SetLocalScale(restScale * PopFactor(elapsed, duration, popScale));
            break;
        case Kind::FlipIn:
            transform()->SetLocalScale(
                {restScale.x * FlipFactor(elapsed, duration), restScale.y, restScale.z});
            break;
    }
}

void UITriggerTween::Rest() {
    RectTransform::Of(gameObject())->SetAnchoredPosition(restPosition);
    transform()->SetLocalScale(restScale);
}

}  // namespace gr
