// gr_look_shots: plays a match with the bot in a hidden GLES 3 window (run it under xvfb-run with Mesa) and
// writes what the renderer draws: a look at the figures, flags, effects and camera moves of a real match.
//
//   gr_look_shots OUT_DIR SEED EVERY_SECONDS [MAX_SECONDS]    frames OUT_DIR/look-NNN.png; exit 0

#include "app/headless/HeadlessRunner.h"
#include "match/CoreController.h"
#include "platform/engine/Time.h"
#include "platform/render/Bitmap.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/Canvas.h"

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

#include <cstdio>
#include <string>

namespace {

using namespace gr;

int Shots(const std::string& outDir, std::uint32_t seed, double every, double maxSeconds) {
    constexpr int kWidth = 540, kHeight = 960;
    if (!glfwInit()) return 2;
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(kWidth, kHeight, "look", nullptr, nullptr);
    if (!window) {
        std::fprintf(stderr, "no GLES 3 window (run under xvfb-run)\n");
        return 2;
    }
    glfwMakeContextCurrent(window);
    Canvas::SetScreenSize({kWidth, kHeight});
    RenderDevice device(GraphicsBackend::OpenGLES3);
    SceneRenderer renderer(device);
    if (!device.Setup() || !renderer.Setup()) return 2;

    HeadlessOptions options;
    options.seed = seed;
    options.skill = 3.0f;
    HeadlessRunner runner(options);
    std::string error;
    if (!runner.Setup(&error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    CoreController& controller = runner.Controller();
    controller.Warmup(0);
    runner.Tick();
    controller.PreStart();
    const double start = Time::unscaledTimeAsDouble();
    double next = start;
    int index = 0;
    while (Time::unscaledTimeAsDouble() - start < maxSeconds) {
        runner.Tick();
        if (Time::unscaledTimeAsDouble() < next) continue;
        next += every;
        renderer.Draw(runner.GetScene(), kWidth, kHeight);
        Bitmap image;
        device.ReadFramebuffer(image);
        char name[32];
        std::snprintf(name, sizeof name, "/look-%03d.png", index++);
        WritePng(image, outDir + name);
        std::printf("%s t %.1f\n", name, Time::unscaledTimeAsDouble() - start);
        if (controller.IsState(controller.GS_WON) || controller.IsState(controller.GS_GAME_OVER)) break;
    }
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: %s OUT_DIR SEED EVERY_SECONDS [MAX_SECONDS]\n", argv[0]);
        return 2;
    }
    return Shots(argv[1], static_cast<std::uint32_t>(std::stoul(argv[2])), std::stod(argv[3]),
                 argc == 5 ? std::stod(argv[4]) : 120.0);
}
