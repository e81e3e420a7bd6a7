/*
 * Subscribes to the toggle's changes, then applies its present state once, since the subscription
 * alone would leave the graphic as it was until the first change.
 */
#include "ui/widgets/UIToggleOffGraphic.h"

#include "platform/engine/GameObject.h"

namespace gr {

void UIToggleOffGraphic::Awake() {
    if (!toggle) toggle = GetComponent<Toggle>();
    Toggle* t = toggle.Get();
    if (!t) return;
    changes = t->onValueChanged.Subscribe([this](bool on) { Refresh(on); });
    Refresh(t->isOn());
}

void UIToggleOffGraphic::Refresh(bool on) {
    if (Graphic* g = offGraphic.Get()) g->gameObject()->SetActive(!on);
}

}  // namespace gr
