#pragma once

// PointerInput: turns pointer events (fingers, the mouse) at screen points into the UI's callbacks
// (PointerEvents.h) and answers "is this point over the UI?", so the game can ignore touches that land on
// buttons. One per scene, on any object; PointerInput::Current() is the last one enabled.
//
//   input->PointerDown(touchId, ScreenPointFromTopLeft({x, y}, screenHeight));
//   input->PointerMove(touchId, p);  input->PointerUp(touchId, p);  // or PointerCancel(touchId)
//   if (!input->IsPointerOverUI(touchId)) globe.StartDrag(p);
//
// Points are screen pixels, lower-left origin (Canvas.h). Touches use ids 0 and up and exist from down to
// up; the mouse is kMousePointerId and also moves without a press (hover). A down on a pointer that is
// already down (its up was lost) cancels the old press first. Keyboard text goes to the selected object.

#include <map>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Raycast.h"

namespace gr {

class PointerInput : public Component {
public:
    float dragThreshold = 10.0f;  // pixels from the press before a drag starts
    // A press ended in a click on the object that took it, told before that object's click handlers run
    // (so a listener sees the button as the finger found it). Whoever's finger it was: a player's or the
    // headless bot's.
    Event<GameObject&> onClick;

    static PointerInput* Current() { return current; }

    void PointerDown(int pointerId, glm::vec2 screenPoint);
    void PointerMove(int pointerId, glm::vec2 screenPoint);
    void PointerUp(int pointerId, glm::vec2 screenPoint);
    // The pointer is gone without a release (the OS took the touch): no click.
    void PointerCancel(int pointerId);

    void TextEntered(std::string_view utf8);
    void BackspacePressed();
    void SubmitPressed();

    std::vector<RaycastResult> RaycastAll(glm::vec2 screenPoint) const;
    // Whether a UI graphic is hit at the point.
    bool IsPointerOverUI(glm::vec2 screenPoint) const;
    // Whether the pointer, where it last was, is over a UI graphic (false for a touch that is up).
    bool IsPointerOverUI(int pointerId) const;
    // The pointer's state, or null when unknown (a touch that is up).
    const PointerEventData* Pointer(int pointerId) const;

    GameObject* selectedObject() const { return selected.Get(); }
    // Deselects the previous object, then selects this one (null: nothing).
    void SetSelected(GameObject* object);

    void OnEnable() override;
    void OnDisable() override;

private:
    GameObject* TopHit(glm::vec2 screenPoint) const;
    void UpdateHover(PointerEventData& data, GameObject* hit);
    void Release(PointerEventData& data, GameObject* hit, bool click);

    static inline PointerInput* current = nullptr;
    std::map<int, PointerEventData> pointers;
    Ref<GameObject> selected;
    bool selecting = false;
};

}  // namespace gr
