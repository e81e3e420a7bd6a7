#pragma once

// The player's pointer on the application, as the window reads it: every event goes to the UI's pointer
// dispatch (buttons, switches, the password field) and to the joystick's finger (PointerFinger). A touch that
// begins over a button or an input blocker reaches the finger too; the globe's router ignores it there
// (UIUtils::BlockGlobeInput). The window feeds it the platform's events; the headless bot feeds it its own
// taps and drags, so both press the same buttons the same way.
//
//   AppPointer pointer(finger);
//   for (const InputEvent& e : platform.Input()) pointer.Feed(e);   // before the frame
//   scene.Tick(dt);
//   pointer.EndFrame();
//
// Event positions are screen pixels from the top-left corner (as the platform reports them).

#include <memory>

#include "app/PointerFinger.h"
#include "platform/os/InputQueue.h"

namespace gr {

class AppPointer {
public:
    explicit AppPointer(std::shared_ptr<PointerFinger> finger) : finger(std::move(finger)) {}

    // A pointer event (mouse or touch) for the UI's dispatch and the joystick; others are ignored.
    void Feed(const InputEvent& event);
    // After the frame's tick.
    void EndFrame() { finger->EndFrame(); }

    PointerFinger& Finger() { return *finger; }
    const std::shared_ptr<PointerFinger>& SharedFinger() const { return finger; }

private:
    void FeedUi(const InputEvent& event);

    std::shared_ptr<PointerFinger> finger;
};

}  // namespace gr
