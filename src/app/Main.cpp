// globerush: one main() for the native and web builds, plus the headless runner; all run the application
// scene (AppScene.h).

#include "actors/contestants/ArmyCharac.h"
#include "actors/contestants/Opponent.h"
#include "actors/globe/Earth.h"
#include "actors/globe/GeoTargetMarker.h"
#include "app/AppPointer.h"
#include "app/AppScene.h"
#include "app/CommandLine.h"
#include "app/PointerFinger.h"
#include "app/SmokeScene.h"
#include "app/headless/HeadlessRunner.h"
#include "app/headless/OutputFile.h"
#include "app/shots/ScreenShotDirector.h"
#include "app/shots/ScreenShotRun.h"
#include "match/CoreController.h"
#include "meta/app/AppController.h"
#include "meta/app/GuideMe.h"
#include "platform/engine/AudioOutput.h"
#include "platform/engine/BackgroundWork.h"
#include "platform/engine/Clipboard.h"
#include "platform/engine/DeferredFiles.h"
#include "platform/engine/DurableFiles.h"
#include "platform/engine/Log.h"
#include "platform/engine/PersistentFolder.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SystemLanguage.h"
#include "platform/engine/Time.h"
#include "platform/os/BrowserExternalLinks.h"
#include "platform/os/BrowserVibrator.h"
#include "platform/os/DesktopExternalLinks.h"
#include "platform/os/OpenALAudioOutput.h"
#include "platform/os/Platform.h"
#include "platform/os/PosixDurableFiles.h"
#include "platform/os/SyncedDurableFiles.h"
#include "platform/os/SystemClipboard.h"
#include "platform/os/SystemLanguageReaders.h"
#include "platform/os/WebPage.h"
#include "platform/os/WorkerThread.h"
#include "platform/os/WriterThreadFiles.h"
#include "platform/render/Bitmap.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/RectTransform.h"
#include "toolkit/audio/VibrationManager.h"
#include "toolkit/debug/DebugPassword.h"
#include "toolkit/util/Accessibility.h"
#include "toolkit/util/ApplicationEvents.h"
#include "toolkit/util/ExternalLinks.h"
#include "toolkit/util/RuntimePlatform.h"
#include "toolkit/util/UtcDay.h"
#include "ui/framework/UIBuild.h"
#include "ui/framework/UIMenusController.h"
#include "ui/screens/GameScreens.h"
#include "ui/screens/UIChallengeCode.h"
#include "ui/screens/UICoreGame.h"
#include "ui/screens/UIFakeVideoPanel.h"
#include "ui/screens/UIGameOver.h"
#include "ui/screens/UILevelRewardsPopup.h"
#include "ui/screens/UIMainMenu.h"
#include "ui/screens/UIVictory.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace gr {
namespace {

// The system services this build offers the game: how files are kept (natively by a writer thread, so that
// no frame waits for the disk; the web build has no threads, writes at once and has the page copy the
// folder to IndexedDB after each file), how links leave it, the device's language, what kind of device it
// is, and the vibrator: the browser's navigator.vibrate, natively one that only records what it is asked (a
// desktop has none). The sound device is the window's and the page's (App); an auto-rotate switch does not
// exist yet.
void InstallPlatformServices() {
    static PosixDurableFiles files;
#ifdef __EMSCRIPTEN__
    // Each file written is copied out to IndexedDB after it, one copy at a time.
    static SyncedDurableFiles synced(files, SyncedDurableFiles::IndexedDbSync());
    DurableFiles::Install(&synced);
    static BrowserExternalLinks links(BrowserExternalLinks::WindowOpen());
    static BrowserSystemLanguage language;
    SetRuntimePlatform(RuntimePlatform::Web);
    static BrowserVibrator vibrator;
    VibrationManager::SetOutput(&vibrator);
    static BrowserClipboard clipboard;
    Clipboard::Install(&clipboard);
#else
    DurableFiles::Install(&files);
    // Destroyed before `files`, writing what is still queued.
    static WriterThreadFiles writer(files);
    DeferredFiles::Install(&writer);
    // The analytics log's appends.
    static WorkerThread worker;
    BackgroundWork::Install(&worker);
    static DesktopExternalLinks links;
    static EnvironmentSystemLanguage language;
    SetRuntimePlatform(RuntimePlatform::LinuxDesktop);
    static RecordingVibrator vibrator;
    VibrationManager::SetOutput(&vibrator);
#endif
    ExternalLinks::SetBackend(&links);
    SystemLanguages::Install(&language);
}

// Broken data or no save folder: the reason on stderr and the status a headless run gives for the same.
constexpr int kCannotStartExitStatus = 2;
// The screens lay themselves out for the drawn picture's size (the reference portrait scaled to it).
void FitCanvases(const FramebufferSize& size) {
    const glm::vec2 screen(static_cast<float>(size.width), static_cast<float>(size.height));
    if (Canvas::ScreenSize() != screen) Canvas::SetScreenSize(screen);
}

int CannotStart(const std::string& reason) {
    Log::Error("Cannot start: {0}", reason);
    return kCannotStartExitStatus;
}

// The keyboard's presses on the UI, apart from the mouse's and the fingers' pointers.
constexpr int kKeyPointerId = 1000;

// A frame longer than this (a stall, a debugger, a hidden tab) advances the game by this much only.
constexpr float kMaxFrameSeconds = 0.1f;
constexpr float kFixedFrameSeconds = 1.0f / 60.0f;

// The window or the page: the application scene runs in it, with the definitions and the player's save
// (the persistent folder) loaded before the window opens, and drawn by the scene renderer each frame; the
// left mouse button or a finger drives the joystick, Enter or Space presses the button the screen on show
// would offer, Esc and the browser's back action are the back key. Losing the focus and going to the
// background (minimised, a hidden page) are the application's notices: the finger is let go, the game
// pauses and the save is flushed. Closing flushes the save too.
// A typed character for the UI's text fields.
std::string Utf8Of(std::uint32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return out;
}

struct App {
    CommandLine options;
    Platform platform;
    std::unique_ptr<RenderDevice> device;
    std::shared_ptr<PointerFinger> finger = std::make_shared<PointerFinger>();
    AppPointer pointer{finger};  // the UI's dispatch and the joystick's finger
    OpenALAudioOutput sound;     // outlives the scene's audio sources
    // Declared before the scene, destroyed after it: the scene's components point at the application.
    std::unique_ptr<AppScene> application;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<SceneRenderer> renderer;
    int frame = 0;
    double lastTime = 0.0;
    bool inBackground = false;
    int exitCode = 0;

