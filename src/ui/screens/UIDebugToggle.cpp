/*
 * Decides when the debug panels may be seen, moving from hidden taps to the password and then to
 * the unlocked content. Visibility changes go through SetEnabled, which works out panels and
 * opacity from its argument and passwordLocked, so that flag has to be set before the call.
 */
#include "ui/screens/UIDebugToggle.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "ui/widgets/UIHoldButton.h"

namespace gr {

void UIDebugToggle::Awake() {
    if (!password && loadPassword) {
        std::string why;
        password = DebugPassword::Load(&why);
        if (!why.empty()) Log::Warning(why);
    }
    Bind();
}

void UIDebugToggle::Bind() {
    // Dropping the old subscriptions first keeps a repeated Bind from handling one tap twice.
    subscriptions.clear();
    passwordLocked = true;
    tryOpenCount = 0;
    SetEnabled(false);
    if (Button* button = toggleButton.Get())
        subscriptions.push_back(button->onClick.Subscribe([this] { ToggleClicked(); }));
    if (Button* submit = passSubmitButton.Get())
        subscriptions.push_back(submit->onClick.Subscribe([this] { SubmitPassword(); }));
    if (UIHoldButton* hold = holdUnlockButton.Get())
        subscriptions.push_back(hold->onHold.Subscribe([this] { SetEnabled(true); }));
}

void UIDebugToggle::SetEnabled(bool enabled) {
    if (GameObject* go = lockedPanel.Get()) go->SetActive(enabled && !passwordLocked);
    if (GameObject* go = passwordPanel.Get()) go->SetActive(enabled && passwordLocked);
    if (GameObject* go = nonLockedPanel.Get()) go->SetActive(enabled);
    // Once unlocked, the toggle area stays visible with the panels closed, unless
    // forceUnlockHideToggle is set.
    if (CanvasGroup* group = debugToggle.Get())
        group->alpha = (enabled || (!passwordLocked && !forceUnlockHideToggle)) ? 1.0f : 0.0f;
    isVisible = enabled;
}

void UIDebugToggle::ToggleClicked() {
    if (isVisible) {
        SetEnabled(false);
        return;
    }
    if (!passwordLocked) {
        SetEnabled(true);
        return;
    }
    const float now = Time::unscaledTime();
    // A late tap counts as the first of a new run, not as zero. The initial -1000 makes the very
    // first tap start one too.
    if (now - lastTryOpenTime > maxTryOpenDt)
        tryOpenCount = 1;
    else
        ++tryOpenCount;
    lastTryOpenTime = now;
    if (tryOpenCount >= tryOpenTapCount) SetEnabled(true);
}

void UIDebugToggle::SubmitPassword() {
    InputField* field = passInput.Get();
    if (field == nullptr || !password) return;
    if (!password->Matches(field->text())) return;
    passwordLocked = false;
    field->SetTextWithoutNotify("");  // the typed password does not stay on screen
    SetEnabled(true);
}

}  // namespace gr
