// Web back end of Platform: Emscripten, WebGL2 through Emscripten's GLFW, html5.h for touch and sizing.
//
// Supports: a canvas (id "canvas") that fills the page, sized to its CSS size times the device pixel ratio
// and kept so on every page resize; touch from html5.h (every finger, in canvas pixels); keys, typed text
// and the mouse from GLFW; page visibility as focus and background changes, handed over inside the
// browser's notice when a notice handler is set; the browser's back action (a history entry of the page's
// own, web/index.html) as Back events; the browser's animation frame as the loop.
// Lacks: closing (a page is left, not quit: ShouldClose only follows RequestClose), audio (its own back end),
// a frame limiter and a vsync switch (the browser paces the animation frames), minimising (only hiding).
//
// Emscripten 3.1.6 quirks handled here:
// - its GLFW turns touches into mouse events, and the browser adds synthetic mouse events after each tap:
//   GLFW's touch listeners are removed and the html5 touch callbacks return true (prevents the synthetic
//   ones), so one tap is one TouchBegin and no MouseDown;
// - its GLFW ignores the device pixel ratio and page resizes: the resize callback sets the canvas size;
// - emscripten_set_main_loop with simulate_infinite_loop unwinds main()'s stack, running its destructors:
//   everything the frame uses lives in this heap-held State or in the caller's heap objects.

#include "platform/engine/Log.h"
#include "platform/os/GlfwInput.h"
#include "platform/os/Platform.h"

#include <GLFW/glfw3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <array>
#include <cmath>

namespace gr {

namespace {
constexpr const char* kCanvas = "#canvas";
constexpr std::size_t kEventTypeCount = static_cast<std::size_t>(InputEventType::Back) + 1;
}  // namespace

struct Platform::State {
    GLFWwindow* window = nullptr;
    InputQueue pending;  // filled by browser callbacks between frames
    InputQueue input;    // what the current frame reads
    double openTime = 0.0;
    bool closeRequested = false;
    int framebufferWidth = 0;
    int framebufferHeight = 0;
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    std::function<bool()> frame;
    std::function<void(const InputEvent&)> noticeHandler;
    long frameCount = 0;
    std::array<long, kEventTypeCount> eventCounts{};
    bool eventCountsChanged = false;