    // Before the window opens; 0, or the exit status of a build that cannot start (the reason logged).
    int LoadGame() {
        if (!options.dataDir.empty()) Resources::SetDataDir(options.dataDir);
        if (!PersistentFolder::EnsureExists())
            return CannotStart("cannot use the save folder " + PersistentFolder::Path());
        // Installed unopened, it keeps the mixer and listener settings the scene makes as it is built; the
        // device opens with the window.
        AudioOutput::Install(&sound);
        scene = std::make_unique<Scene>();
        Scene::SetCurrent(scene.get());
        AppSceneOptions appOptions;
        appOptions.touches = finger;
        std::string error;
        application = AppScene::Build(*scene, appOptions, &error);
        if (!application) return CannotStart(error);
        // The publisher's videos on screen, over everything; with the panel a video waits for its button.
        Canvas* adCanvas = uibuild::CreateCanvas(*scene, "Ads", 100);
        UIFakeVideoPanel::Create(adCanvas->transform(), application->publisher);
        return 0;
    }

    bool Start() {
        if (!platform.Open(WindowDesc{})) return false;
        // A counted run (a screenshot) steps fixed frames as fast as they draw; playing keeps the
        // application's rate, also on faster displays and where vsync does nothing.
        if (options.frames > 0) {
            platform.SetVsync(false);
        } else {
            platform.SetFrameRateLimit(AppController::kTargetFrameRate);
        }
        device = std::make_unique<RenderDevice>(GraphicsBackend::OpenGLES3);
        if (!device->Setup()) return false;
        renderer = std::make_unique<SceneRenderer>(*device);
        renderer->Setup();  // what is missing is logged; the rest is drawn
        sound.OpenAndInstall();
#ifndef __EMSCRIPTEN__
        // The window's clipboard exists once the window does (the page's is installed with the services).
        static GlfwClipboard clipboard;
        Clipboard::Install(&clipboard);
#endif
        Log::Info("Globe Rush on {0}, device language {1}", Platform::BackendName(),
                  SystemLanguageName(SystemLanguages::Current()));
        lastTime = platform.Time();
        // A hidden page draws no more frames: its pause (the finger let go, the save flushed) happens in
        // the browser's notice, not in a frame that may never come.
        platform.SetNoticeHandler([this](const InputEvent& event) { Handle(event); });
        return true;
    }

