// Native back end of Platform: GLFW window, OpenGL ES 3.0 context through EGL (Mesa), GLFW input.
//
// Supports: one resizable window, its size in screen units scaled by the monitor's content scale (a 4K
// screen at 200% gets a window twice as many pixels high) and kept inside the monitor's work area, the
// framebuffer size following every resize; positions scaled to framebuffer pixels; keys with repeat, typed
// text, mouse buttons and motion; focus changes; minimising (reported as going to the background); vsync
// and a frame limiter at a given rate (for displays faster than the game and servers without vsync).
// Lacks: touch input (desktop GLFW has none; the mouse stands in for the finger), audio (its own back end).

#include "platform/engine/Log.h"
#include "platform/os/FramePacer.h"
#include "platform/os/GlfwInput.h"
#include "platform/os/Platform.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace gr {

struct Platform::State {
    GLFWwindow* window = nullptr;
    InputQueue input;
    double openTime = 0.0;
    bool closeRequested = false;
    FramePacer pacer;
};

namespace {

bool gWindowOpen = false;  // GLFW has one process-wide state: one platform at a time

Platform::State& StateOf(GLFWwindow* window) {
    return *static_cast<Platform::State*>(glfwGetWindowUserPointer(window));
}

void ToFramebuffer(GLFWwindow* window, float& x, float& y) {
    int windowWidth = 0, windowHeight = 0, framebufferWidth = 0, framebufferHeight = 0;
    glfwGetWindowSize(window, &windowWidth, &windowHeight);
    glfwGetFramebufferSize(window, &framebufferWidth, &framebufferHeight);
    ScaleToFramebuffer(x, y, static_cast<float>(windowWidth), static_cast<float>(windowHeight),
                       framebufferWidth, framebufferHeight);
}

void OnKey(GLFWwindow* window, int key, int, int action, int) {
    StateOf(window).input.Push(KeyEventFromGlfw(key, action));
}

void OnChar(GLFWwindow* window, unsigned int codepoint) {
    StateOf(window).input.Push(TextEventFromGlfw(codepoint));
}

void OnMouseButton(GLFWwindow* window, int button, int action, int) {
    double cx = 0.0, cy = 0.0;
    glfwGetCursorPos(window, &cx, &cy);
    InputEvent event = MouseButtonEventFromGlfw(button, action, cx, cy);
    ToFramebuffer(window, event.x, event.y);
    StateOf(window).input.Push(event);
}

void OnCursor(GLFWwindow* window, double cx, double cy) {
    InputEvent event = CursorEventFromGlfw(cx, cy);
    ToFramebuffer(window, event.x, event.y);
    StateOf(window).input.Push(event);
}

void OnFocus(GLFWwindow* window, int focused) {
    InputEvent event;
    event.type = InputEventType::Focus;
    event.focused = focused == GLFW_TRUE;
    StateOf(window).input.Push(event);
}

void OnIconify(GLFWwindow* window, int iconified) {
    InputEvent event;
    event.type = InputEventType::Background;
    event.background = iconified == GLFW_TRUE;
    StateOf(window).input.Push(event);
}

// The asked size in screen units, shrunk (keeping its shape) to fit the primary monitor's work area: a
// 960-unit-high window does not fit a 768-line laptop screen. GLFW applies the content scale itself.
void FitToMonitor(int& width, int& height) {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    if (!monitor) return;
    int x = 0, y = 0, areaWidth = 0, areaHeight = 0;
    glfwGetMonitorWorkarea(monitor, &x, &y, &areaWidth, &areaHeight);
    float scaleX = 1.0f, scaleY = 1.0f;
    glfwGetMonitorContentScale(monitor, &scaleX, &scaleY);
    // The work area is in screen coordinates; the window is asked in units that GLFW multiplies by the
    // content scale where the system does not do it already.
    if (scaleY > 0.0f && areaHeight > 0) {
        const float fit = std::min(1.0f, std::min(static_cast<float>(areaWidth) / (width * scaleX),
                                                  static_cast<float>(areaHeight) / (height * scaleY)));
        width = std::max(1, static_cast<int>(std::floor(width * fit)));
        height = std::max(1, static_cast<int>(std::floor(height * fit)));
    }
}

void OnGlfwError(int code, const char* description) {
    Log::Error("GLFW error {0}: {1}", code, description);
}

}  // namespace

