#pragma once

// The window's pointer as the joystick's one finger: the left mouse button, or the first finger on a touch
// screen, with the phases a phone reports once per frame. Fed the platform's input events before each frame;
// EndFrame after it.
//
//   frame n:   button pressed            -> Began (even if it was also dragged or let go in that frame)
//   frame n+1: dragged / held still       -> Moved / Stationary (against the position the last frame saw)
//   frame n+k: button let go              -> Ended at the release point; no touch from the next frame on
//   Cancel() (focus lost, gone to the background) or a cancelled touch -> Canceled, then no touch
//
// A press and release inside one frame is still a tap: Began in that frame, Ended in the next one. The
// right button, the other fingers and motion with no button down are not the finger.

#include "actors/globe/TouchInput.h"
#include "platform/os/InputQueue.h"

namespace gr {

class PointerFinger : public ITouchInput {
public:
    int TouchCount() const override { return down ? 1 : 0; }
    TouchPoint FirstTouch() const override { return {position, phase}; }
    float ScreenHeight() const override { return screenHeight; }

    // The framebuffer's height in pixels: event positions (top-left origin) are turned to the touch's
    // bottom-left origin with it, and the joystick's ratios are fractions of it.
    void SetScreenHeight(float height) { screenHeight = height; }

    void Feed(const InputEvent& event);
    void Cancel();
    // After the frame's tick: what the next frame starts from.
    void EndFrame();

    bool IsDown() const { return down; }

private:
    enum class Source { None, Mouse, Touch };

    void Press(Source from, int pointerId, glm::vec2 at);
    void Drag(glm::vec2 at);
    void Release(glm::vec2 at);
    bool Owns(const InputEvent& event) const;
    glm::vec2 ToTouch(const InputEvent& event) const { return {event.x, screenHeight - event.y}; }

    float screenHeight = 960.0f;
    bool down = false;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};
    glm::vec2 lastFramePosition{0.0f};  // where the previous frame saw it: Moved or Stationary
    bool releaseAfterBegan = false;     // let go in the frame it went down: Ended comes a frame later
    glm::vec2 releasePosition{0.0f};
    Source source = Source::None;
    int touchId = 0;
};

}  // namespace gr
