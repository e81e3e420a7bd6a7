#pragma once

// Selectable: the part buttons, toggles and input fields share: whether the pointer may use it, and its
// state (normal, highlighted under a mouse, pressed, disabled), shown by tinting its target graphic.
//
// It is interactable when `interactable` is set, it is enabled on an active object, and no CanvasGroup
// above it turns interaction off. A non-interactable selectable still catches the pointer (touches on it do
// not reach what is behind); it just does nothing with them.

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerEvents.h"

namespace gr {

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

struct ColorBlock {
    glm::vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool interactable = true;
    // Tinted by the state; the first Graphic on the same object when not set at Awake.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointerInside; }
    bool isPointerDown() const { return pointerDown; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

protected:
    // Puts the state's colour on the target graphic.
    void ApplyTint();

private:
    bool pointerInside = false;
    bool pointerDown = false;
};

}  // namespace gr
