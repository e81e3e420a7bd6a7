#pragma once

// UIMenusController: the owner of a tree of menus, the ordered stack of the menus shown and the back-key
// dispatch. See UIFramework.h.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "ui/framework/UIMenuBase.h"

namespace gr {

class UIMenusController : public Component {
public:
    UIMenusController() = default;
    // The default menu is shown when the controller is created (Awake), every other menu hidden.
    explicit UIMenusController(UIMenuBase* defaultMenu) : defaultMenu(defaultMenu) {}

    Ref<UIMenuBase> defaultMenu;
    // Every menu below the controller, active or not, in tree order; filled at creation.
    std::vector<Ref<UIMenuBase>> AllSubMenus;
    // The menus in the order they were shown; the last one is on top.
    std::vector<Ref<UIMenuBase>> popupStack;

    void InitSubMenus();
    virtual void InitSubMenu(UIMenuBase& menu);
    void HideAll();
    void HideAllExcept(const UIMenuBase* except);
    void PushPopup(UIMenuBase* menu);
    void PopPopup(const UIMenuBase* menu);
    bool IsInStack(const UIMenuBase* menu) const;
    // The top of the stack, or null.
    UIMenuBase* TopMenu() const;

    // The back key: OnBack on the stacked menus from the top down, until one consumes it; true when one
    // did. Called on every release the app reports (ApplicationEvents::onBackKey) while enabled.
    bool DispatchBack();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscription backKey;
};

}  // namespace gr