    void Push(const InputEvent& event) {
        if (pending.Push(event)) {
            ++eventCounts[static_cast<std::size_t>(event.type)];
            eventCountsChanged = true;
        }
    }
};

namespace {

bool gWindowOpen = false;

Platform::State& StateOf(GLFWwindow* window) {
    return *static_cast<Platform::State*>(glfwGetWindowUserPointer(window));
}

void FitCanvas(Platform::State& state) {
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    state.cssWidth = cssWidth;
    state.cssHeight = cssHeight;
    if (width != state.framebufferWidth || height != state.framebufferHeight) {
        emscripten_set_canvas_element_size(kCanvas, width, height);
        state.framebufferWidth = width;
        state.framebufferHeight = height;
    }
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
    FitCanvas(*static_cast<Platform::State*>(user));
    return EM_FALSE;
}

EM_BOOL OnTouch(int eventType, const EmscriptenTouchEvent* touchEvent, void* user) {
    auto& state = *static_cast<Platform::State*>(user);
    InputEventType type = InputEventType::TouchMove;
    switch (eventType) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            type = InputEventType::TouchBegin;
            break;
        case EMSCRIPTEN_EVENT_TOUCHEND:
            type = InputEventType::TouchEnd;
            break;
        case EMSCRIPTEN_EVENT_TOUCHCANCEL:
            type = InputEventType::TouchCancel;
            break;
        default:
            break;
    }
    for (int i = 0; i < touchEvent->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = touchEvent->touches[i];
        if (!touch.isChanged) continue;
        InputEvent event;
        event.type = type;
        event.pointerId = static_cast<int>(touch.identifier);
        event.x = static_cast<float>(touch.targetX);
        event.y = static_cast<float>(touch.targetY);
        ScaleToFramebuffer(event.x, event.y, static_cast<float>(state.cssWidth),
                           static_cast<float>(state.cssHeight), state.framebufferWidth,
                           state.framebufferHeight);
        state.Push(event);
    }
    // No synthetic mouse events, no page scroll or zoom. A touchcancel cannot be cancelled: the browser
    // logs an error for trying.
    return eventType == EMSCRIPTEN_EVENT_TOUCHCANCEL ? EM_FALSE : EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* visibility, void* user) {
    auto& state = *static_cast<Platform::State*>(user);
    InputEvent focus;
    focus.type = InputEventType::Focus;
    focus.focused = !visibility->hidden;
    // A hidden tab is the phone's app in the background: the game pauses as well as losing the finger.
    InputEvent background;
    background.type = InputEventType::Background;
    background.background = visibility->hidden != 0;
    for (const InputEvent& event : {focus, background}) {
        if (state.noticeHandler) {
            ++state.eventCounts[static_cast<std::size_t>(event.type)];
            state.eventCountsChanged = true;
            state.noticeHandler(event);
        } else {
            state.Push(event);
        }
    }
    return EM_FALSE;
}

// The page counts the browser's back actions (popstate on its own history entry) until a frame takes them.
void TakeBackActions(Platform::State& state) {
    const int count = EM_ASM_INT({
        var n = Module.pageBackActions | 0;
        Module.pageBackActions = 0;
        return n;
    });
    for (int i = 0; i < count; ++i) {
        InputEvent event;
        event.type = InputEventType::Back;
        state.Push(event);
    }
}

void OnKey(GLFWwindow* window, int key, int, int action, int) {
    StateOf(window).Push(KeyEventFromGlfw(key, action));
}

void OnChar(GLFWwindow* window, unsigned int codepoint) {
    StateOf(window).Push(TextEventFromGlfw(codepoint));
}

// Emscripten's GLFW already reports the cursor in canvas pixels (it scales by canvas size / CSS size).
void OnMouseButton(GLFWwindow* window, int button, int action, int) {
    double cx = 0.0, cy = 0.0;
    glfwGetCursorPos(window, &cx, &cy);
    StateOf(window).Push(MouseButtonEventFromGlfw(button, action, cx, cy));
}

void OnCursor(GLFWwindow* window, double cx, double cy) {
    StateOf(window).Push(CursorEventFromGlfw(cx, cy));
}

void OnGlfwError(int code, const char* description) {
    Log::Error("GLFW error {0}: {1}", code, description);
}

// Publishes what the page (and the browser tests) can watch: frames drawn and input events delivered.
void PublishCounters(Platform::State& state) {
    EM_ASM({ Module.frameCount = $0; }, state.frameCount);
    if (!state.eventCountsChanged) return;
    state.eventCountsChanged = false;
    const auto count = [&](InputEventType type) { return state.eventCounts[static_cast<std::size_t>(type)]; };
    // No commas at the top level of EM_ASM code: the preprocessor would split it.
    // clang-format off
    EM_ASM({
        var counts = Module.inputEventCounts || (Module.inputEventCounts = {});
        counts.keyDown = $0;
        counts.mouseDown = $1;
        counts.mouseUp = $2;
        counts.touchBegin = $3;
        counts.touchEnd = $4;
        counts.touchCancel = $5;
        counts.background = $6;
        counts.back = $7;
    }, count(InputEventType::KeyDown), count(InputEventType::MouseDown), count(InputEventType::MouseUp),
       count(InputEventType::TouchBegin), count(InputEventType::TouchEnd), count(InputEventType::TouchCancel),
       count(InputEventType::Background), count(InputEventType::Back));
    // clang-format on
}

void RunFrame(void* user) {
    auto& state = *static_cast<Platform::State*>(user);
    if (!state.frame || !state.frame() || state.closeRequested) {
        emscripten_cancel_main_loop();
        state.frame = nullptr;
        return;
    }
    ++state.frameCount;
    PublishCounters(state);
}

}  // namespace

Platform::Platform() : state(std::make_unique<State>()) {}
Platform::~Platform() {
    Close();
}

const char* Platform::BackendName() {
    return "web (Emscripten, WebGL2)";
}

