/*
 * Registers the menus below one object, keeps the order in which they were shown, and offers the
 * back key to them from the top down. Awake registers first and only then shows or hides, because
 * menus reach the stack through the controller pointer they are given. The stack changes when
 * menus call PushPopup and PopPopup from their own Show and Hide.
 */
#include "ui/framework/UIMenusController.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "toolkit/util/ApplicationEvents.h"

namespace gr {

void UIMenusController::Awake() {
    InitSubMenus();
    if (UIMenuBase* menu = defaultMenu.Get()) {
        menu->Show();
        HideAllExcept(menu);
    } else {
        HideAll();
    }
}

void UIMenusController::InitSubMenus() {
    // Clearing first lets the list be rebuilt without duplicates; menus added later stay unknown
    // until this runs again.
    AllSubMenus.clear();
    for (UIMenuBase* menu : GetComponentsInChildren<UIMenuBase>(true)) {
        AllSubMenus.emplace_back(menu);
        InitSubMenu(*menu);
    }
}

void UIMenusController::InitSubMenu(UIMenuBase& menu) {
    menu.SetMenuController(this);
}

void UIMenusController::HideAll() {
    HideAllExcept(nullptr);
}

void UIMenusController::HideAllExcept(const UIMenuBase* except) {
    // A copy: a hide may change what the screens hold.
    const std::vector<Ref<UIMenuBase>> menus = AllSubMenus;
    for (const Ref<UIMenuBase>& ref : menus)
        if (UIMenuBase* menu = ref.Get(); menu && menu != except) menu->Hide();
}

void UIMenusController::PushPopup(UIMenuBase* menu) {
    popupStack.emplace_back(menu);
}

void UIMenusController::PopPopup(const UIMenuBase* menu) {
    // Removes every entry of the menu wherever it sits, not just the top one.
    std::erase_if(popupStack, [menu](const Ref<UIMenuBase>& entry) { return entry.Get() == menu; });
}

bool UIMenusController::IsInStack(const UIMenuBase* menu) const {
    return std::any_of(popupStack.begin(), popupStack.end(),
                       [menu](const Ref<UIMenuBase>& entry) { return entry.Get() == menu; });
}

UIMenuBase* UIMenusController::TopMenu() const {
    for (auto it = popupStack.rbegin(); it != popupStack.rend(); ++it)
        if (UIMenuBase* menu = it->Get()) return menu;
    return nullptr;
}

bool UIMenusController::DispatchBack() {
    // A copy, so that menus hidden by the dispatch do not disturb the walk.
    const std::vector<Ref<UIMenuBase>> stack = popupStack;
    // A menu whose OnBack returns false passes the key down, so the one beneath it may close
    // instead.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (UIMenuBase* menu = it->Get(); menu && menu->OnBack()) return true;
    return false;
}

void UIMenusController::OnEnable() {
    // A key another tree of menus already used is left alone.
    backKey = ApplicationEvents::onBackKey.Subscribe([this](bool& used) {
        // The guard also keeps a true set by an earlier subscriber from being overwritten with
        // false.
        if (!used) used = DispatchBack();
    });
}

void UIMenusController::OnDisable() {
    backKey.Unsubscribe();
}

}  // namespace gr