    // Enter or Space: the forward button of the screen on show (play, validate once it shows, continue, the
    // level reward's continue, no thanks then retry), tapped at its centre through the UI's dispatch like
    // any press, so a hidden, disabled or covered button takes nothing and the screen's own rules apply.
    void PressForward() {
        const GameScreens& s = application->screens;
        const UIMenuBase* top = s.menus ? s.menus->TopMenu() : nullptr;
        auto shown = [](const Ref<Button>& b) { return b && b->gameObject()->activeInHierarchy(); };
        Ref<Button> button;
        if (top == nullptr) {
            return;
        } else if (top == s.mainMenu) {
            button = s.mainMenu->playButton;
        } else if (top == s.coreGame) {
            button = s.coreGame->validateButton;
        } else if (top == s.victory) {
            button = shown(s.victory->continueButton) ? s.victory->continueButton
                                                      : s.victory->continueNoCoinsButton;
        } else if (top == s.levelRewards) {
            button = s.levelRewards->continueButton;
        } else if (top == s.gameOver) {
            button = shown(s.gameOver->retryButton) ? s.gameOver->retryButton : s.gameOver->noThanksButton;
        }
        PointerInput* ui = PointerInput::Current();
        if (ui == nullptr || !shown(button)) return;
        const Rect r = RectTransform::Of(button->gameObject())->ScreenRect();
        const glm::vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        ui->PointerDown(kKeyPointerId, centre);
        ui->PointerUp(kKeyPointerId, centre);
    }

    // False: the back key was not used by the game and the application leaves.
    bool Handle(const InputEvent& event) {
        switch (event.type) {
            case InputEventType::KeyDown:
                if (PointerInput* ui = PointerInput::Current(); ui != nullptr && event.key == Key::Backspace)
                    ui->BackspacePressed();
                if (!event.repeat && (event.key == Key::Enter || event.key == Key::Space)) PressForward();
                return true;
            case InputEventType::KeyUp:
                // A page is left, not quit: there an unused back key does nothing.
                if (event.key == Key::Escape && !ApplicationEvents::BackKeyReleased()) {
#ifndef __EMSCRIPTEN__
                    return false;
#endif
                }
                return true;
            case InputEventType::Back:
                platform.AnswerBack(ApplicationEvents::BackKeyReleased());
                return true;
            case InputEventType::Focus:
                finger->Cancel();
                ApplicationEvents::onApplicationFocus.Invoke(event.focused);
                return true;
            case InputEventType::Background:
                if (event.background == inBackground) return true;
                inBackground = event.background;
                finger->Cancel();
                ApplicationEvents::onApplicationPause.Invoke(event.background);
                return true;
            case InputEventType::Text:
                if (PointerInput* ui = PointerInput::Current()) ui->TextEntered(Utf8Of(event.codepoint));
                return true;
            default:
                pointer.Feed(event);
                return true;
        }
    }

    // With --trace-player, twice a second: where the player's marker stands, how the globe is turned and
    // where the marker is drawn (framebuffer pixels from the top-left), for the tests that look under it.
    void TracePlayer(const FramebufferSize& size) {
        if (!options.tracePlayer || frame % 30 != 0) return;
        const CoreController& core = *application->match.controller;
        const Opponent* player = core.PlayerOpponent.Get();
        const Earth* earth = core.CurrentEarth.Get();
        if (!player || !earth || !player->marker) return;
        const glm::vec2 coord = player->marker->GetCoord();
        std::printf("player: frame %d lat %.3f lon %.3f globe pitch %.3f yaw %.3f", frame,
                    static_cast<double>(coord.x), static_cast<double>(coord.y),
                    static_cast<double>(earth->xRotation), static_cast<double>(earth->yRotation));
        glm::vec2 at;
        if (player->marker->visual &&
            renderer->ProjectToPixels(player->marker->visual->transform()->position(), size.width,
                                      size.height, at))
            std::printf(" marker %.1f %.1f", static_cast<double>(at.x), static_cast<double>(at.y));
        std::printf("\n");
        std::fflush(stdout);
    }

