#pragma once

// The device back button (the escape key on a keyboard), as the menus read it. The app reports each release
// while it polls the platform's input, before the frame runs; the menus act in that frame only.
//
//   UIBackKey::Release();          // the app, on a key-up of Escape (or the bot, a test)
//   scene.Tick(dt);                // the menus' controller sees ReleasedThisFrame() and dispatches once

namespace gr {

class UIBackKey {
public:
    // A release reported now belongs to the next frame the scene runs.
    static void Release();
    // True during the frame that follows a Release.
    static bool ReleasedThisFrame();
    static void Reset();

private:
    static inline int releasedFrame = -1;
};

}  // namespace gr
