/*
 * Animates a menu by moving one progress value between 0 and 1 and deriving alpha, touch handling,
 * scale and position from it. Animator triggers choose the direction, Update advances the value,
 * and Apply writes the pose. Progress survives a change of direction, so a hide that interrupts a
 * show starts from the current pose. A finished hide deactivates the menu through DisableNow.
 */
#include "ui/framework/UIMenuTween.h"

#include <algorithm>

#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/framework/UIMenuBase.h"

namespace gr {

namespace {
// Ease out (cubic): quick start, soft landing.
float EaseOut(float t) {
    // At t = 0.5 the result is 1 - 0.125 = 0.875.
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
}
}  // namespace

void UIMenuTween::Awake() {
    if (!menu) menu = GetComponent<UIMenuBase>();
    animator = menu && menu->animator ? menu->animator.Get() : GetComponent<Animator>();
    group = GetComponent<CanvasGroup>();
    if (!group) group = gameObject()->AddComponent<CanvasGroup>();
    RectTransform* rect = RectTransform::Of(gameObject());
    // The rest pose must be read before Apply runs, since Apply writes scale or position relative
    // to it.
    restPosition = rect->anchoredPosition();
    restScale = transform()->localScale();
    if (Animator* anim = animator.Get())
        triggerSubscription = anim->onTrigger.Subscribe([this](const std::string& name) { OnTrigger(name); });
    Apply();
}

void UIMenuTween::OnEnable() {
    // A trigger set while the object was inactive under an inactive parent is played once it shows up.
    OnTrigger(std::string(UIMenuBase::kShowTrigger));
    // Hide is tried last, so it decides the direction if both triggers are pending.
    OnTrigger(std::string(UIMenuBase::kHideTrigger));
}

void UIMenuTween::OnTrigger(const std::string& name) {
    Animator* anim = animator.Get();
    if (!anim) return;
    if (name == UIMenuBase::kShowTrigger && anim->ConsumeTrigger(name)) {
        direction = +1;
    } else if (name == UIMenuBase::kHideTrigger && anim->ConsumeTrigger(name)) {
        direction = -1;
    }
    Apply();
}

void UIMenuTween::Update() {
    if (direction == 0) return;
    const float duration = direction > 0 ? showDuration : hideDuration;
    // A zero or negative duration completes in one frame; otherwise a 0.016 s frame of a 0.25 s
    // show adds 0.064.
    const float step = duration > 0.0f ? Time::unscaledDeltaTime() / duration : 1.0f;
    progress = std::clamp(progress + static_cast<float>(direction) * step, 0.0f, 1.0f);
    const bool done = direction > 0 ? progress >= 1.0f : progress <= 0.0f;
    // Recorded before direction is cleared, because the end of a hide could not be told from
    // direction afterwards.
    const bool hidden = direction < 0 && done;
    if (done) direction = 0;
    Apply();
    if (hidden)
        if (UIMenuBase* owner = menu.Get()) owner->DisableNow();
}

void UIMenuTween::Apply() {
    const float eased = EaseOut(progress);
    if (CanvasGroup* g = group.Get()) {
        g->alpha = eased;
        // A menu on its way out (or not yet shown) takes no touches: they reach what is under it.
        const bool live = direction > 0 || (direction == 0 && progress > 0.0f);
        g->interactable = live;
        g->blocksRaycasts = live;
    }
    RectTransform* rect = RectTransform::Of(gameObject());
    switch (style) {
        case Style::Fade:
            break;
        case Style::Pop: {
            // With popScale 0.85 and eased 0.875 the factor is 0.85 + 0.15 * 0.875 = 0.98125.
            const float s = popScale + (1.0f - popScale) * eased;
            transform()->SetLocalScale(restScale * s);
            break;
        }
        case Style::SlideUp:
        case Style::SlideDown: {
            const float height = rect->parentRect().size().y;
            const float sign = style == Style::SlideUp ? -1.0f : 1.0f;
            // The offset shrinks to zero: 0.08 of a 2000-unit parent starts 160 units away, and at
            // eased 0.875 20 units remain.
            rect->SetAnchoredPosition(restPosition +
                                      glm::vec2(0.0f, sign * slideDistance * height * (1.0f - eased)));
            break;
        }
    }
}

}  // namespace gr
