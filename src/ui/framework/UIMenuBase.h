#pragma once

// UIMenuBase: one full-screen view or popup that shows and hides itself through its animator's "Show" and
// "Hide" triggers and answers the back key. See UIFramework.h for how menus, their controller and the
// routing fit together.

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace gr {

class UIMenusController;

// Raised with the menu's object name.
using UIMenuEvent = Event<const std::string&>;
// Raised with (menu name, interaction id).
using UIMenuInteractionEvent = Event<const std::string&, const std::string&>;

class UIMenuBase : public Component {
public:
    static constexpr std::string_view kShowTrigger = "Show";
    static constexpr std::string_view kHideTrigger = "Hide";

    Ref<Animator> animator;          // optional: no animator shows and hides at once
    Ref<GameObject> toEnableOnShow;  // optional: activated on every show, never deactivated here
    bool hideOnBack = false;
    UIMenuEvent onShow;
    UIMenuEvent onHide;
    UIMenuInteractionEvent onInteraction;
    Ref<UIMenusController> menuController;  // set when the controller registers its menus

    // Activates the menu, plays "Show", raises onShow and pushes it on the controller's stack.
    virtual void Show();
    // Raises onHide, takes it off the stack, and plays "Hide" (which ends in DisableNow) or, without a
    // "Hide" parameter, deactivates the object at once.
    virtual void Hide();
    // True when the back key was consumed. Default: hide when hideOnBack.
    virtual bool OnBack();

    // Deactivates the menu's object at once: the end of the hide animation.
    void DisableNow();
    // Clears a trigger, when the animator has a parameter of that name.
    void ResetTrigger(std::string_view id);
    // The name hash of the animator's parameter called `name`; nothing without an animator, when the
    // animator's object is not active by itself, or when no parameter has that exact name.
    std::optional<int> GetAnimParameter(std::string_view name) const;
    void OnInteraction(const std::string& interactionId);
    void SetMenuController(UIMenusController* controller);

    // Showing or shown: active and in its controller's stack (a hiding menu is active but not shown).
    bool IsShown() const;

protected:
    // Sets the trigger of that identifier (a GetAnimParameter answer).
    void SetTrigger(int parameterId);
};

}  // namespace gr
