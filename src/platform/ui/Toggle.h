#pragma once

// Toggle: an on/off switch flipped by a click. `graphic` (the check mark) is enabled exactly while on.
// In a ToggleGroup at most one toggle is on: turning one on turns the others off, and the one that is on
// cannot be turned off unless the group allows it.
//
//   toggle->onValueChanged += [](bool on) { settings.SetSound(on); };
//   toggle->SetIsOnWithoutNotify(saved.sound);        // show the saved state without echoing it back

#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Selectable.h"

namespace gr {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return on; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    ToggleGroup* group() const { return toggleGroup.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEventData& data) override;
    void Awake() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    // byGroup: the group itself switches it off, which a group's rule never refuses.
    void Set(bool value, bool notify, bool byGroup = false);
    void ApplyGraphic();

    bool on = true;
    Ref<ToggleGroup> toggleGroup;
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;  // the ones that are on
    void SetAllTogglesOff(bool notify = true);   // even without allowSwitchOff
    const std::vector<Ref<Toggle>>& toggles() const { return members; }

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    // `chosen` is on: every other member goes off.
    void NotifyToggleOn(Toggle& chosen, bool notify);

    std::vector<Ref<Toggle>> members;
};

}  // namespace gr
