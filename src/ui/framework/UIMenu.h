#pragma once

// UIMenu: a game menu, which knows the application controller and has a set-up hook. UIAppView is the same
// for a view that is not a menu (the overlay's coin counter). See UIFramework.h.

#include "meta/app/AppController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "ui/framework/UIMenuBase.h"

namespace gr {

class UIMenu : public UIMenuBase {
public:
    Ref<AppController> appController;

    // Stores the controller, then OnSetup. The root controller calls it once per menu.
    void Setup(AppController* controller);
    // Where a screen subscribes to the application and match events; empty by default.
    virtual void OnSetup() {}
};

class UIAppView : public Component {
public:
    Ref<AppController> appController;

    void Setup(AppController* controller);
    virtual void OnSetup() {}
};

// The always-visible overlay: only the coin counter. Never hidden by the routing.
class UIHud : public Component {
public:
    Ref<UIAppView> uiCoins;
};

}  // namespace gr
