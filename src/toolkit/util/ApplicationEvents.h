#pragma once

// Application notices, raised by the app layer from what the platform reports, for components that react
// to them (pause when the game goes to the background, re-read device settings on focus, clean up on quit).

#include "platform/engine/Event.h"

namespace gr {

struct ApplicationEvents {
    static inline Event<bool> onApplicationPause;  // true: gone to the background; false: back
    static inline Event<bool> onApplicationFocus;  // true: gained the player's focus; false: lost it
    static inline Event<> onApplicationQuit;
};

}  // namespace gr
