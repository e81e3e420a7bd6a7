#pragma once

// Pointer callbacks for UI components, sent by PointerInput. A component implements the interfaces it
// wants; a pointer event goes to the nearest object, from the one hit upwards through its parents, that has
// an enabled component implementing it, and to every such component on that object.
//
//   class Knob : public Component, public IPointerDownHandler, public IDragHandler { ... };
//
// Press and click: down goes to the nearest down handler (or, if none, the press is taken by the nearest
// click handler); up goes to the object that took the press, wherever the pointer is then; click is sent
// only when the pointer goes up over the same object that took the press. Enter and exit follow the object
// under the pointer and each of its parents. A drag starts once the pointer has moved dragThreshold pixels
// from where it went down; from then on the press is cancelled (up, no click) unless the drag handler is
// the object that took the press.

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace gr {

inline constexpr int kMousePointerId = -1;  // touches use their own ids, 0 and up

struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};       // screen pixels, lower-left origin
    glm::vec2 delta{0.0f};          // since the previous event of this pointer
    glm::vec2 pressPosition{0.0f};  // where it went down
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    Ref<GameObject> hitObject;             // topmost UI object under the pointer, at the last event
    Ref<GameObject> pointerPress;          // the object that took the press
    Ref<GameObject> rawPointerPress;       // the object hit when it went down
    Ref<GameObject> pointerDrag;           // the object that receives the drag
    std::vector<Ref<GameObject>> hovered;  // hitObject and its parents, as entered

    bool isMouse() const { return pointerId == kMousePointerId; }
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};
// Selection: a press selects the nearest select handler under it (or nothing); the previous selection is
// told first. Keyboard text goes to the selected object's text input handlers.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(std::string_view utf8) = 0;
    virtual void OnBackspace() = 0;
    virtual void OnSubmit() = 0;
};

// The nearest object, from `object` up through its parents, with an enabled H; null when none.
template <class H>
GameObject* FindEventHandler(GameObject* object) {
    for (GameObject* go = object; go; go = go->ParentObject())
        for (Component* c : go->AllComponents())
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c)) return go;
    return nullptr;
}

// Calls `call(handler)` on every enabled H of the object; true when there was one. Components destroyed or
// disabled by an earlier handler of the same event are skipped.
template <class H, class F>
bool ExecuteEvent(GameObject* object, F&& call) {
    if (!object) return false;
    std::vector<Ref<Component>> handlers;
    for (Component* c : object->AllComponents())
        if (dynamic_cast<H*>(c)) handlers.emplace_back(c);
    bool any = false;
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        call(*dynamic_cast<H*>(c));
        any = true;
    }
    return any;
}

}  // namespace gr
