#pragma once

// Application notices, raised by the app layer from what the platform reports, for components that react
// to them (pause when the game goes to the background, re-read device settings on focus, clean up on quit,
// close the top menu on the back key).

#include "platform/engine/Event.h"

namespace gr {

struct ApplicationEvents {
    static inline Event<bool> onApplicationPause;  // true: gone to the background; false: back
    static inline Event<bool> onApplicationFocus;  // true: gained the player's focus; false: lost it
    static inline Event<> onApplicationQuit;
    // The back key (the device's back button, Esc on a desktop) was released this frame. A listener that
    // acts on it sets `used`; the ones after it see it set and leave the key alone. Unused, the app does what
    // a phone does at the top level: it leaves.
    static inline Event<bool&> onBackKey;

    // Raises onBackKey; true when a listener used the key.
    static bool BackKeyReleased() {
        bool used = false;
        onBackKey.Invoke(used);
        return used;
    }
};

}  // namespace gr
