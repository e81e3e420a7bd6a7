/*
 * Builds an on/off row and keeps its knob in step with the toggle. AddSwitchRow assembles the
 * pieces and returns the Toggle, while a private component on the row polls isOn every frame. No
 * event links the two, so a state set from code moves the knob just as a press does.
 */
#include "ui/screens/UISwitchRow.h"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "ui/framework/UIBuild.h"

namespace gr::uibuild {
namespace {

class UISwitchKnob : public Component {
public:
    Ref<Toggle> toggle;
    Ref<RectTransform> knob;
    Ref<Image> track;
    // The track is 200 wide and the knob 84, so 50 leaves a margin of 8 at either end.
    float travel = 50.0f;  // the knob's offset from the track's middle, reference pixels
    float speed = 14.0f;   // share of the way per second

protected:
    // A full step puts the knob on its side at once, with no slide when the row first appears.
    void Start() override { Apply(1.0f); }
    void Update() override { Apply(std::min(1.0f, speed * Time::unscaledDeltaTime())); }

private:
    void Apply(float k) {
        const Toggle* t = toggle.Get();
        RectTransform* k_rect = knob.Get();
        if (t == nullptr || k_rect == nullptr) return;
        const float goal = t->isOn() ? 1.0f : 0.0f;
        // Closes a share k of the remaining gap: at 60 frames per second k is about 0.23, so
        // switching on takes side from 0 to 0.23 and the knob from -50 to about -27.
        side += (goal - side) * k;
        k_rect->SetAnchoredPosition({(side * 2.0f - 1.0f) * travel, 0.0f});
        if (Image* image = track.Get())
            image->color = glm::mix(glm::vec4(0.55f, 0.57f, 0.66f, 1.0f), Palette::Grass, side);
    }
    float side = 0.0f;
};

}  // namespace

Toggle* AddSwitchRow(Transform* parent, const std::string& name, float y, std::string_view key) {
    Image* row = AddImage(parent, name, Box({0.5f, 1.0f}, {0, y}, {760, kSwitchRowHeight}), Palette::Sky);
    auto* toggle = row->gameObject()->AddComponent<Toggle>();
    AddLocalizedText(row->transform(), "Label", Box({0.0f, 0.5f}, {40, 0}, {460, kSwitchRowHeight}), key, 60,
                     Palette::White, TextAnchor::MiddleLeft);
    Image* track =
        AddImage(row->transform(), "Track", Box({1.0f, 0.5f}, {-40, 0}, {200, 100}), Palette::Grass);
    track->raycastTarget = false;
    Image* knob = AddImage(track->transform(), "Knob", Box({0.5f, 0.5f}, {0, 0}, {84, 84}), Palette::White);
    knob->raycastTarget = false;
    auto* look = row->gameObject()->AddComponent<UISwitchKnob>();
    look->toggle = toggle;
    look->knob = RectTransform::Of(knob->gameObject());
    look->track = track;
    return toggle;
}

}  // namespace gr::uibuild