bool Platform::Open(const WindowDesc& desc) {
    if (state->window) return true;
    if (gWindowOpen) {
        Log::Error("Platform: a window is already open");
        return false;
    }
    glfwSetErrorCallback(OnGlfwError);
    if (!glfwInit()) {
        Log::Error("Platform: GLFW cannot start");
        return false;
    }
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    // An opaque canvas: the page behind never shows through, whatever alpha the frame leaves.
    glfwWindowHint(GLFW_ALPHA_BITS, 0);
    // Nothing is drawn with a stencil: without one the depth buffer is cleared on its own, not masked out
    // of a packed depth-stencil buffer (a software rasteriser pays for that on every pixel).
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    state->window = glfwCreateWindow(desc.width, desc.height, desc.title.c_str(), nullptr, nullptr);
    if (!state->window) {
        Log::Error("Platform: cannot create a WebGL2 context (is WebGL2 enabled in this browser?)");
        glfwTerminate();
        return false;
    }
    gWindowOpen = true;
    glfwSetWindowUserPointer(state->window, state.get());
    glfwMakeContextCurrent(state->window);
    glfwSetKeyCallback(state->window, OnKey);
    glfwSetCharCallback(state->window, OnChar);
    glfwSetMouseButtonCallback(state->window, OnMouseButton);
    glfwSetCursorPosCallback(state->window, OnCursor);

    // JavaScript inside EM_ASM: clang-format would break its operators apart.
    // clang-format off
    EM_ASM({
        if (typeof GLFW === 'undefined' || !Module.canvas) return;
        var canvas = Module.canvas;
        canvas.removeEventListener('touchmove', GLFW.onMousemove, true);
        canvas.removeEventListener('touchstart', GLFW.onMouseButtonDown, true);
        canvas.removeEventListener('touchcancel', GLFW.onMouseButtonUp, true);
        canvas.removeEventListener('touchend', GLFW.onMouseButtonUp, true);
    });
    // clang-format on
    emscripten_set_touchstart_callback(kCanvas, state.get(), EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, state.get(), EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, state.get(), EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, state.get(), EM_TRUE, OnTouch);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, state.get(), EM_FALSE, OnResize);
    emscripten_set_visibilitychange_callback(state.get(), EM_FALSE, OnVisibility);
    FitCanvas(*state);

    state->openTime = emscripten_get_now() / 1000.0;
    state->closeRequested = false;
    return true;
}

void Platform::Close() {
    if (!state || !state->window) return;
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    glfwDestroyWindow(state->window);
    state->window = nullptr;
    glfwTerminate();
    gWindowOpen = false;
}

bool Platform::IsOpen() const {
    return state->window != nullptr;
}

void Platform::PollEvents() {
    TakeBackActions(*state);
    state->input = state->pending;
    state->pending.Clear();
    // Browser events arrive between animation frames; this keeps the framebuffer in step if a resize was
    // missed (a device pixel ratio change alone fires no resize event).
    if (state->window) FitCanvas(*state);
}

const InputQueue& Platform::Input() const {
    return state->input;
}

bool Platform::ShouldClose() const {
    return !state->window || state->closeRequested;
}

void Platform::RequestClose() {
    state->closeRequested = true;
}

// The browser presents the canvas when the animation frame returns.
void Platform::SwapBuffers() {}

FramebufferSize Platform::GetFramebufferSize() const {
    return FramebufferSize{state->framebufferWidth, state->framebufferHeight};
}

double Platform::Time() const {
    return state->window ? emscripten_get_now() / 1000.0 - state->openTime : 0.0;
}

// The browser paces the animation frames to the display.
void Platform::SetFrameRateLimit(int) {}
void Platform::SetVsync(bool) {}

void Platform::SetNoticeHandler(std::function<void(const InputEvent&)> handler) {
    state->noticeHandler = std::move(handler);
}

void Platform::AnswerBack(bool used) {
    // clang-format off
    EM_ASM({ if (Module.answerBackAction) Module.answerBackAction(!!$0); }, used);
    // clang-format on
}

void Platform::RunLoop(std::function<bool()> frame) {
    state->frame = std::move(frame);
    emscripten_set_main_loop_arg(RunFrame, state.get(), 0, 1);
}

}  // namespace gr
