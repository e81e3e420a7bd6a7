#pragma once

// Input as a queue of plain events, filled by the platform back end during Platform::PollEvents and read by
// the game once per frame. Positions are framebuffer pixels, origin at the top-left, so they match what is
// drawn whatever the display's pixel ratio.

#include <array>
#include <cstddef>
#include <cstdint>

namespace gr {

// clang-format off
enum class Key : std::uint8_t {
    Unknown,
    Escape, Enter, Space, Backspace, Tab, Delete,
    Left, Right, Up, Down,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};
// clang-format on

enum class InputEventType : std::uint8_t {
    KeyDown,      // key (repeats while held, with repeat = true)
    KeyUp,        // key
    Text,         // codepoint: a typed character, for text fields
    MouseDown,    // button, x, y
    MouseUp,      // button, x, y
    MouseMove,    // x, y
    TouchBegin,   // pointerId, x, y
    TouchMove,    // pointerId, x, y
    TouchEnd,     // pointerId, x, y
    TouchCancel,  // pointerId, x, y
    Focus,        // focused: the window or page gained (true) or lost (false) the player's attention
    Background,   // background: the window was minimised or the page hidden (true), or is back (false)
    Back,         // the system's back action (the browser's back button or gesture); Esc stays a key
};

struct InputEvent {
    InputEventType type = InputEventType::KeyDown;
    Key key = Key::Unknown;
    bool repeat = false;
    bool focused = false;
    bool background = false;
    int button = 0;  // 0 left, 1 right, 2 middle
    int pointerId = 0;
    std::uint32_t codepoint = 0;
    float x = 0.0f;
    float y = 0.0f;
};

// Fixed capacity: a frame that receives more events than that keeps the first ones and counts the rest as
// dropped, rather than growing without bound while the game is stalled.
struct InputQueue {
    static constexpr std::size_t kCapacity = 256;

    std::array<InputEvent, kCapacity> events{};
    std::size_t count = 0;
    std::size_t dropped = 0;

    bool Push(const InputEvent& event) {
        if (count == kCapacity) {
            ++dropped;
            return false;
        }
        events[count++] = event;
        return true;
    }
    void Clear() {
        count = 0;
        dropped = 0;
    }
    bool Empty() const { return count == 0; }
    const InputEvent* begin() const { return events.data(); }
    const InputEvent* end() const { return events.data() + count; }
};

// Scales a position in window (or CSS) units into framebuffer pixels; the window size may differ from the
// framebuffer's on high-density screens. A degenerate window size leaves the position as it is.
inline void ScaleToFramebuffer(float& x, float& y, float windowWidth, float windowHeight,
                               int framebufferWidth, int framebufferHeight) {
    if (windowWidth <= 0.0f || windowHeight <= 0.0f) return;
    x *= static_cast<float>(framebufferWidth) / windowWidth;
    y *= static_cast<float>(framebufferHeight) / windowHeight;
}

}  // namespace gr
