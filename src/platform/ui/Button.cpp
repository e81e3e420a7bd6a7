/*
 * Passes pointer clicks on to onClick while the button is interactable.
 */
#include "platform/ui/Button.h"

namespace gr {

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace gr
