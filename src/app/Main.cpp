// globerush: one main() for the native and web builds, plus the headless runner.

#include "app/CommandLine.h"
#include "app/SmokeScene.h"
#include "app/headless/HeadlessRunner.h"
#include "platform/engine/DurableFiles.h"
#include "platform/engine/Log.h"
#include "platform/engine/SystemLanguage.h"
#include "platform/engine/Time.h"
#include "platform/os/BrowserExternalLinks.h"
#include "platform/os/DesktopExternalLinks.h"
#include "platform/os/Platform.h"
#include "platform/os/PosixDurableFiles.h"
#include "platform/os/SystemLanguageReaders.h"
#include "platform/render/Image.h"
#include "platform/render/RenderDevice.h"
#include "toolkit/util/ExternalLinks.h"
#include "toolkit/util/RuntimePlatform.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

namespace gr {
namespace {

// The system services this build offers the game: how files are kept, how links leave it, the device's
// language and what kind of device it is. Neither build has a sound device, a vibrator or an auto-rotate
// switch yet: the audio output, the vibrator and the screen orientation stay uninstalled.
void InstallPlatformServices() {
    static PosixDurableFiles files;
    DurableFiles::Install(&files);
#ifdef __EMSCRIPTEN__
    static BrowserExternalLinks links(BrowserExternalLinks::WindowOpen());
    static BrowserSystemLanguage language;
    SetRuntimePlatform(RuntimePlatform::Web);
#else
    static DesktopExternalLinks links;
    static EnvironmentSystemLanguage language;
    SetRuntimePlatform(RuntimePlatform::LinuxDesktop);
#endif
    ExternalLinks::SetBackend(&links);
    SystemLanguages::Install(&language);
}

// A frame longer than this (a stall, a debugger, a hidden tab) advances the game by this much only.
constexpr float kMaxFrameSeconds = 0.1f;
constexpr float kFixedFrameSeconds = 1.0f / 60.0f;

struct App {
    CommandLine options;
    Platform platform;
    std::unique_ptr<RenderDevice> device;
    SmokeScene scene;
    int frame = 0;
    double lastTime = 0.0;
    int exitCode = 0;

    bool Start() {
        if (!platform.Open({SmokeSceneLayout::kWindowWidth, SmokeSceneLayout::kWindowHeight, "Globe Rush"}))
            return false;
        device = std::make_unique<RenderDevice>(GraphicsBackend::OpenGLES3);
        if (!device->Setup() || !scene.CreateGraphics(*device)) return false;
        Log::Info("Globe Rush on {0}, device language {1}", Platform::BackendName(),
                  SystemLanguageName(SystemLanguages::Current()));
        lastTime = platform.Time();
        return true;
    }

    // One frame; false once the app is done.
    bool Frame() {
        platform.PollEvents();
        for (const InputEvent& event : platform.Input()) {
#ifndef __EMSCRIPTEN__
            if (event.type == InputEventType::KeyDown && event.key == Key::Escape) return false;
#else
            (void)event;  // a page is left, not quit
#endif
        }
        const double now = platform.Time();
        // A screenshot run steps a fixed time per frame, so the same command draws the same picture.
        float deltaTime = options.frames > 0 ? kFixedFrameSeconds : static_cast<float>(now - lastTime);
        if (deltaTime > kMaxFrameSeconds) deltaTime = kMaxFrameSeconds;
        lastTime = now;
        scene.Tick(deltaTime);

        const FramebufferSize size = platform.GetFramebufferSize();
        scene.Draw(*device, size.width, size.height);
        ++frame;
        const bool last = options.frames > 0 && frame >= options.frames;
        if (last && !options.screenshot.empty()) exitCode = WriteScreenshot() ? 0 : 1;
        platform.SwapBuffers();
        return !last;
    }

    bool WriteScreenshot() {
        Image image;
        if (!device->ReadFramebuffer(image)) return false;
        std::string error;
        if (!WritePng(image, options.screenshot, &error)) {
            Log::Error("Screenshot: {0}", error);
            return false;
        }
        Log::Info("Screenshot: {0} ({1}x{2}, frame {3})", options.screenshot, image.width, image.height,
                  frame);
        return true;
    }
};

// No window and no GPU: the scene ticks at a fixed 1/60 s and draws into the dummy render device.
int RunHeadless(const CommandLine& options) {
    RenderDevice device(GraphicsBackend::Dummy);
    SmokeScene scene;
    if (!device.Setup() || !scene.CreateGraphics(device)) return 1;
    FrameStats total;
    for (int frame = 0; frame < options.frames; ++frame) {
        scene.Tick(kFixedFrameSeconds);
        const FrameStats stats =
            scene.Draw(device, SmokeSceneLayout::kWindowWidth, SmokeSceneLayout::kWindowHeight);
        total.drawCalls += stats.drawCalls;
        total.skippedDraws += stats.skippedDraws;
    }
    std::printf("headless: %d frames, %.3f s of game time, globe turned %.1f degrees, %d draws, %d skipped\n",
                Time::frameCount(), static_cast<double>(Time::time()),
                static_cast<double>(scene.SpinDegrees()), total.drawCalls, total.skippedDraws);
    return total.skippedDraws == 0 ? 0 : 1;
}

}  // namespace
}  // namespace gr

int main(int argc, char** argv) {
    const gr::CommandLineResult parsed = gr::ParseCommandLine(argc, argv);
    if (parsed.exit) {
        std::fprintf(parsed.exitCode == 0 ? stdout : stderr, "%s\n", parsed.output.c_str());
        return parsed.exitCode;
    }
    gr::InstallPlatformServices();
    if (parsed.options.headless && parsed.options.autoplay) {
        const gr::CommandLine& o = parsed.options;
        gr::HeadlessOptions run;
        run.matches = o.matches;
        run.seed = o.seed;
        run.skill = o.skill;
        run.eventsFile = o.events;
        run.dataDir = o.dataDir;
        run.maxSeconds = o.maxSeconds;
        run.application = true;
        run.saveDir = o.saveDir;
        if (o.cohortGiven) run.cohort = o.cohort;
        return gr::RunHeadlessMatches(run, std::cout);
    }
    if (parsed.options.headless) return gr::RunHeadless(parsed.options);

    // On the web the main loop outlives main()'s stack, so the app lives on the heap and is never freed
    // there; natively it is freed when the loop ends.
    auto* app = new gr::App();
    app->options = parsed.options;
    if (!app->Start()) {
        delete app;
        return 1;
    }
    app->platform.RunLoop([app] { return app->Frame(); });
#ifndef __EMSCRIPTEN__
    int exitCode = app->exitCode;
    if (!app->options.screenshot.empty() && app->frame < app->options.frames) {
        gr::Log::Error("Screenshot: the window closed after {0} of {1} frames", app->frame,
                       app->options.frames);
        exitCode = 1;
    }
    delete app;
    return exitCode;
#endif
}
