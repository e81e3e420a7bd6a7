#pragma once

// ScreenShotRun: one run of `globerush --shot-screen`: the application in a headless runner with nobody
// at its screens, the bot on the match alone (joystick, validation, battle taps), and the director, who
// presses the screens' buttons on the way to the screen asked for and says when it is on show. The window
// (or a test) draws the frames; the run only steps them.
//
//   ScreenShotRun run(ShotScreen::Victory, seed, skill);
//   if (!run.Setup(&error)) ...
//   while (!run.Failed()) if (run.Step()) { picture of this frame; break; }

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/shots/ScreenShotDirector.h"
#include "platform/engine/SystemLanguage.h"

namespace gr {

class AppScene;
class HeadlessBot;
class HeadlessRunner;
class Scene;

class ScreenShotRun {
public:
    // `afterFrame` is called inside each frame, after the scene's tick (the window draws there).
    ScreenShotRun(ShotScreen screen, std::uint32_t seed, float skill, std::function<void()> afterFrame = {});
    ~ScreenShotRun();

    // Set before Setup: the device language, and preferences the run's fresh save starts with.
    SystemLanguage language = SystemLanguage::English;
    std::vector<std::pair<std::string, int>> preferences;

    bool Setup(std::string* error);
    // One frame of 1/60 s; true in the frame of the picture.
    bool Step();
    bool Failed() const;
    const std::string& Status() const;
    AppScene& Application();
    Scene& GetScene();

private:
    ShotScreen screen;
    std::uint32_t seed;
    float skill;
    std::function<void()> afterFrame;
    std::unique_ptr<HeadlessRunner> runner;
    std::unique_ptr<HeadlessBot> bot;
    std::unique_ptr<ScreenShotDirector> director;
    std::string setupStatus = "not set up";
};

}  // namespace gr
