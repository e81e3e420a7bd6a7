/*
 * Checks what happens between a GLFW callback's arguments and the game's input events, and how
 * frames are spaced in time. Every input is a constant or number written here, so the tests open
 * no window and need no key presses. The pacer is given a made-up clock instead of the real one,
 * which makes its waits exact and independent of the machine's speed. The tests share no state and
 * can run in any order.
 */
#include "platform/os/FramePacer.h"
#include "platform/os/GlfwInput.h"
#include "platform/os/InputQueue.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <vector>

namespace gr {
namespace {

// Pushes five events more than the queue holds. The pointer ids act as serial numbers: the queue
// must keep 0 to kCapacity - 1 and count the last five as dropped, so a full queue refuses new
// events and doesn't overwrite old ones.
TEST(InputQueue, KeepsOrderAndDropsWhatDoesNotFit) {
    InputQueue queue;
    for (std::size_t i = 0; i < InputQueue::kCapacity + 5; ++i) {
        InputEvent event;
        event.type = InputEventType::TouchMove;
        event.pointerId = static_cast<int>(i);
        queue.Push(event);
    }
    EXPECT_EQ(queue.count, InputQueue::kCapacity);
    EXPECT_EQ(queue.dropped, 5u);
    int expected = 0;
    for (const InputEvent& event : queue) EXPECT_EQ(event.pointerId, expected++);
    // Clear resets the dropped count along with the events, so the count covers only the pushes
    // since the last Clear.
    queue.Clear();
    EXPECT_TRUE(queue.Empty());
    EXPECT_EQ(queue.dropped, 0u);
    EXPECT_EQ(queue.begin(), queue.end());
}

TEST(ScaleToFramebuffer, MapsWindowUnitsToPixels) {
    struct Case {
        float x, y, windowWidth, windowHeight;
        int framebufferWidth, framebufferHeight;
        float expectedX, expectedY;
    };
    // Each axis is scaled by framebuffer size over window size: in the third row 100 * 600 / 400 =
    // 150 and 50 * 300 / 200 = 75. The last row has a window size of zero, which would otherwise
    // be a divisor.
    const Case cases[] = {
        {270, 480, 540, 960, 540, 960, 270, 480},    // same size
        {270, 480, 540, 960, 1080, 1920, 540, 960},  // pixel ratio 2
        {100, 50, 400, 200, 600, 300, 150, 75},      // ratio 1.5
        {10, 20, 0, 0, 1080, 1920, 10, 20},          // minimised window: left alone
    };
    for (const Case& c : cases) {
        // The function changes its first two arguments in place, so it gets copies of the constant
        // case.
        float x = c.x, y = c.y;
        ScaleToFramebuffer(x, y, c.windowWidth, c.windowHeight, c.framebufferWidth, c.framebufferHeight);
        EXPECT_FLOAT_EQ(x, c.expectedX);
        EXPECT_FLOAT_EQ(y, c.expectedY);
    }
}

TEST(KeyFromGlfw, MapsTheKeysTheGameUses) {
    EXPECT_EQ(KeyFromGlfw(GLFW_KEY_ESCAPE), Key::Escape);
    EXPECT_EQ(KeyFromGlfw(GLFW_KEY_A), Key::A);
    EXPECT_EQ(KeyFromGlfw(GLFW_KEY_Z), Key::Z);
    EXPECT_EQ(KeyFromGlfw(GLFW_KEY_0), Key::Num0);
    EXPECT_EQ(KeyFromGlfw(GLFW_KEY_9), Key::Num9);
    EXPECT_EQ(KeyFromGlfw(GLFW_KEY_F12), Key::F12);
    EXPECT_EQ(KeyFromGlfw(GLFW_KEY_KP_ENTER), Key::Enter);
    EXPECT_EQ(KeyFromGlfw(GLFW_KEY_LEFT_SHIFT), Key::Unknown);
    EXPECT_EQ(KeyFromGlfw(GLFW_KEY_UNKNOWN), Key::Unknown);
}

// Both back ends push what these return, so a slip here would reach every build.
TEST(GlfwEvents, TranslateTheCallbacksArguments) {
    const InputEvent press = KeyEventFromGlfw(GLFW_KEY_SPACE, GLFW_PRESS);
    EXPECT_EQ(press.type, InputEventType::KeyDown);
    EXPECT_EQ(press.key, Key::Space);
    EXPECT_FALSE(press.repeat);
    // A held key comes as a further KeyDown, and only the repeat flag tells it from the first
    // press.
    const InputEvent held = KeyEventFromGlfw(GLFW_KEY_SPACE, GLFW_REPEAT);
    EXPECT_EQ(held.type, InputEventType::KeyDown);
    EXPECT_TRUE(held.repeat);
    const InputEvent release = KeyEventFromGlfw(GLFW_KEY_ESCAPE, GLFW_RELEASE);
    EXPECT_EQ(release.type, InputEventType::KeyUp);
    EXPECT_EQ(release.key, Key::Escape);
    EXPECT_FALSE(release.repeat);

    const InputEvent text = TextEventFromGlfw(0x00E9);  // é
    EXPECT_EQ(text.type, InputEventType::Text);
    EXPECT_EQ(text.codepoint, 0x00E9u);

    struct Case {
        int glfwButton, action;
        InputEventType type;
        int button;
    };
    // Button 5 has the GLFW value 4 but is reported as 2, the same number as the middle button.
    const Case buttons[] = {
        {GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, InputEventType::MouseDown, 0},
        {GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, InputEventType::MouseUp, 0},
        {GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, InputEventType::MouseDown, 1},
        {GLFW_MOUSE_BUTTON_MIDDLE, GLFW_PRESS, InputEventType::MouseDown, 2},
        {GLFW_MOUSE_BUTTON_5, GLFW_RELEASE, InputEventType::MouseUp, 2},
    };
    for (const Case& c : buttons) {
        const InputEvent event = MouseButtonEventFromGlfw(c.glfwButton, c.action, 12.5, 640.25);
        EXPECT_EQ(event.type, c.type) << c.glfwButton;
        EXPECT_EQ(event.button, c.button) << c.glfwButton;
        EXPECT_FLOAT_EQ(event.x, 12.5f);
        EXPECT_FLOAT_EQ(event.y, 640.25f);
    }

    // Positions outside the window, such as a negative x, pass through without being clamped.
    const InputEvent move = CursorEventFromGlfw(-3.0, 1919.5);
    EXPECT_EQ(move.type, InputEventType::MouseMove);
    EXPECT_FLOAT_EQ(move.x, -3.0f);
    EXPECT_FLOAT_EQ(move.y, 1919.5f);
}

// Frames that take the given times (seconds) in a loop that waits what the pacer says after each: the
// waits at 60 frames per second.
TEST(FramePacer, KeepsFramesOnAGridAndRestartsItAfterAStall) {
    constexpr double kPeriod = 1.0 / 60.0;
    struct Case {
        const char* name;
        std::vector<double> takes;
        std::vector<double> waits;
    };
    // The first frame sets the grid, so it waits a whole period whatever it took. After that the
    // wait is the period less the frame's time: 16.67 - 10 = 6.67 ms in the second row, 16.67 -
    // 6.94 = 9.72 ms in the last.
    const Case cases[] = {
        {"instant frames wait a whole period each", {0.0, 0.0, 0.0}, {kPeriod, kPeriod, kPeriod}},
        {"10 ms frames wait the rest", {0.010, 0.010, 0.010}, {kPeriod, kPeriod - 0.010, kPeriod - 0.010}},
        // Late by 30 ms: no burst of short waits to catch up, a whole period from there on.
        {"a stall", {0.0, kPeriod + 0.030, 0.0}, {kPeriod, 0.0, kPeriod}},
        {"vsync at 144 Hz is held to 60", {1.0 / 144, 1.0 / 144}, {kPeriod, kPeriod - 1.0 / 144}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pacer remembers its grid between calls, so each case starts with a new one.
        FramePacer pacer(60);
        double now = 100.0;
        for (std::size_t i = 0; i < c.takes.size(); ++i) {
            now += c.takes[i];
            const double wait = pacer.WaitAfterFrame(now);
            EXPECT_NEAR(wait, c.waits[i], 1e-9) << "frame " << i;
            // Moves the clock as if the loop had slept exactly as long as it was told; the next
            // frame's time is added on top.
            now += wait;
        }
    }
    // A rate of 0 means no limit. The second call at the same moment is where a limited pacer
    // would ask for a whole period.
    FramePacer unlimited(0);
    EXPECT_EQ(unlimited.WaitAfterFrame(5.0), 0.0);
    EXPECT_EQ(unlimited.WaitAfterFrame(5.0), 0.0);
}

}  // namespace
}  // namespace gr
