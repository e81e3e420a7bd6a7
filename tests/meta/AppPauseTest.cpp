#include <gtest/gtest.h>

#include <string>

#include "app/AppScene.h"
#include "app/headless/HeadlessRunner.h"
#include "match/CoreController.h"
#include "meta/app/AppController.h"
#include "platform/engine/Log.h"
#include "toolkit/util/ApplicationEvents.h"
#include "toolkit/util/PauseController.h"

namespace gr {
namespace {

// The window's background notice reaches the application's pause state: ignored at the menu, a pause once
// a match is under way, and nothing more when the application comes back (no auto-resume).
TEST(AppPauseTest, GoingToTheBackgroundPausesAMatchNotTheMenu) {
    HeadlessOptions options;
    options.application = true;
    options.autoplay = false;  // nobody plays: the match waits at its first round
    options.seed = 4;
    LogCapture quiet;
    HeadlessRunner runner(options);
    std::string error;
    ASSERT_TRUE(runner.Setup(&error)) << error;
    AppScene& app = *runner.Application();
    ASSERT_NE(app.pause, nullptr);
    int paused = 0;
    Subscription counted = app.pause->onGamePaused.Subscribe([&paused] { ++paused; });

    ApplicationEvents::onApplicationPause.Invoke(true);
    ApplicationEvents::onApplicationPause.Invoke(false);
    EXPECT_EQ(paused, 0) << "paused at the menu";
    EXPECT_FALSE(app.pause->Paused());

    app.app->Go();
    CoreController& core = runner.Controller();
    for (int frame = 0; frame < 600 && !core.IsState(core.GS_STARTED); ++frame) runner.Tick();
    ASSERT_TRUE(core.IsState(core.GS_STARTED));
    EXPECT_TRUE(app.pause->Started());

    ApplicationEvents::onApplicationPause.Invoke(true);
    EXPECT_EQ(paused, 1);
    EXPECT_TRUE(app.pause->Paused());
    ApplicationEvents::onApplicationPause.Invoke(true);  // told twice: paused once
    EXPECT_EQ(paused, 1);
    ApplicationEvents::onApplicationPause.Invoke(false);
    EXPECT_TRUE(app.pause->Paused());
}

}  // namespace
}  // namespace gr
