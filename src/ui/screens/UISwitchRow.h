#pragma once

// The settings' on/off rows: a wide pressable row with its label on the left and a track on the right
// whose knob slides to its side, the track taking the on colour, eased on unscaled time (the settings
// open over a paused game). Shared by the settings card and its accessibility panel.
//
//   Toggle* sound = uibuild::AddSwitchRow(card, "Sound", rowTop, TextKeys::settingsSound);

#include <string>
#include <string_view>

#include "platform/engine/Transform.h"
#include "platform/ui/Toggle.h"

namespace gr::uibuild {

// Height of a row, reference pixels; rows 760 wide, anchored at their parent's top middle.
inline constexpr float kSwitchRowHeight = 190.0f;
Toggle* AddSwitchRow(Transform* parent, const std::string& name, float y, std::string_view key);

}  // namespace gr::uibuild
