/*
 * Turns raw pointer and key input into callbacks on scene objects. Down and move take a copy of
 * the pointer's state, find the topmost hit, update hover, store the copy in the map and then send
 * press and drag callbacks; up and cancel finish the press through Release. A press remembers its
 * target and its drag target at the moment it goes down, and later events go to those objects, not
 * to whatever is under the pointer by then. The selection is shared by all pointers and decides
 * where keyboard input goes.
 */
#include "platform/ui/PointerInput.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace gr {

std::vector<RaycastResult> PointerInput::RaycastAll(glm::vec2 screenPoint) const {
    if (!scene()) return {};
    return gr::RaycastAll(*scene(), screenPoint);
}

GameObject* PointerInput::TopHit(glm::vec2 screenPoint) const {
    const std::vector<RaycastResult> hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

bool PointerInput::IsPointerOverUI(glm::vec2 screenPoint) const {
    return TopHit(screenPoint) != nullptr;
}

bool PointerInput::IsPointerOverUI(int pointerId) const {
    const PointerEventData* data = Pointer(pointerId);
    // Answers from the hit stored at the last event, without a new raycast, so objects that moved
    // since are not noticed.
    return data && data->hitObject;
}

const PointerEventData* PointerInput::Pointer(int pointerId) const {
    auto it = pointers.find(pointerId);
    return it == pointers.end() ? nullptr : &it->second;
}

// Compares the old and new chains of parents, so shared ancestors hear nothing: going from button
// A to button B in the same panel sends exit to A and enter to B, and the panel stays entered.
void PointerInput::UpdateHover(PointerEventData& data, GameObject* hit) {
    std::vector<Ref<GameObject>> chain;
    for (GameObject* go = hit; go; go = go->ParentObject()) chain.emplace_back(go);
    auto contains = [](const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    };
    const std::vector<Ref<GameObject>> previous = data.hovered;
    // Stored before any callback, so handlers already see the new chain in the data they are
    // given.
    data.hovered = chain;
    for (const Ref<GameObject>& old : previous)
        if (old && !contains(chain, old))
            ExecuteEvent<IPointerExitHandler>(old.Get(),
                                              [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    for (const Ref<GameObject>& now : chain)
        if (now && !contains(previous, now))
            ExecuteEvent<IPointerEnterHandler>(now.Get(),
                                               [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void PointerInput::SetSelected(GameObject* object) {
    // A select handler may select something else in turn; only the outermost change notifies.
    if (selecting || selected.Get() == object) return;
    selecting = true;
    Ref<GameObject> previous = selected;
    // Changed before the callbacks, so a handler that asks for selectedObject() gets the new one;
    // InputField uses this to tell whether it still holds the selection.
    selected = object;
    ExecuteEvent<IDeselectHandler>(previous.Get(), [](IDeselectHandler& h) { h.OnDeselect(); });
    ExecuteEvent<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
    selecting = false;
}

void PointerInput::PointerDown(int pointerId, glm::vec2 point) {
    // The cancel erases the entry, so the new press starts from blank state.
    if (auto it = pointers.find(pointerId); it != pointers.end() && it->second.pressed)
        PointerCancel(pointerId);

    // Work on a copy: handlers may feed this input again, and the map entry must not move under them.
    PointerEventData data = pointers.count(pointerId) ? pointers[pointerId] : PointerEventData{};
    data.pointerId = pointerId;
    // A hovering mouse has an earlier position to measure from; a new finger has none, so its
    // delta is zero.
    data.delta = pointers.count(pointerId) ? point - data.position : glm::vec2(0.0f);
    data.position = point;
    data.pressPosition = point;
    GameObject* hit = TopHit(point);
    data.hitObject = hit;
    UpdateHover(data, hit);

    // Runs before the press is sent, so a focused input field ends its edit before a pressed
    // button reacts. A hit with no select handler above it clears the selection.
    SetSelected(FindEventHandler<ISelectHandler>(hit));

    GameObject* press = FindEventHandler<IPointerDownHandler>(hit);
    data.pressed = true;
    data.eligibleForClick = true;
    data.dragging = false;
    data.rawPointerPress = hit;
    // Without a down handler the nearest click handler takes the press, since Release needs a
    // pointerPress to send a click.
    data.pointerPress = press ? press : FindEventHandler<IPointerClickHandler>(hit);
    data.pointerDrag = FindEventHandler<IDragHandler>(hit);
    // Stored before OnPointerDown, so a handler that looks up this pointer finds it pressed.
    pointers[pointerId] = data;
    if (press)
        ExecuteEvent<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void PointerInput::PointerMove(int pointerId, glm::vec2 point) {
    auto it = pointers.find(pointerId);
    if (it == pointers.end() && pointerId != kMousePointerId) return;  // a touch that is not down
    PointerEventData data = it != pointers.end() ? it->second : PointerEventData{};
    data.pointerId = pointerId;
    data.delta = it != pointers.end() ? point - data.position : glm::vec2(0.0f);
    data.position = point;
    GameObject* hit = TopHit(point);
    data.hitObject = hit;
    UpdateHover(data, hit);

    GameObject* drag = data.pointerDrag.Get();
    bool beginDrag = false, cancelPress = false;
    // Measured from the press point, not the last event, so slow movement adds up. With the
    // default of 10, going from (100, 100) to (106, 108) is a distance of 10 and starts the drag.
    if (data.pressed && drag && !data.dragging && glm::length(point - data.pressPosition) >= dragThreshold) {
        beginDrag = true;
        data.dragging = true;
        // An object that drags itself keeps its press and may still be clicked. If a button inside
        // a draggable area took the press, the area takes over and the button loses it.
        cancelPress = data.pointerPress.Get() != drag;
    }
    // Kept aside because pointerPress is cleared next, while the object is still owed its
    // OnPointerUp.
    Ref<GameObject> press = data.pointerPress;
    if (cancelPress) {
        data.pointerPress = nullptr;
        data.eligibleForClick = false;
    }
    pointers[pointerId] = data;
    // One move can send three callbacks in this order: begin drag, up to the cancelled press, then
    // the first drag.
    if (beginDrag) ExecuteEvent<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    if (cancelPress)
        ExecuteEvent<IPointerUpHandler>(press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (data.dragging)
        ExecuteEvent<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void PointerInput::Release(PointerEventData& data, GameObject* hit, bool click) {
    const Ref<GameObject> press = data.pointerPress;
    const Ref<GameObject> drag = data.dragging ? data.pointerDrag : Ref<GameObject>();
    // Decided before the fields below are reset. The object that took the press must also be the
    // nearest click handler at the release point, so a down handler on a child does not pass the
    // click on to its parent.
    const bool clicks =
        click && data.eligibleForClick && press && FindEventHandler<IPointerClickHandler>(hit) == press.Get();
    // Reset before the callbacks, so handlers are given a pointer that is no longer pressed or
    // dragging; the position and press position remain.
    data.pressed = false;
    data.dragging = false;
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.pointerDrag = nullptr;

    ExecuteEvent<IPointerUpHandler>(press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // The press is tested again because its up handler may have destroyed the object.
    if (clicks && press) onClick.Invoke(*press.Get());
    if (clicks)
        ExecuteEvent<IPointerClickHandler>(press.Get(),
                                           [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (drag) ExecuteEvent<IEndDragHandler>(drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
}

void PointerInput::PointerUp(int pointerId, glm::vec2 point) {
    auto it = pointers.find(pointerId);
    // The mouse may be released before it was ever seen, which then counts as a hover move; an
    // unknown touch, such as one already cancelled, is ignored.
    if (it == pointers.end()) {
        if (pointerId == kMousePointerId) PointerMove(pointerId, point);
        return;
    }
    PointerEventData data = it->second;
    data.delta = point - data.position;
    data.position = point;
    GameObject* hit = TopHit(point);
    data.hitObject = hit;
    // A touch leaves the map before its handlers run, so Pointer(id) is already null in them.
    if (!data.isMouse()) pointers.erase(it);
    if (data.pressed) Release(data, hit, true);
    if (data.isMouse()) {
        UpdateHover(data, hit);  // the mouse stays, hovering
        pointers[pointerId] = data;
    } else {
        data.hitObject = nullptr;
        UpdateHover(data, nullptr);  // a lifted finger is over nothing
    }
}

void PointerInput::PointerCancel(int pointerId) {
    auto it = pointers.find(pointerId);
    if (it == pointers.end()) return;
    PointerEventData data = it->second;
    pointers.erase(it);
    // Sends up, and end drag if one was running, but no click.
    if (data.pressed) Release(data, nullptr, false);
    data.hitObject = nullptr;
    UpdateHover(data, nullptr);
}

void PointerInput::TextEntered(std::string_view utf8) {
    // With nothing selected the object is null and ExecuteEvent does nothing, so the text is
    // dropped.
    ExecuteEvent<ITextInputHandler>(selected.Get(), [&](ITextInputHandler& h) { h.OnTextInput(utf8); });
}

void PointerInput::BackspacePressed() {
    ExecuteEvent<ITextInputHandler>(selected.Get(), [](ITextInputHandler& h) { h.OnBackspace(); });
}

void PointerInput::SubmitPressed() {
    ExecuteEvent<ITextInputHandler>(selected.Get(), [](ITextInputHandler& h) { h.OnSubmit(); });
}

void PointerInput::OnEnable() {
    current = this;
}

void PointerInput::OnDisable() {
    // The ids are copied first because PointerCancel erases from the map, which would invalidate
    // the loop's iterator.
    std::vector<int> ids;
    for (const auto& [id, data] : pointers) ids.push_back(id);
    for (int id : ids) PointerCancel(id);
    SetSelected(nullptr);
    // Another instance enabled later may have taken over, and must stay current.
    if (current == this) current = nullptr;
}

}  // namespace gr
