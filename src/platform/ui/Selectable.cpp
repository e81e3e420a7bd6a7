/*
 * Keeps two flags, pointer inside and pointer down, and works out the selection state from them on
 * demand, so no stored state can go stale when interactability changes. The four pointer handlers
 * update the flags and then call ApplyTint, which writes the state's colour to the target graphic.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace gr {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::EffectOn(gameObject()).interactable;
}

SelectionState Selectable::currentSelectionState() const {
    // Tested first, so Disabled wins over a held or hovering pointer.
    if (!IsInteractable()) return SelectionState::Disabled;
    // A press dragged off the object shows Normal, and shows Pressed again if the pointer returns
    // before release.
    if (pointerDown && pointerInside) return SelectionState::Pressed;
    if (pointerInside && !pointerDown) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pointerDown = true;
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // Clears the flag without asking IsInteractable: if interaction went off during the press, the
    // flag would otherwise stay set and show as Pressed later.
    pointerDown = false;
    ApplyTint();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    pointerInside = true;
    ApplyTint();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    pointerInside = false;
    ApplyTint();
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

// `interactable` and the groups above change without telling anyone: catch up once a frame.
void Selectable::LateUpdate() {
    ApplyTint();
}

void Selectable::OnDisable() {
    pointerDown = false;
    pointerInside = false;
    if (Graphic* graphic = targetGraphic.Get()) graphic->tint = colors.normalColor;
}

void Selectable::ApplyTint() {
    Graphic* graphic = targetGraphic.Get();
    if (!graphic) return;
    switch (currentSelectionState()) {
        case SelectionState::Normal:
            graphic->tint = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            graphic->tint = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            graphic->tint = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            graphic->tint = colors.disabledColor;
            break;
    }
}

}  // namespace gr
