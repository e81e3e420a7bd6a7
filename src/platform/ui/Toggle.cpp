/*
 * Flips a switch and keeps its mark and its group in step. Clicks and both setters end in
 * Toggle::Set, which stores the value, updates the mark, has the group turn the others off and
 * then fires the event. The group calls back into Set with byGroup to get past its own rule.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>

#include "platform/ui/Graphic.h"

namespace gr {

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool notify, bool byGroup) {
    if (value == on) return;
    ToggleGroup* g = toggleGroup.Get();
    // A disabled or inactive group imposes nothing: its toggles then switch independently.
    const bool grouped = g && g->isActiveAndEnabled();
    if (grouped && !value && !byGroup && !g->allowSwitchOff)
        return;  // the chosen one of a group stays chosen
    on = value;
    ApplyGraphic();
    // Runs after `on` is stored and before this toggle's own event: with A on, choosing B fires
    // A's false first, then B's true.
    if (grouped && value) g->NotifyToggleOn(*this, notify);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* group) {
    // Leaves the old group first, so the toggle is not listed in two; a null group just leaves.
    if (ToggleGroup* old = toggleGroup.Get()) old->Unregister(*this);
    toggleGroup = group;
    if (!group) return;
    group->Register(*this);
    // Joining while on makes this the group's choice.
    if (on && group->isActiveAndEnabled()) group->NotifyToggleOn(*this, false);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!on);
}

void Toggle::Awake() {
    Selectable::Awake();
    ApplyGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = toggleGroup.Get()) g->Unregister(*this);
}

void Toggle::ApplyGraphic() {
    if (Graphic* mark = graphic.Get()) mark->SetEnabled(on);
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> result;
    for (const Ref<Toggle>& ref : members)
        if (Toggle* t = ref.Get(); t && t->isOn()) result.push_back(t);
    return result;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    // Iterates over a copy, because Set can run listeners that change the membership and would
    // invalidate the loop's iterators.
    for (const Ref<Toggle>& ref : std::vector<Ref<Toggle>>(members))
        if (Toggle* t = ref.Get()) t->Set(false, notify, true);
}

void ToggleGroup::Register(Toggle& toggle) {
    if (std::find(members.begin(), members.end(), &toggle) == members.end()) members.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    // Also drops references that have become empty.
    std::erase_if(members, [&](const Ref<Toggle>& ref) { return ref.Get() == &toggle || !ref; });
}

void ToggleGroup::NotifyToggleOn(Toggle& chosen, bool notify) {
    for (const Ref<Toggle>& ref : std::vector<Ref<Toggle>>(members))
        if (Toggle* t = ref.Get(); t && t != &chosen) t->Set(false, notify, true);
}

}  // namespace gr