Platform::Platform() : state(std::make_unique<State>()) {}
Platform::~Platform() {
    Close();
}

const char* Platform::BackendName() {
    return "native (GLFW, OpenGL ES 3 through EGL)";
}

bool Platform::Open(const WindowDesc& desc) {
    if (state->window) return true;
    if (gWindowOpen) {
        Log::Error("Platform: a window is already open");
        return false;
    }
    glfwSetErrorCallback(OnGlfwError);
    if (!glfwInit()) {
        Log::Error("Platform: GLFW cannot start (is there a display?)");
        return false;
    }
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    int width = desc.width, height = desc.height;
    FitToMonitor(width, height);
    state->window = glfwCreateWindow(width, height, desc.title.c_str(), nullptr, nullptr);
    if (!state->window) {
        Log::Error("Platform: cannot create a {0}x{1} window with an OpenGL ES 3.0 context", desc.width,
                   desc.height);
        glfwTerminate();
        return false;
    }
    gWindowOpen = true;
    glfwSetWindowUserPointer(state->window, state.get());
    glfwMakeContextCurrent(state->window);
    glfwSwapInterval(1);
    glfwSetKeyCallback(state->window, OnKey);
    glfwSetCharCallback(state->window, OnChar);
    glfwSetMouseButtonCallback(state->window, OnMouseButton);
    glfwSetCursorPosCallback(state->window, OnCursor);
    glfwSetWindowFocusCallback(state->window, OnFocus);
    glfwSetWindowIconifyCallback(state->window, OnIconify);
    // Smaller than this nothing would be readable.
    glfwSetWindowSizeLimits(state->window, 90, 160, GLFW_DONT_CARE, GLFW_DONT_CARE);
    int framebufferWidth = 0, framebufferHeight = 0;
    glfwGetFramebufferSize(state->window, &framebufferWidth, &framebufferHeight);
    glfwGetWindowSize(state->window, &width, &height);
    Log::Info("Window {0}x{1}, framebuffer {2}x{3}", width, height, framebufferWidth, framebufferHeight);
    state->openTime = glfwGetTime();
    state->closeRequested = false;
    return true;
}

void Platform::Close() {
    if (!state || !state->window) return;
    glfwDestroyWindow(state->window);
    state->window = nullptr;
    glfwTerminate();
    gWindowOpen = false;
}

bool Platform::IsOpen() const {
    return state->window != nullptr;
}

void Platform::PollEvents() {
    state->input.Clear();
    if (state->window) glfwPollEvents();
}

const InputQueue& Platform::Input() const {
    return state->input;
}

bool Platform::ShouldClose() const {
    return !state->window || state->closeRequested || glfwWindowShouldClose(state->window);
}

void Platform::RequestClose() {
    state->closeRequested = true;
}

void Platform::SwapBuffers() {
    if (state->window) glfwSwapBuffers(state->window);
}

FramebufferSize Platform::GetFramebufferSize() const {
    FramebufferSize size;
    if (state->window) glfwGetFramebufferSize(state->window, &size.width, &size.height);
    return size;
}

double Platform::Time() const {
    return state->window ? glfwGetTime() - state->openTime : 0.0;
}

// The window's notices are never urgent: a minimised window still runs its loop. It has no back action.
void Platform::SetNoticeHandler(std::function<void(const InputEvent&)>) {}
void Platform::AnswerBack(bool) {}

void Platform::SetFrameRateLimit(int framesPerSecond) {
    state->pacer.SetRate(framesPerSecond);
}

void Platform::SetVsync(bool on) {
    if (state->window) glfwSwapInterval(on ? 1 : 0);
}

void Platform::RunLoop(std::function<bool()> frame) {
    while (!ShouldClose()) {
        if (!frame()) break;
        const double wait = state->pacer.WaitAfterFrame(glfwGetTime());
        if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
}

}  // namespace gr