    // One frame; false once the app is done.
    bool Frame() {
        platform.PollEvents();
        const FramebufferSize size = platform.GetFramebufferSize();
        finger->SetScreenHeight(static_cast<float>(size.height));
        FitCanvases(size);
        for (const InputEvent& event : platform.Input())
            if (!Handle(event)) return false;
        const double now = platform.Time();
        // In the background the game stands still, as a phone's app would; its clock does not jump on return.
        if (inBackground && options.frames == 0) {
            lastTime = now;
            return true;
        }
        // A screenshot run steps a fixed time per frame, so the same command draws the same picture.
        float deltaTime = options.frames > 0 ? kFixedFrameSeconds : static_cast<float>(now - lastTime);
        if (deltaTime > kMaxFrameSeconds) deltaTime = kMaxFrameSeconds;
        lastTime = now;
        scene->Tick(deltaTime);
        pointer.EndFrame();
        TracePlayer(size);
        // A challenge code given at start (--challenge, the page's ?challenge=): offered over the menu that
        // the first frame shows, its problem said there when it cannot be played.
        if (frame == 0 && !options.challenge.empty()) application->screens.playCode->Offer(options.challenge);

        renderer->Draw(*scene, size.width, size.height);
        ++frame;
        const bool last = options.frames > 0 && frame >= options.frames;
        if (last && !options.screenshot.empty()) exitCode = WriteScreenshot() ? 0 : 1;
        platform.SwapBuffers();
        return !last;
    }

