#pragma once

#include "platform/engine/Component.h"

namespace gr {

// The player's scene object. It carries no logic: the player's contestant is an Opponent with IsPlayer.
class Player : public Component {};

}  // namespace gr
