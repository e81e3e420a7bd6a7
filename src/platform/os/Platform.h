#pragma once

// Platform: the window, its GL context, input and the clock, behind one interface with one file per back
// end (PlatformNative.cpp: GLFW + EGL + OpenGL ES 3; PlatformWeb.cpp: Emscripten + WebGL2). Only the app
// uses it; the game sees input as InputQueue events and never includes a window or GL header.
//
// How to use
//   Platform platform;
//   if (!platform.Open({540, 960, "Globe Rush"})) return 1;   // the reason is in the log
//   platform.RunLoop([&] {
//       platform.PollEvents();
//       for (const InputEvent& e : platform.Input()) ...
//       ... draw at platform.FramebufferSize() ...
//       platform.SwapBuffers();
//       return keepGoing;
//   });
//
// RunLoop returns when the frame returns false or the window is closed (native). On the web it hands the
// frame to the browser (one call per animation frame) and never returns to the caller's stack: whatever the
// frame uses must not live in main()'s locals.

#include "platform/os/InputQueue.h"

#include <functional>
#include <memory>
#include <string>

namespace gr {

struct WindowDesc {
    int width = 540;  // window units; the framebuffer may be larger on high-density screens
    int height = 960;
    std::string title = "Globe Rush";
};

struct FramebufferSize {
    int width = 0;
    int height = 0;
};

class Platform {
public:
    Platform();
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    static const char* BackendName();

    // Creates the window with a current GL ES 3 / WebGL2 context. Only one platform can be open at a time.
    bool Open(const WindowDesc& desc);
    void Close();
    bool IsOpen() const;

    // Replaces the input queue with what arrived since the last call.
    void PollEvents();
    const InputQueue& Input() const;

    bool ShouldClose() const;
    void RequestClose();
    void SwapBuffers();
    FramebufferSize GetFramebufferSize() const;

    // Seconds since Open, monotonic. For frame pacing only: the game's clock is driven from it by the app.
    double Time() const;

    // Natively RunLoop waits after each frame so that frames start at most `framesPerSecond` times a
    // second (0: no limit), also where vsync is off or the display is faster. Vsync is on from Open. The
    // web has neither: the browser paces its animation frames.
    void SetFrameRateLimit(int framesPerSecond);
    void SetVsync(bool on);

    void RunLoop(std::function<bool()> frame);

    // Focus and background notices, delivered at once as they happen instead of queued for the next frame
    // (nullptr: queued like the rest). A hidden page draws no more frames and a closed tab none at all, so
    // the web build must pause and save inside the browser's own notice. Natively they stay queued.
    void SetNoticeHandler(std::function<void(const InputEvent&)> handler);
    // The game's answer to a Back event: whether it used it. Unused, the web page goes back in the browser's
    // history, as a phone leaves the app; used, the page keeps its place for the next back action.
    void AnswerBack(bool used);

    struct State;

private:
    std::unique_ptr<State> state;
};

}  // namespace gr
