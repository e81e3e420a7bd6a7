/*
 * Shows and hides one menu by driving animator triggers, raising events and keeping its
 * controller's stack in step. Show pushes the menu, and Hide removes it before any hide animation
 * runs, so a closing menu is still active but no longer counts as shown. Without a usable "Hide"
 * parameter the object is deactivated at once.
 */
#include "ui/framework/UIMenuBase.h"

#include "platform/engine/GameObject.h"
#include "ui/framework/UIMenusController.h"

namespace gr {

std::optional<int> UIMenuBase::GetAnimParameter(std::string_view name) const {
    const Animator* anim = animator.Get();
    // activeSelf ignores the parents, so a trigger can still be set while a parent is inactive.
    if (!anim || !anim->gameObject()->activeSelf()) return std::nullopt;
    for (const AnimatorParameter& p : anim->parameters())
        if (p.name == name) return p.nameHash;
    return std::nullopt;
}

void UIMenuBase::SetTrigger(int parameterId) {
    Animator* anim = animator.Get();
    if (!anim) return;
    if (const AnimatorParameter* p = anim->FindParameter(parameterId)) anim->SetTrigger(p->name);
}

void UIMenuBase::ResetTrigger(std::string_view id) {
    if (!GetAnimParameter(id)) return;
    animator->ResetTrigger(id);
}

void UIMenuBase::Show() {
    // Activation comes first: GetAnimParameter finds nothing while the animator's object is
    // inactive, and "Show" would not be set.
    gameObject()->SetActive(true);
    if (GameObject* extra = toEnableOnShow.Get()) extra->SetActive(true);
    ResetTrigger(kHideTrigger);
    if (std::optional<int> show = GetAnimParameter(kShowTrigger)) SetTrigger(*show);
    onShow.Invoke(gameObject()->name());
    // Each call adds an entry, so showing twice stacks the menu twice; one Hide removes both.
    if (UIMenusController* controller = menuController.Get()) controller->PushPopup(this);
}

void UIMenuBase::Hide() {
    // Raised even if the menu was already hidden.
    onHide.Invoke(gameObject()->name());
    if (UIMenusController* controller = menuController.Get()) controller->PopPopup(this);
    ResetTrigger(kShowTrigger);
    if (std::optional<int> hide = GetAnimParameter(kHideTrigger))
        SetTrigger(*hide);  // the hide animation ends with DisableNow
    else
        gameObject()->SetActive(false);
}

bool UIMenuBase::OnBack() {
    if (!hideOnBack) return false;
    Hide();
    return true;
}

void UIMenuBase::DisableNow() {
    gameObject()->SetActive(false);
}

void UIMenuBase::OnInteraction(const std::string& interactionId) {
    onInteraction.Invoke(gameObject()->name(), interactionId);
}

void UIMenuBase::SetMenuController(UIMenusController* controller) {
    menuController = controller;
}

bool UIMenuBase::IsShown() const {
    const UIMenusController* controller = menuController.Get();
    return gameObject()->activeSelf() && controller && controller->IsInStack(this);
}

}  // namespace gr
