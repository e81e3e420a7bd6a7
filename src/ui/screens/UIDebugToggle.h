#pragma once

// UIDebugToggle: keeps the debug overlay behind a hidden tap sequence and a password. The toggle area is
// invisible while locked (still tappable): tryOpenTapCount taps, each at most maxTryOpenDt seconds of real
// time after the previous one, show the password panel; the right password unlocks the locked content.
// Once unlocked a single tap shows or hides everything. Holding holdUnlockButton shows the panels too.
//
//   auto* toggle = go->AddComponent<UIDebugToggle>();
//   toggle->debugToggle = group;  toggle->toggleButton = tapArea;        // the hidden tap area
//   toggle->nonLockedPanel = ...; toggle->lockedPanel = ...; toggle->passwordPanel = ...;
//   toggle->passInput = field;  toggle->passSubmitButton = ok;
//   // Awake (or Bind() when the pieces come later): locked, everything hidden, buttons wired.
//
// The expected password is the installed game's setting (DebugPassword, read at Awake unless given):
// without one, no text unlocks.

#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "toolkit/debug/DebugPassword.h"

namespace gr {

class UIHoldButton;

class UIDebugToggle : public Component {
public:
    Ref<CanvasGroup> debugToggle;  // the toggle area; its opacity shows or hides it
    Ref<Button> toggleButton;
    Ref<GameObject> nonLockedPanel;
    Ref<GameObject> lockedPanel;
    Ref<GameObject> passwordPanel;
    int tryOpenTapCount = 4;
    float maxTryOpenDt = 0.25f;  // seconds, unscaled
    bool passwordLocked = true;
    std::optional<DebugPassword> password;  // none: the locked content stays locked
    bool loadPassword = true;               // Awake reads the stored setting when no password was given
    Ref<UIHoldButton> holdUnlockButton;
    Ref<InputField> passInput;
    Ref<Button> passSubmitButton;
    bool forceUnlockHideToggle = false;

    float lastTryOpenTime = -1000.0f;
    int tryOpenCount = 0;
    bool isVisible = false;

    // Locks, hides everything and subscribes to the buttons (again, when they changed).
    void Bind();
    void ToggleClicked();
    void SubmitPassword();
    void SetEnabled(bool enabled);

    bool IsLocked() const { return passwordLocked; }

protected:
    void Awake() override;

private:
    std::vector<Subscription> subscriptions;
};

}  // namespace gr
