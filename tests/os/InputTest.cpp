#include "platform/os/GlfwKeys.h"
#include "platform/os/InputQueue.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

namespace gr {
namespace {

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
    const Case cases[] = {
        {270, 480, 540, 960, 540, 960, 270, 480},    // same size
        {270, 480, 540, 960, 1080, 1920, 540, 960},  // pixel ratio 2
        {100, 50, 400, 200, 600, 300, 150, 75},      // ratio 1.5
        {10, 20, 0, 0, 1080, 1920, 10, 20},          // minimised window: left alone
    };
    for (const Case& c : cases) {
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

}  // namespace
}  // namespace gr
