/*
 * Checks how mouse and touch events become the single touch the game reads. A test feeds a frame's
 * events, reads the count and the touch, then calls EndFrame; that order matters, as phases such
 * as Began last for one frame. The screen height must be set first, because events count y from
 * the top and the touch counts it from the bottom. The first press owns the finger until it is
 * released or cancelled, and other buttons and fingers are ignored meanwhile.
 */
#include "app/PointerFinger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gr {
namespace {

// One frame's events, then what the game reads in that frame: no touch (count 0), or its phase and place.
struct Step {
    std::vector<InputEvent> events;
    // With a count of 0 the two fields below are not compared, so such steps leave them out.
    int count;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 at{0.0f};
};

// Button 0 is the one that acts as the finger; the table passes 1 for the right button.
InputEvent Mouse(InputEventType type, float x, float y, int button = 0) {
    InputEvent e;
    e.type = type;
    e.button = button;
    e.x = x;
    e.y = y;
    return e;
}
InputEvent Down(float x, float y, int button = 0) {
    return Mouse(InputEventType::MouseDown, x, y, button);
}
InputEvent Up(float x, float y, int button = 0) {
    return Mouse(InputEventType::MouseUp, x, y, button);
}
InputEvent Move(float x, float y) {
    return Mouse(InputEventType::MouseMove, x, y);
}
// The id ties later moves and the lift to the finger that began, so a row can mix two fingers in
// one frame.
InputEvent Touch(InputEventType type, int id, float x, float y) {
    InputEvent e;
    e.type = type;
    e.pointerId = id;
    e.x = x;
    e.y = y;
    return e;
}

constexpr float kHeight = 960.0f;
// Event positions have their origin at the top-left; the touch's at the bottom-left.
glm::vec2 Flip(float x, float y) {
    // Mirrors y in the table's 960 high screen: an event at y 200 is expected at 960 - 200 = 760.
    return {x, kHeight - y};
}

struct Case {
    std::string name;
    std::vector<Step> frames;
};

TEST(PointerFinger, ReportsOnePhasePerFrame) {
    using P = TouchPhase;
    const InputEventType kTBegin = InputEventType::TouchBegin, kTMove = InputEventType::TouchMove,
                         kTEnd = InputEventType::TouchEnd, kTCancel = InputEventType::TouchCancel;
    // Each row is a story told frame by frame. The phase compares where the frame ends with where
    // the last one did, so a move away and back is Stationary. A press and release in one frame
    // are spread over two: Began at the press point, then Ended at the release point (101, 201),
    // with the move to (300, 300) fed in between having no effect. A drag in the first frame
    // differs, as Began then reports the latest place.
    const std::vector<Case> cases = {
        {"press, drag, hold, release",
         {{{Down(100, 200)}, 1, P::Began, Flip(100, 200)},
          {{Move(110, 200), Move(130, 180)}, 1, P::Moved, Flip(130, 180)},
          {{}, 1, P::Stationary, Flip(130, 180)},
          {{Up(140, 170)}, 1, P::Ended, Flip(140, 170)},
          {{}, 0}}},
        {"dragged in the frame it went down: still Began, where it got to",
         {{{Down(100, 200), Move(150, 200)}, 1, P::Began, Flip(150, 200)},
          {{}, 1, P::Stationary, Flip(150, 200)}}},
        {"moved away and back within one frame: Stationary",
         {{{Down(100, 200)}, 1, P::Began, Flip(100, 200)},
          {{Move(120, 200), Move(100, 200)}, 1, P::Stationary, Flip(100, 200)}}},
        {"a tap inside one frame: Began, then Ended in the next",
         {{{Down(100, 200), Up(101, 201)}, 1, P::Began, Flip(100, 200)},
          {{Move(300, 300)}, 1, P::Ended, Flip(101, 201)},
          {{}, 0}}},
        {"the right button and bare motion are not the finger",
         {{{Down(100, 200, 1), Move(120, 200)}, 0}, {{Up(120, 200, 1)}, 0}}},
        {"the right button let go during a drag does not end it",
         {{{Down(100, 200)}, 1, P::Began, Flip(100, 200)},
          {{Down(100, 200, 1), Up(100, 200, 1), Move(105, 200)}, 1, P::Moved, Flip(105, 200)}}},
        {"a second press while down is ignored",
         {{{Down(100, 200)}, 1, P::Began, Flip(100, 200)},
          {{Touch(kTBegin, 7, 500, 500)}, 1, P::Stationary, Flip(100, 200)}}},
        {"the first finger; another finger's moves and lift do nothing",
         {{{Touch(kTBegin, 3, 10, 20), Touch(kTBegin, 4, 50, 60)}, 1, P::Began, Flip(10, 20)},
          {{Touch(kTMove, 4, 70, 80), Touch(kTEnd, 4, 70, 80)}, 1, P::Stationary, Flip(10, 20)},
          {{Touch(kTMove, 3, 12, 20)}, 1, P::Moved, Flip(12, 20)},
          {{Touch(kTEnd, 3, 12, 20)}, 1, P::Ended, Flip(12, 20)},
          {{}, 0}}},
        {"a cancelled touch",
         {{{Touch(kTBegin, 1, 10, 20)}, 1, P::Began, Flip(10, 20)},
          {{Touch(kTCancel, 1, 10, 20)}, 1, P::Canceled, Flip(10, 20)},
          {{Touch(kTMove, 1, 40, 20)}, 0}}},
        {"after the release, a new press begins again",
         {{{Down(100, 200)}, 1, P::Began, Flip(100, 200)},
          {{Up(100, 200)}, 1, P::Ended, Flip(100, 200)},
          {{Down(300, 400)}, 1, P::Began, Flip(300, 400)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointerFinger finger;
        finger.SetScreenHeight(kHeight);
        int index = 0;
        for (const Step& step : c.frames) {
            SCOPED_TRACE("frame " + std::to_string(index++));
            // The frame's events all go in before anything is read, so several moves count as one
            // step.
            for (const InputEvent& event : step.events) finger.Feed(event);
            // ASSERT, because the lines below read a touch that exists only when the count is not
            // 0.
            ASSERT_EQ(finger.TouchCount(), step.count);
            if (step.count > 0) {
                EXPECT_EQ(finger.FirstTouch().phase, step.phase);
                EXPECT_EQ(finger.FirstTouch().position, step.at);
            }
            finger.EndFrame();
        }
    }
}

// Focus lost or the window minimised in the middle of a drag: the game sees the touch cancelled once, and
// the drag's later motion (the button still held) is not a finger; the next press is.
TEST(PointerFinger, CancelLetsGoOfTheFingerUntilTheNextPress) {
    // Runs twice: once after Began has been through a frame, once before that frame has ended. In
    // the second case Canceled takes the place of Began.
    for (bool inFirstFrame : {false, true}) {
        SCOPED_TRACE(inFirstFrame ? "cancelled in the frame it went down" : "cancelled while dragging");
        PointerFinger finger;
        finger.SetScreenHeight(kHeight);
        finger.Feed(Down(100, 200));
        if (!inFirstFrame) {
            finger.EndFrame();
            finger.Feed(Move(150, 200));
        }
        finger.Cancel();
        ASSERT_EQ(finger.TouchCount(), 1);
        EXPECT_EQ(finger.FirstTouch().phase, TouchPhase::Canceled);
        finger.EndFrame();
        // What is left of the old drag, including its release, must produce no touch and no Ended
        // phase.
        finger.Feed(Move(180, 200));
        finger.Feed(Up(180, 200));
        EXPECT_EQ(finger.TouchCount(), 0);
        finger.EndFrame();
        finger.Feed(Down(50, 60));
        ASSERT_EQ(finger.TouchCount(), 1);
        EXPECT_EQ(finger.FirstTouch().phase, TouchPhase::Began);
        EXPECT_EQ(finger.FirstTouch().position, Flip(50, 60));
    }
}

TEST(PointerFinger, FlipsAgainstTheCurrentFramebufferHeight) {
    PointerFinger finger;
    finger.SetScreenHeight(1920.0f);  // a window made taller, or a 2x screen
    finger.Feed(Down(540, 480));
    // 1920 - 480 = 1440. The height set on the finger decides this, not the 960 used by the table.
    EXPECT_EQ(finger.FirstTouch().position, glm::vec2(540, 1440));
    EXPECT_FLOAT_EQ(finger.ScreenHeight(), 1920.0f);
}

}  // namespace
}  // namespace gr
