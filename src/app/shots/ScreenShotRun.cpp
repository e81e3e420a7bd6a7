#include "app/shots/ScreenShotRun.h"

#include <utility>

#include "actors/contestants/ContestantPalette.h"
#include "app/AppScene.h"
#include "app/headless/HeadlessBot.h"
#include "app/headless/HeadlessRunner.h"
#include "match/CoreController.h"

namespace gr {

ScreenShotRun::ScreenShotRun(ShotScreen screen, std::uint32_t seed, float skill,
                             std::function<void()> afterFrame)
    : screen(screen), seed(seed), skill(skill), afterFrame(std::move(afterFrame)) {}

ScreenShotRun::~ScreenShotRun() = default;

bool ScreenShotRun::Setup(std::string* error) {
    HeadlessOptions options;
    options.application = true;
    // Nobody at the screens: the director presses what it needs, and the end screens wait for the picture.
    options.autoplay = false;
    options.shop = false;
    options.seed = seed;
    options.skill = skill;
    options.language = language;
    options.preferences = preferences;
    if (screen == ShotScreen::ColourBlind)
        options.preferences.emplace_back(ContestantPalette::kPreference, 1);
    options.afterFrame = [this] {
        if (afterFrame) afterFrame();
        return true;
    };
    runner = std::make_unique<HeadlessRunner>(options);
    if (!runner->Setup(error)) return false;
    // The bot on the match alone: without the screens it validates by the match's rule, as the button does.
    MatchScene& match = runner->Application()->match;
    bot = std::make_unique<HeadlessBot>(*match.controller, *match.input, MakeWindowFinger(*runner->Pointer()),
                                        skill, seed);
    director = std::make_unique<ScreenShotDirector>(screen, *runner->Application());
    return true;
}

bool ScreenShotRun::Step() {
    if (!director || director->Failed()) return false;
    bot->BeforeFrame();
    // The runner ends the finger's frame after the tick.
    runner->Tick();
    return director->AfterFrame();
}

bool ScreenShotRun::Failed() const {
    return !director || director->Failed();
}

const std::string& ScreenShotRun::Status() const {
    return director ? director->Status() : setupStatus;
}

AppScene& ScreenShotRun::Application() {
    return *runner->Application();
}

Scene& ScreenShotRun::GetScene() {
    return runner->GetScene();
}

}  // namespace gr