    bool WriteScreenshot() {
        Bitmap image;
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

// The application played by the bot, as the command line asks for it (in the window or headless).
HeadlessOptions ApplicationRun(const CommandLine& o) {
    HeadlessOptions run;
    run.matches = o.matches;
    run.seed = o.seed;
    run.skill = o.skill;
    run.tapPace = o.tapPace;
    run.tapHzLow = o.tapHzLow;
    run.tapHzHigh = o.tapHzHigh;
    run.dataDir = o.dataDir;
    run.maxSeconds = o.maxSeconds;
    run.application = true;
    run.saveDir = o.saveDir;
    run.language = o.language;
    if (o.cohortGiven) run.cohort = o.cohort;
    run.daily = o.daily;
    if (!o.date.empty()) run.day = UtcDay::Parse(o.date);
    run.challenge = o.challenge;
    return run;
}

#ifdef __EMSCRIPTEN__
// The page with ?autoplay=1 (the page turns its query into a command line): the headless runner's bot plays
// the application at fixed 1/60 s frames, the very run --headless --autoplay makes (so the same event log),
// drawn as it plays: each of the browser's animation frames plays the page's Module.autoplaySpeed frames
// (its &speed=, 4 unless told; 1 is real time) and draws the last one. The save is a temporary folder,
// never the player's. Module.autoplayProgress says how far it is (frames played, the match, whether the
// final battle is on); at the end the report goes to the console and, with the event log, to the page
// (Module.autoplay), where the browser tests read it.
struct PageAutoplay {
    Platform platform;
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<SceneRenderer> renderer;
    std::ostringstream events;
    std::ostringstream report;
    std::unique_ptr<HeadlessRun> run;
    std::vector<Subscription> battleWatch;
    bool inBattle = false;  // from the final battle's start to the match's end
    long long played = 0;

    int status = 0;

    // True once the run is set up and playing; false with `status` when it could not start.
    bool Start(const CommandLine& o) {
        status = 1;
        if (!platform.Open(WindowDesc{})) return false;
        device = std::make_unique<RenderDevice>(GraphicsBackend::OpenGLES3);
        if (!device->Setup()) return false;
        renderer = std::make_unique<SceneRenderer>(*device);
        renderer->Setup();
        HeadlessOptions options = ApplicationRun(o);
        options.eventsStream = &events;
        run = std::make_unique<HeadlessRun>(options, report);
        if (!run->Step()) return Publish();
        CoreController& watched = run->Runner().Controller();
        battleWatch.push_back(watched.onFinalBattleStart.Subscribe([this] { inBattle = true; }));
        battleWatch.push_back(watched.onGameWon.Subscribe([this] { inBattle = false; }));
        battleWatch.push_back(watched.onGameOver.Subscribe([this] { inBattle = false; }));
        return true;
    }

    // False once the run is over.
    bool Frame() {
        platform.PollEvents();  // the bot plays: the page's input is not the game's
        const int steps = std::max(1, webpage::AutoplaySpeed());
        for (int i = 0; i < steps; ++i) {
            if (!run->Step()) return Publish();
            ++played;
        }
        const FramebufferSize size = platform.GetFramebufferSize();
        FitCanvases(size);
        renderer->Draw(run->Runner().GetScene(), size.width, size.height);
        webpage::PublishAutoplayProgress(played, run->Runner().MatchesPlayed() + 1, inBattle);
        return true;
    }

    bool Publish() {
        battleWatch.clear();
        status = run->Status();
        run.reset();  // the save folder and the log as they were
        std::cout << report.str() << std::flush;
        webpage::PublishAutoplay(status, report.str(), events.str());
        return false;
    }
};

int RunPageAutoplay(const CommandLine& o) {
    // The main loop outlives main()'s stack: never freed, as the page's application is not.
    auto* autoplay = new PageAutoplay();
    if (!autoplay->Start(o)) return autoplay->status;
    autoplay->platform.RunLoop([autoplay] { return autoplay->Frame(); });
    return 0;
}
#endif

#ifndef __EMSCRIPTEN__  // a page has no command line
const char* StateName(const CoreController& core) {
    if (core.IsState(core.GS_WARMUP)) return "GS_WARMUP";
    if (core.IsState(core.GS_PRE_START)) return "GS_PRE_START";
    if (core.IsState(core.GS_STARTED)) return "GS_STARTED";
    if (core.IsState(core.GS_ROUND_ENDING)) return "GS_ROUND_ENDING";
    if (core.IsState(core.GS_SECTION_TRANSTION)) return "GS_SECTION_TRANSTION";
    if (core.IsState(core.GS_WON)) return "GS_WON";
    if (core.IsState(core.GS_GAME_OVER)) return "GS_GAME_OVER";
    return "-";
}

// --autoplay in the window: the headless runner's bot plays the application, every frame a fixed 1/60 s
// drawn by the scene renderer, so a seed gives the same pictures. With --screenshots DIR, a PNG every
// --every seconds of game time (DIR/frame-000060.png ...) and, per picture, a line in DIR/shots.txt: the
// file, the match state, and where the camera projects the globe's centre and the player's marker, for the
// tests that look at the pixels: the globe's centre, the player's marker, the death circle (its centre and
// four points halfway to its rim), the soldiers' feet, and "battle" during the final battle. With
// --shots-only the other frames are played without being drawn. The save is a temporary folder unless
// --save-dir says otherwise.
int RunWindowAutoplay(const CommandLine& o) {
    Platform platform;
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<SceneRenderer> renderer;
    std::unique_ptr<HeadlessRunner> runner;
    std::unique_ptr<OutputFile> shotList;
    long frame = 0;
    const long every = std::max(1L, std::lround(static_cast<double>(o.everySeconds) * 60.0));
    bool shotFailed = false;
    bool inBattle = false;  // from the final battle's start to the match's end
    std::vector<Subscription> battleWatch;

    auto writeShot = [&](int width, int height) {
        Bitmap image;
        std::string error;
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06ld.png", frame);
        const std::string file = o.screenshots + "/" + name;
        if (!device->ReadFramebuffer(image) || !WritePng(image, file, &error)) {
            Log::Error("Screenshot: {0}", error.empty() ? "cannot read the frame" : error);
            return false;
        }
        CoreController& core = runner->Controller();
        std::ostream& list = shotList->Stream();
        list << name << " frame " << frame << " size " << width << " " << height << " state "
             << StateName(core) << (inBattle ? " battle" : "");
        glm::vec2 at;
        if (const Earth* earth = core.CurrentEarth.Get();
            earth && renderer->ProjectToPixels(earth->transform()->position(), width, height, at))
            list << " globe " << at.x << " " << at.y;
        const Opponent* player = core.PlayerOpponent.Get();
        if (player && player->marker && player->marker->visual &&
            renderer->ProjectToPixels(player->marker->visual->transform()->position(), width, height, at))
            list << " marker " << at.x << " " << at.y;
        // The death circle while it is on the globe: its centre and four points halfway to its rim.
        const GameObject* zone = runner->GetScene().FindObject(core.def->eliminationZone);
        const GeoTargetMarker* zoneMarker = zone ? zone->GetComponent<GeoTargetMarker>() : nullptr;
        if (GameObject* disc = zoneMarker ? zoneMarker->visual.Get() : nullptr;
            disc && disc->activeInHierarchy() && disc->transform()->lossyScale().x > 0.0f) {
            const glm::mat4 toWorld = disc->transform()->localToWorldMatrix();
            std::ostringstream points;
            int seen = 0;
            for (const glm::vec2 p : {glm::vec2(0.0f), glm::vec2(0.5f, 0.0f), glm::vec2(0.0f, 0.5f),
                                      glm::vec2(-0.5f, 0.0f), glm::vec2(0.0f, -0.5f)}) {
                if (!renderer->ProjectToPixels(glm::vec3(toWorld * glm::vec4(p, 0.0f, 1.0f)), width, height,
                                               at))
                    break;
                points << " " << at.x << " " << at.y;
                ++seen;
            }
            // The same frame again without the circle, for the test to see what the circle changes.
            auto* look = disc->GetComponent<MeshRenderer>();
            if (seen == 5 && look && look->enabled()) {
                char without[48];
                std::snprintf(without, sizeof without, "frame-%06ld-without-circle.png", frame);
                look->SetEnabled(false);
                renderer->Draw(runner->GetScene(), width, height);
                Bitmap plain;
                const bool written =
                    device->ReadFramebuffer(plain) && WritePng(plain, o.screenshots + "/" + without, &error);
                look->SetEnabled(true);
                renderer->Draw(runner->GetScene(), width, height);
                if (!written) {
                    Log::Error("Screenshot: {0}", error.empty() ? "cannot read the frame" : error);
                    return false;
                }
                list << " circle" << points.str() << " without " << without;
            }
        }
        // The soldiers of every army, up to sixteen of them.
        std::ostringstream soldiers;
        int count = 0;
        for (const Ref<Opponent>& op : core.Opponents) {
            if (!op) continue;
            for (const Ref<ArmyCharac>& soldier : op->army) {
                const GeoTargetMarker* m = soldier ? soldier->marker.Get() : nullptr;
                const GameObject* body = m ? m->visual.Get() : nullptr;
                if (count == 16 || !body || !body->activeInHierarchy() ||
                    !renderer->ProjectToPixels(body->transform()->position(), width, height, at))
                    continue;
                soldiers << " " << at.x << " " << at.y;
                ++count;
            }
        }
        if (count > 0) list << " soldiers " << count << soldiers.str();
        list << "\n";
        list.flush();
        return true;
    };

    HeadlessOptions run = ApplicationRun(o);
    run.afterFrame = [&] {
        if (!renderer) return true;  // the first frame runs while the runner is set up, before the window
        platform.PollEvents();
        for (const InputEvent& event : platform.Input())
            if (event.type == InputEventType::KeyUp && event.key == Key::Escape) return false;
        if (platform.ShouldClose()) return false;
        const FramebufferSize size = platform.GetFramebufferSize();
        FitCanvases(size);
        ++frame;
        const bool shot = !o.screenshots.empty() && frame % every == 0;
        if (o.shotsOnly && !shot) return o.frames == 0 || frame < o.frames;
        renderer->Draw(runner->GetScene(), size.width, size.height);
        if (shot && !writeShot(size.width, size.height)) {
            shotFailed = true;
            return false;
        }
        platform.SwapBuffers();
        return o.frames == 0 || frame < o.frames;
    };
    runner = std::make_unique<HeadlessRunner>(run);
    std::string error;
    if (!runner->Setup(&error)) return CannotStart(error);
    CoreController& watched = runner->Controller();
    battleWatch.push_back(watched.onFinalBattleStart.Subscribe([&] { inBattle = true; }));
    battleWatch.push_back(watched.onGameWon.Subscribe([&] { inBattle = false; }));
    battleWatch.push_back(watched.onGameOver.Subscribe([&] { inBattle = false; }));
    if (!o.screenshots.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(o.screenshots, ignored);
        shotList = std::make_unique<OutputFile>();
        if (!shotList->Open(o.screenshots + "/shots.txt")) return CannotStart(shotList->Error());
    }
    if (!platform.Open(WindowDesc{})) return 1;
    platform.SetVsync(false);  // as fast as it draws: the frames are fixed steps anyway
    device = std::make_unique<RenderDevice>(GraphicsBackend::OpenGLES3);
    if (!device->Setup()) return 1;
    renderer = std::make_unique<SceneRenderer>(*device);
    renderer->Setup();
    Log::Info("Autoplay in the window, seed {0}", o.seed);
    while (!runner->Stopped() && runner->MatchesPlayed() < o.matches)
        std::cout << HeadlessRunner::FormatReport(runner->MatchesPlayed() + 1, runner->PlayMatch()) << '\n';
    std::cout << "window autoplay: " << frame << " frames drawn" << std::endl;
    renderer.reset();
    device.reset();
    if (shotList && !shotList->Close()) {
        Log::Error("Screenshot: {0}", shotList->Error());
        return kCannotStartExitStatus;
    }
    return shotFailed ? 1 : 0;
}

// --shot-screen NAME --screenshot FILE: the application in the window at fixed 1/60 s frames, taken to one
// screen through its buttons, the headless bot playing the match (app/shots/ScreenShotRun.h); the PNG is the
// frame in which that screen is on show. The save is a temporary folder, so every picture starts from a new
// player.
int RunShotScreen(const CommandLine& o) {
    const std::optional<ShotScreen> screen = ShotScreenFromName(o.shotScreen);
    if (!screen) {
        std::string names;
        for (ShotScreen s : AllShotScreens())
            names += (names.empty() ? "" : ", ") + std::string(ShotScreenName(s));
        std::fprintf(stderr, "--shot-screen: no screen \"%s\" (the screens: %s)\n", o.shotScreen.c_str(),
                     names.c_str());
        return 1;
    }
    Platform platform;
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<SceneRenderer> renderer;
    std::unique_ptr<ScreenShotRun> run;
    FramebufferSize size{};
    auto draw = [&] {
        if (!renderer) return;  // the first frame runs while the run is set up, before the window
        platform.PollEvents();
        size = platform.GetFramebufferSize();
        FitCanvases(size);
        renderer->Draw(run->GetScene(), size.width, size.height);
    };
    run = std::make_unique<ScreenShotRun>(*screen, o.seed, o.skill, draw);
    run->language = o.language;
    if (o.textSize != 0) run->preferences.emplace_back(Accessibility::kTextSizePreference, o.textSize);
    std::string error;
    if (!run->Setup(&error)) return CannotStart(error);
    if (!platform.Open(WindowDesc{})) return 1;
    platform.SetVsync(false);
    device = std::make_unique<RenderDevice>(GraphicsBackend::OpenGLES3);
    if (!device->Setup()) return 1;
    renderer = std::make_unique<SceneRenderer>(*device);
    renderer->Setup();
    bool written = false;
    while (!run->Failed() && !platform.ShouldClose()) {
        if (run->Step()) {
            Bitmap image;
            if (!device->ReadFramebuffer(image) || !WritePng(image, o.screenshot, &error)) {
                Log::Error("Screenshot: {0}", error.empty() ? "cannot read the frame" : error);
                break;
            }
            Log::Info("Screenshot: {0} ({1}x{2}), the {3} screen", o.screenshot, image.width, image.height,
                      std::string(ShotScreenName(*screen)));
            written = true;
            break;
        }
        platform.SwapBuffers();
    }
    if (run->Failed()) Log::Error("Screenshot of the {0} screen: {1}", o.shotScreen, run->Status());
    renderer.reset();
    device.reset();
    return written ? 0 : 1;
}

#endif

// No window and no GPU: the scene ticks at a fixed 1/60 s and draws into the dummy render device.
int RunHeadless(const CommandLine& options) {
    RenderDevice device(GraphicsBackend::Dummy);
    Scene world;
    SmokeScene scene(world);
    if (!device.Setup() || !scene.CreateGraphics(device)) return 1;
    FrameStats total;
    for (int frame = 0; frame < options.frames; ++frame) {
        world.Tick(kFixedFrameSeconds);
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

namespace gr {

// The password comes on stdin, never on the command line, so that it lands neither in the shell's history
// nor in the process list.
int SetDebugPassword(const std::string& saveDir) {
    if (!saveDir.empty()) PersistentFolder::SetPath(saveDir);
    std::string password;
    if (!std::getline(std::cin, password)) password.clear();
    while (!password.empty() && (password.back() == '\r' || password.back() == '\n')) password.pop_back();
    if (password.empty()) {
        std::fprintf(stderr, "--set-debug-password: no password on stdin (one line, not empty)\n");
        return 1;
    }
    std::string error;
    const bool stored = DebugPassword::Store(password, &error);
    std::fill(password.begin(), password.end(), '\0');
    if (!stored) {
        std::fprintf(stderr, "--set-debug-password: %s\n", error.c_str());
        return 1;
    }
    std::printf("debug password stored in %s\n",
                PersistentFolder::FullPath(DebugPassword::kFileName).c_str());
    return 0;
}

}  // namespace gr

#ifdef __EMSCRIPTEN__
// The page's Module.openLink(url) (web/index.html): an address opened the way the game opens its links (the
// rating link): through the installed opener, so http(s) only, in a new tab. True when it was opened.
extern "C" EMSCRIPTEN_KEEPALIVE int gr_open_link() {
    return gr::ExternalLinks::Open(gr::webpage::TakeLinkRequest()) ? 1 : 0;
}
#endif

int main(int argc, char** argv) {
    const gr::CommandLineResult parsed = gr::ParseCommandLine(argc, argv);
    if (parsed.exit) {
#ifdef __EMSCRIPTEN__
        // The page's query was wrong: shown on the page, as the game's errors are.
        if (parsed.exitCode != 0) gr::Log::Error("{0}", parsed.output);
#endif
        std::fprintf(parsed.exitCode == 0 ? stdout : stderr, "%s\n", parsed.output.c_str());
        return parsed.exitCode;
    }
    gr::InstallPlatformServices();
    if (parsed.options.guide) gr::GuideMe::SetRunOverride(true);
    if (parsed.options.setDebugPassword) return gr::SetDebugPassword(parsed.options.saveDir);
    if (parsed.options.headless && parsed.options.autoplay) {
        const gr::CommandLine& o = parsed.options;
        gr::HeadlessOptions run = gr::ApplicationRun(o);
        run.eventsFile = o.events;
        return gr::RunHeadlessMatches(run, std::cout);
    }
    if (parsed.options.headless) return gr::RunHeadless(parsed.options);
#ifdef __EMSCRIPTEN__
    if (parsed.options.autoplay) return gr::RunPageAutoplay(parsed.options);
#else
    if (parsed.options.autoplay) return gr::RunWindowAutoplay(parsed.options);
    if (!parsed.options.shotScreen.empty()) return gr::RunShotScreen(parsed.options);
#endif

    // On the web the main loop outlives main()'s stack, so the app lives on the heap and is never freed
    // there; natively it is freed when the loop ends.
    auto* app = new gr::App();
    app->options = parsed.options;
    if (const int status = app->LoadGame(); status != 0) {
        delete app;
        return status;
    }
    if (!app->Start()) {
        delete app;
        return 1;
    }
    app->platform.RunLoop([app] { return app->Frame(); });
#ifndef __EMSCRIPTEN__
    // Closed, or left with the back key: what is pending is saved before the window goes.
    gr::ApplicationEvents::onApplicationQuit.Invoke();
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
