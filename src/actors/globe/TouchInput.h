#pragma once

// Where the input router reads the finger from. The app feeds the platform's touches through an
// ITouchInput; the headless bot and the tests drive a TouchFeed like a finger.
//
//   auto feed = std::make_shared<TouchFeed>(1920.0f);
//   input->touches = feed;
//   feed->Begin({540, 960});  scene.Tick(dt);  feed->EndFrame();   // touch-down frame
//   feed->Move({600, 960});   scene.Tick(dt);  feed->EndFrame();   // dragged
//   feed->End();              scene.Tick(dt);  feed->EndFrame();   // lifted; no touch from the next frame

#include <glm/vec2.hpp>

namespace gr {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct TouchPoint {
    glm::vec2 position{0.0f};  // pixels, origin at the bottom-left, y up (a drag up is +y)
    TouchPhase phase = TouchPhase::Began;
};

class ITouchInput {
public:
    virtual ~ITouchInput() = default;
    virtual int TouchCount() const = 0;
    // The first touch; only called when TouchCount() > 0.
    virtual TouchPoint FirstTouch() const = 0;
    virtual float ScreenHeight() const = 0;  // pixels
};

// A single finger set by hand, one frame at a time.
class TouchFeed : public ITouchInput {
public:
    explicit TouchFeed(float screenHeight = 1920.0f) : height(screenHeight) {}

    int TouchCount() const override { return down ? 1 : 0; }
    TouchPoint FirstTouch() const override { return touch; }
    float ScreenHeight() const override { return height; }
    void SetScreenHeight(float screenHeight) { height = screenHeight; }

    void Begin(glm::vec2 position) { Set(position, TouchPhase::Began); }
    // Moved when the position changes, Stationary otherwise. Needs a finger down.
    void Move(glm::vec2 position) {
        if (down) Set(position, position == touch.position ? TouchPhase::Stationary : TouchPhase::Moved);
    }
    void End() {
        if (down) touch.phase = TouchPhase::Ended;
    }
    void Cancel() {
        if (down) touch.phase = TouchPhase::Canceled;
    }
    // After each frame: a finger that began or moved is now stationary, one that ended is gone.
    void EndFrame() {
        if (!down) return;
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled)
            down = false;
        else
            touch.phase = TouchPhase::Stationary;
    }
    bool IsDown() const { return down; }
    glm::vec2 Position() const { return touch.position; }

private:
    void Set(glm::vec2 position, TouchPhase phase) {
        touch = {position, phase};
        down = true;
    }

    TouchPoint touch;
    float height;
    bool down = false;
};

}  // namespace gr
