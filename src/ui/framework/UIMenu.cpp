/*
 * Stores the application controller before calling the hook, so that OnSetup overrides can already
 * use it.
 */
#include "ui/framework/UIMenu.h"

#include "meta/app/AppController.h"

namespace gr {

void UIMenu::Setup(AppController* controller) {
    appController = controller;
    OnSetup();
}

void UIAppView::Setup(AppController* controller) {
    appController = controller;
    OnSetup();
}

}  // namespace gr
