/*
 * Exercises version data, application events and the small scene components of the toolkit. Scenes
 * are stepped with Tick, which takes the length of the frame, so behaviour spread over time can be
 * checked against exact figures. Tests about real time set the time scale to 0, which stops game
 * time while unscaled time runs on. The application events, the orientation platform and the data
 * folder are reached through static calls, and tests that replace the last two put them back. A
 * LogCapture is created ahead of the calls whose messages it checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ScreenOrientation.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "toolkit/util/AnimDisabler.h"
#include "toolkit/util/ApplicationEvents.h"
#include "toolkit/util/CameraUtils.h"
#include "toolkit/util/ComponentsUtils.h"
#include "toolkit/util/DisableOnStart.h"
#include "toolkit/util/FacingCamera.h"
#include "toolkit/util/FpsCounter.h"
#include "toolkit/util/PauseController.h"
#include "toolkit/util/PlaceBetween.h"
#include "toolkit/util/ScreenAutorotation.h"
#include "toolkit/util/SortingLayer.h"
#include "toolkit/util/UniqueInstance.h"
#include "toolkit/util/VersionData.h"
#include "toolkit/util/VersionUtils.h"

namespace gr {
namespace {

// ---- UniqueInstance -----------------------------------------------------------------------------------

class LocalizationManager : public UniqueInstance<LocalizationManager> {
public:
    int created = 0;

protected:
    void OnCreate() override { ++created; }
};

TEST(UniqueInstance, FirstRegistersSecondIsRefusedWithAWarning) {
    LogCapture log;
    Scene scene;
    EXPECT_EQ(LocalizationManager::Instance(), nullptr);
    auto* first = scene.CreateObject("A")->AddComponent<LocalizationManager>();
    auto* second = scene.CreateObject("B")->AddComponent<LocalizationManager>();
    EXPECT_EQ(LocalizationManager::Instance(), first);
    // The message carries the bare class name, without the namespaces around it.
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"There is more than one instance of type LocalizationManager"});
    EXPECT_EQ(first->created, 1);
    EXPECT_EQ(second->created, 1) << "the creation hook runs for the refused one too";

    // A component that goes away may clear the registration only if it is the registered one.
    // Otherwise destroying the second would unregister the first.
    Object::Destroy(second->gameObject());
    scene.FlushDestroyed();
    EXPECT_EQ(LocalizationManager::Instance(), first) << "losing the refused one changes nothing";
}

TEST(UniqueInstance, DestroyedInstanceNoLongerCounts) {
    LogCapture log;
    Scene scene;
    auto* first = scene.CreateObject("A")->AddComponent<LocalizationManager>();
    // Takes effect at once, with no flush, so the place is free again on the next line.
    Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(LocalizationManager::Instance(), nullptr);
    auto* next = scene.CreateObject("B")->AddComponent<LocalizationManager>();
    EXPECT_EQ(LocalizationManager::Instance(), next);
    // The second registration found the place empty, so it is not a duplicate and gives no
    // warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST(UniqueInstance, CreationWaitsForTheObjectToBeActive) {
    Scene scene;
    GameObject* go = scene.CreateObject("Later");
    // Switched off before the component is added, so that adding it cannot run the creation hook
    // yet.
    go->SetActive(false);
    auto* manager = go->AddComponent<LocalizationManager>();
    EXPECT_EQ(LocalizationManager::Instance(), nullptr);
    go->SetActive(true);
    EXPECT_EQ(LocalizationManager::Instance(), manager);
    // Activation runs the postponed hook, and runs it once.
    EXPECT_EQ(manager->created, 1);
}

// ---- ComponentsUtils ----------------------------------------------------------------------------------

struct Marker : Component {};
// User is where each search starts; Marker is what is searched for.
struct User : Component {};

TEST(ComponentsUtils, FillsOnlyEmptyReferences) {
    Scene scene;
    // Middle has no Marker at first, Top has one above it and Bottom one below, so each direction
    // of search has exactly one possible result.
    GameObject* top = scene.CreateObject("Top");
    GameObject* middle = scene.CreateObject("Middle", top->transform());
    GameObject* bottom = scene.CreateObject("Bottom", middle->transform());
    auto* user = middle->AddComponent<User>();
    auto* above = top->AddComponent<Marker>();
    auto* below = bottom->AddComponent<Marker>();

    Ref<Marker> found;
    // This form fills the reference passed in and returns whether it is set afterwards; the form
    // with an explicit type returns the component or null.
    EXPECT_FALSE(ComponentsUtils::GetRequiredComponent(user, found));
    EXPECT_FALSE(found);
    EXPECT_EQ(ComponentsUtils::GetRequiredComponent<Marker>(user), nullptr);

    EXPECT_TRUE(ComponentsUtils::GetRequiredComponentInChildren(user, found));
    EXPECT_EQ(found.Get(), below);
    // found already holds the Marker from below, so the call succeeds without replacing it. A new
    // search upwards would have given the one on Top.
    EXPECT_TRUE(ComponentsUtils::GetRequiredComponentInParent(user, found));
    EXPECT_EQ(found.Get(), below) << "an existing reference is kept";

    Ref<Marker> up;
    EXPECT_TRUE(ComponentsUtils::GetRequiredComponentInParent(user, up));
    EXPECT_EQ(up.Get(), above);

    // With a Marker on Middle itself, the lookup that failed at the start of the test now
    // succeeds.
    auto* own = middle->AddComponent<Marker>();
    Ref<Marker> same;
    EXPECT_TRUE(ComponentsUtils::GetRequiredComponent(user, same));
    EXPECT_EQ(same.Get(), own);
    EXPECT_EQ(ComponentsUtils::GetRequiredComponent<Marker>(user), own);
}

// ---- Version ------------------------------------------------------------------------------------------

TEST(VersionData, Texts) {
    // The code is major * 1000000 + minor * 1000 + build, so 2.3.45 gives 2000000 + 3000 + 45 =
    // 2003045. The cloud build number appears only in the full debug text. The last row puts the
    // largest three-digit build into the code and a slash into the branch, which is kept as it
    // stands.
    struct Case {
        int major, minor, build, cloud;
        const char* branch;
        const char* commit;
        int code;
        const char* longName;
        const char* name;
        const char* source;
        const char* full;
    } cases[] = {
        {2, 3, 45, 7, "main", "1a2b3c", 2003045, "2.3.45", "2.3", "main-1a2b3c", "2.3.45-7-main-1a2b3c"},
        {0, 1, 1, 0, "local", "unknown", 1001, "0.1.1", "0.1", "local-unknown", "0.1.1-0-local-unknown"},
        {10, 0, 999, 1234, "release/1", "ff", 10000999, "10.0.999", "10.0", "release/1-ff",
         "10.0.999-1234-release/1-ff"},
    };
    for (const Case& c : cases) {
        VersionData v;
        v.VersionMajor = c.major;
        v.VersionMinor = c.minor;
        v.VersionBuild = c.build;
        v.CloudBuildNumber = c.cloud;
        v.Branch = c.branch;
        v.CommitId = c.commit;
        EXPECT_EQ(v.GetVersionCode(), c.code);
        EXPECT_EQ(v.GetVersionLongName(), c.longName);
        EXPECT_EQ(v.GetVersionName(), c.name);
        EXPECT_EQ(v.GetSourceVersion(), c.source);
        EXPECT_EQ(v.GetFullDebugVersion(), c.full);
    }
}

TEST(VersionUtils, ParseKeepsDefaultsAndNamesWhatIsWrong) {
    // Only two keys are given; the remaining fields must keep the defaults of VersionData.
    VersionDataResult partial = VersionUtils::ParseVersionData(R"({"VersionMajor": 4, "Branch": "dev"})");
    ASSERT_TRUE(partial.data.has_value());
    EXPECT_EQ(partial.data->VersionMajor, 4);
    EXPECT_EQ(partial.data->VersionMinor, 1);
    EXPECT_EQ(partial.data->VersionBuild, 1);
    EXPECT_EQ(partial.data->Branch, "dev");
    EXPECT_EQ(partial.data->CommitId, "unknown");

    // Each message names the key at fault. A fraction is refused and not rounded, and a whole
    // number too large for an int gets a message with the allowed range instead of being cut down.
    // The last text breaks off after 17 characters, so the syntax error is at column 18, just past
    // its end.
    struct Bad {
        const char* json;
        const char* error;
    } bad[] = {
        {R"({"VersionMinor": "1"})", "data/Version.json: /VersionMinor: expected an integer"},
        {R"({"VersionBuild": 1.5})", "data/Version.json: /VersionBuild: expected an integer"},
        {R"({"CommitId": 12})", "data/Version.json: /CommitId: expected a string"},
        {R"({"VersionMajor": 99999999999})",
         "data/Version.json: /VersionMajor: expected an integer from -2147483648 to 2147483647"},
        {R"([1, 2])", "data/Version.json: expected an object"},
        {R"({"VersionMajor": )", "data/Version.json: expected JSON: syntax error at line 1, column 18"},
    };
    for (const Bad& b : bad) {
        VersionDataResult r = VersionUtils::ParseVersionData(b.json);
        EXPECT_FALSE(r.data.has_value()) << b.json;
        EXPECT_EQ(r.error, b.error) << b.json;
    }
}

// Gives each test a data folder of its own and points Resources at it, so the tests can write a
// version file without touching the shipped one.
class VersionFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name keeps the folders of this class apart, and the random seed of the run is
        // added to it.
        dir = std::filesystem::temp_directory_path() /
              ("gr-version-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        Resources::SetDataDir(dir.string());
    }
    void TearDown() override {
        // Resources is turned away from the folder before the folder is deleted, so later tests do
        // not look for their data in a place that is gone.
        Resources::SetDataDir("");
        std::filesystem::remove_all(dir);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is complete
    // in the file before the next line of a test reads it.
    void Write(const std::string& text) { std::ofstream(dir / "Version.json") << text; }

    std::filesystem::path dir;
};

TEST_F(VersionFileTest, LoadsTheVersionResource) {
    Write(R"({"VersionMajor": 2, "VersionMinor": 3, "VersionBuild": 45, "Branch": "main"})");
    const VersionData v = VersionUtils::GetVersionData();
    EXPECT_EQ(v.GetVersionCode(), 2003045);
    EXPECT_EQ(v.Branch, "main");
}

TEST_F(VersionFileTest, MissingOrDamagedFileGivesTheDefaultsWithAnError) {
    LogCapture log;
    // Nothing has been written yet, so this read finds no file at all.
    EXPECT_EQ(VersionUtils::GetVersionData().GetVersionLongName(), "0.1.1");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    Write(R"({"VersionMajor": "two"})");
    // Reads the file again, so the earlier failure must not have been remembered. The wrong type
    // in one key gives the default and a second error.
    const VersionData v = VersionUtils::GetVersionData();
    EXPECT_EQ(v.VersionMajor, 0);
    // Named as opened: the data folder is this test's own.
    EXPECT_EQ(log.Texts(LogLevel::Error).back(),
              (dir / "Version.json").string() + ": /VersionMajor: expected an integer");
}

TEST(VersionUtils, ShippedRecord) {
    LogCapture log;
    const VersionData v = VersionUtils::GetVersionData();
    // The version text below is the same as that of the defaults, so the absence of an error is
    // what shows that the shipped record was really read.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(v.GetVersionLongName(), "0.1.1");
    EXPECT_EQ(v.Branch, "main");
}

TEST(VersionUtils, SavingIsRefusedAtRunTime) {
    LogCapture log;
    VersionUtils::SaveVersionData(VersionData{});
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{
                  "SaveVersionData should be called only in editor (nothing done outside editor)"});
}

// ---- PauseController ----------------------------------------------------------------------------------

class PauseControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        pause = scene.CreateObject("Pause")->AddComponent<PauseController>();
        subs.push_back(pause->onGamePaused.Subscribe([this] { events.push_back("paused"); }));
        subs.push_back(pause->onGameResuming.Subscribe([this] { events.push_back("resuming"); }));
        subs.push_back(pause->onGameResumed.Subscribe([this] {
            events.push_back("resumed");
            // The time is taken inside the handler, at the moment the event fires, so the test can
            // measure the wait to the exact tick.
            resumedAt = Time::unscaledTimeAsDouble();
        }));
        Time::SetTimeScale(0.0f);  // the game clock is stopped while paused: only real time runs
    }
    // Hands over the events so far and leaves the list empty, so each check sees only what
    // happened since the one before.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    Scene scene;
    PauseController* pause = nullptr;
    std::vector<Subscription> subs;
    std::vector<std::string> events;
    double resumedAt = -1.0;
};

using Events = std::vector<std::string>;

TEST_F(PauseControllerTest, PauseBeforeStartDoesNothing) {
    pause->Pause();
    // The application going away must respect the same condition as the direct call: no game has
    // been started, so there is nothing to pause.
    ApplicationEvents::onApplicationPause.Invoke(true);
    EXPECT_FALSE(pause->Paused());
    EXPECT_EQ(Take(), Events{});
}

TEST_F(PauseControllerTest, ResumeCountsDownInRealTime) {
    pause->resumingCountdown = 3;
    pause->StartGame();
    pause->Pause();
    EXPECT_TRUE(pause->Paused());
    EXPECT_EQ(Take(), Events{"paused"});

    // Half a second passes between the pause and the call to Resume, so a countdown measured from
    // the pause would end too early and fail below.
    scene.Tick(0.5f);
    const double resumeCalledAt = Time::unscaledTimeAsDouble();
    pause->Resume();
    // Resume only announces the countdown. Paused() stays true until it has run out, which the
    // loop below relies on.
    EXPECT_EQ(Take(), Events{"resuming"});
    EXPECT_TRUE(pause->Resuming());
    EXPECT_FLOAT_EQ(pause->ResumingRemainingTime(), 3.0f);

    scene.Tick(1.0f);
    EXPECT_FLOAT_EQ(pause->ResumingRemainingTime(), 2.0f);
    // The limit of 500 ticks, a little over 8 seconds, ends the loop if the game does not resume;
    // the check for the event then fails instead of the test hanging.
    for (int i = 0; i < 500 && pause->Paused(); ++i) scene.Tick(1.0f / 60.0f);
    EXPECT_EQ(Take(), Events{"resumed"});
    EXPECT_FALSE(pause->Paused());
    EXPECT_FALSE(pause->Resuming());
    const double waited = resumedAt - resumeCalledAt;
    EXPECT_GT(waited, 3.0);
    // The end of the countdown is noticed on a tick, so it can come up to one tick of 1/60 s late.
    // The extra 1e-6 is for rounding in the summed time.
    EXPECT_LE(waited, 3.0 + 1.0 / 60.0 + 1e-6);
    EXPECT_EQ(pause->ResumingRemainingTime(), 0.0f);
    EXPECT_EQ(Time::time(), 0.0f) << "none of it was game time";
}

TEST_F(PauseControllerTest, ZeroCountdownResumesAtOnce) {
    pause->resumingCountdown = 0;
    pause->StartGame();
    pause->Pause();
    // Drops the paused event, so the next check shows what Resume alone causes.
    Take();
    pause->Resume();
    // Without a countdown there is no resuming event, and no tick is needed.
    EXPECT_EQ(Take(), Events{"resumed"});
    EXPECT_FALSE(pause->Paused());
}

TEST_F(PauseControllerTest, FollowsTheApplicationGoingAwayAndComingBack) {
    pause->resumingCountdown = 1;
    pause->StartGame();
    // The argument is true when the application goes away and false when it comes back.
    ApplicationEvents::onApplicationPause.Invoke(false);
    EXPECT_EQ(Take(), Events{}) << "coming back while playing changes nothing";
    ApplicationEvents::onApplicationPause.Invoke(true);
    // Going away a second time while already paused must not fire the event again.
    ApplicationEvents::onApplicationPause.Invoke(true);
    EXPECT_EQ(Take(), Events{"paused"});
    ApplicationEvents::onApplicationPause.Invoke(false);
    EXPECT_EQ(Take(), Events{}) << "no autoResume: stays paused";
    EXPECT_TRUE(pause->Paused());

    // The game is still paused from before, so with the flag set another return is enough to start
    // the countdown.
    pause->autoResume = true;
    ApplicationEvents::onApplicationPause.Invoke(false);
    EXPECT_EQ(Take(), Events{"resuming"});
    ApplicationEvents::onApplicationPause.Invoke(true);  // away again during the countdown
    EXPECT_FALSE(pause->Resuming());
    EXPECT_TRUE(pause->Paused());
    // Paused() was true throughout the countdown, yet the event fires again, so listeners that
    // reacted to resuming learn that the pause goes on.
    EXPECT_EQ(Take(), Events{"paused"});
    // Two seconds are longer than the countdown of one, so a countdown left running would end here
    // and show up as an event.
    scene.Tick(2.0f);
    EXPECT_EQ(Take(), Events{}) << "the countdown was cancelled, not run out in the background";
    ApplicationEvents::onApplicationPause.Invoke(false);
    EXPECT_EQ(Take(), Events{"resuming"}) << "a fresh countdown on return";
    scene.Tick(1.5f);
    EXPECT_EQ(Take(), Events{"resumed"});
}

TEST_F(PauseControllerTest, StoppedOrDisabledControllerDoesNotPause) {
    pause->StartGame();
    pause->StopGame();
    pause->Pause();
    EXPECT_FALSE(pause->Paused());
    // Started again, so that only the disabling below can be what prevents the pause.
    pause->StartGame();
    pause->SetEnabled(false);
    pause->Pause();
    // A disabled controller must ignore the application event as well as the direct call.
    ApplicationEvents::onApplicationPause.Invoke(true);
    EXPECT_FALSE(pause->Paused());
    EXPECT_EQ(Take(), Events{});
}

// ---- ScreenAutorotation -------------------------------------------------------------------------------

TEST(ScreenAutorotation, FollowsTheDeviceSettingOnFocus) {
    Scene scene;
    RecordingScreenOrientation device;
    scene.CreateObject("Rotation")->AddComponent<ScreenAutorotation>();

    ApplicationEvents::onApplicationFocus.Invoke(true);  // no platform service: nothing to do, no crash
    ScreenAutorotation::SetPlatform(&device);
    ApplicationEvents::onApplicationFocus.Invoke(false);
    // Losing focus does not even read the device setting; only gaining it does.
    EXPECT_EQ(device.reads, 0);

    device.setting = true;
    ApplicationEvents::onApplicationFocus.Invoke(true);
    // One flag for each of the four orientations, all following the device setting.
    EXPECT_EQ(device.allowed, (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(device.autos, 1);
    device.setting = false;
    ApplicationEvents::onApplicationFocus.Invoke(true);
    EXPECT_EQ(device.allowed, (std::vector<bool>{false, false, false, false}));
    // Automatic rotation is requested again on each gain of focus, also when no orientation is
    // allowed, hence the count of 2.
    EXPECT_EQ(device.autos, 2);
    // device is a local object, so the static pointer to it is cleared before it goes out of
    // scope.
    ScreenAutorotation::SetPlatform(nullptr);
}

// ---- Camera geometry ----------------------------------------------------------------------------------

TEST(CameraUtils, FrustumAtDepth) {
    Scene scene;
    GameObject* go = scene.CreateObject("Cam");
    auto* cam = go->AddComponent<Camera>();
    go->transform()->SetPosition(glm::vec3(0.0f, 2.0f, -10.0f));

    // fov 90: tan(45) = 1. Ten units away: height 20, width 20 * 0.5 = 10.
    cam->fieldOfView = 90.0f;
    cam->aspect = 0.5f;
    EXPECT_NEAR(CameraUtils::GetFrustumHeightAtZ(*cam, 0.0f), 20.0f, 1e-4f);
    EXPECT_NEAR(CameraUtils::GetFrustumWidthAtZ(*cam, 0.0f), 10.0f, 1e-4f);
    // The camera stands at z = -10, so z = -20 is also ten units away, on its other side.
    EXPECT_NEAR(CameraUtils::GetFrustumHeightAtZ(*cam, -20.0f), 20.0f, 1e-4f) << "behind counts the same";
    // The bounds lie half the height of 20 to either side of the camera's own y of 2: 2 + 10 = 12
    // and 2 - 10 = -8.
    const CameraUtils::CamBounds bounds = CameraUtils::GetCamBounds(*cam, 0.0f);
    EXPECT_NEAR(bounds.top, 12.0f, 1e-4f);
    EXPECT_NEAR(bounds.bottom, -8.0f, 1e-4f);
    // 10 wide at z = 0 is where the camera stands; 4 wide at z = 5 needs 4 units of distance.
    EXPECT_NEAR(CameraUtils::GetCamZForFrustumWidthAtZ(*cam, 0.0f, 10.0f), -10.0f, 1e-4f);
    // The distance of 4 is taken off the target depth, 5 - 4 = 1, which places the camera on the
    // side of smaller z.
    EXPECT_NEAR(CameraUtils::GetCamZForFrustumWidthAtZ(*cam, 5.0f, 4.0f), 1.0f, 1e-4f);

    // fov 60: tan(30) = 1/sqrt(3); 6 units away: height 12/sqrt(3) = 6.9282.
    cam->fieldOfView = 60.0f;
    cam->aspect = 1080.0f / 1920.0f;
    EXPECT_NEAR(CameraUtils::GetFrustumHeightAtZ(*cam, -4.0f), 6.92820f, 1e-4f);
    EXPECT_NEAR(CameraUtils::GetFrustumWidthAtZ(*cam, -4.0f), 6.92820f * 0.5625f, 1e-4f);
}

TEST(Camera, MainIsTheFirstEnabledTaggedOne) {
    Scene scene;
    GameObject* plain = scene.CreateObject("Plain");
    plain->AddComponent<Camera>();
    // A camera without the tag is not a candidate, even when it is the only one in the scene.
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* a = scene.CreateObject("A");
    a->SetTag(Camera::kMainCameraTag);
    auto* camA = a->AddComponent<Camera>();
    GameObject* b = scene.CreateObject("B");
    b->SetTag(Camera::kMainCameraTag);
    auto* camB = b->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camA);
    // Switching off the first object is enough to hand over to the second, with no new
    // registration.
    a->SetActive(false);
    EXPECT_EQ(Camera::main(), camB);
    Object::DestroyImmediate(b);
    // The first camera still exists but is inactive, and the second is gone, so no candidate is
    // left.
    EXPECT_EQ(Camera::main(), nullptr);
}

// ---- Scene utilities ----------------------------------------------------------------------------------

TEST(SceneUtilities, FacingCameraCopiesTheCameraRotation) {
    Scene scene;
    GameObject* camObject = scene.CreateObject("Cam");
    camObject->SetTag(Camera::kMainCameraTag);
    camObject->AddComponent<Camera>();
    camObject->transform()->SetRotation(math::Euler(20.0f, 30.0f, 0.0f));
    GameObject* parent = scene.CreateObject("Parent");
    // The turned parent makes local and world rotation differ. Copying the camera's rotation into
    // the local rotation of the board would fail this test.
    parent->transform()->SetRotation(math::Ry(90.0f));
    GameObject* board = scene.CreateObject("Board", parent->transform());
    board->AddComponent<FacingCamera>();
    scene.Tick(1.0f / 60.0f);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared: it is 1 when both agree, whichever sign came out.
    EXPECT_NEAR(std::abs(glm::dot(board->transform()->rotation(), camObject->transform()->rotation())), 1.0f,
                1e-5f);
}

TEST(SceneUtilities, PlaceBetweenUsesWorldPositions) {
    Scene scene;
    GameObject* a = scene.CreateObject("A");
    a->transform()->SetPosition(glm::vec3(2, 0, 0));
    GameObject* holder = scene.CreateObject("Holder");
    // The offset of the holder makes local and world positions differ for both of its children.
    holder->transform()->SetPosition(glm::vec3(0, 10, 0));
    GameObject* b = scene.CreateObject("B", holder->transform());
    b->transform()->SetLocalPosition(glm::vec3(0, 0, 4));  // world (0, 10, 4)
    GameObject* mid = scene.CreateObject("Mid", holder->transform());
    auto* place = mid->AddComponent<PlaceBetween>();
    place->obj1 = a->transform();
    place->Place();
    // Mid has no offset of its own, so it sits at the position of its holder until both ends are
    // set.
    EXPECT_EQ(mid->transform()->position(), glm::vec3(0, 10, 0)) << "one end missing: not moved";
    place->obj2 = b->transform();
    place->Place();
    // The midpoint of (2, 0, 0) and (0, 10, 4) in world space, although Mid itself is placed under
    // the holder.
    EXPECT_EQ(mid->transform()->position(), glm::vec3(1, 5, 2));
}

TEST(SceneUtilities, DisablersSwitchTheirObjectOff) {
    Scene scene;
    GameObject* once = scene.CreateObject("Once");
    once->AddComponent<DisableOnStart>();
    // Adding the component leaves the object on; the first tick is what switches it off.
    EXPECT_TRUE(once->activeSelf());
    scene.Tick(1.0f / 60.0f);
    EXPECT_FALSE(once->activeSelf());

    GameObject* animated = scene.CreateObject("Animated");
    // Works at once when called, without a tick.
    animated->AddComponent<AnimDisabler>()->Disable();
    EXPECT_FALSE(animated->activeSelf());
}

// Stands in for a renderer and notes what it is given through ISortable. The order starts at -1,
// which the test does not use, so a call that was not made would be noticed.
struct FakeRenderer : Component, ISortable {
    std::string layer;
    int order = -1;
    void SetSorting(const std::string& l, int o) override {
        layer = l;
        order = o;
    }
};

TEST(SceneUtilities, SortingLayerReachesTheRenderer) {
    Scene scene;
    GameObject* go = scene.CreateObject("Mesh");
    auto* renderer = go->AddComponent<FakeRenderer>();
    // The renderer is added first because the values reach it while this component is being added,
    // before any tick.
    auto* sorting = go->AddComponent<SortingLayer>("Front", 3);
    EXPECT_EQ(renderer->layer, "Front");
    EXPECT_EQ(renderer->order, 3);
    sorting->SortingOrder = 7;
    // Passes the changed field on to the renderer.
    sorting->Apply();
    EXPECT_EQ(renderer->order, 7);
    // An object with no renderer must be accepted too, and without arguments the layer name is the
    // default one.
    EXPECT_EQ(scene.CreateObject("Bare")->AddComponent<SortingLayer>()->SortingLayerName, "Default");
}

TEST(SceneUtilities, FpsCounterWritesWholeFramesPerRealSecond) {
    Scene scene;
    GameObject* go = scene.CreateObject("Fps");
    auto* fps = go->AddComponent<FpsCounter>();
    // Set before the first tick, since without it the counter hides its object then, as the next
    // test shows.
    fps->startVisible = true;
    std::vector<std::string> written;
    fps->targetText = [&written](const std::string& text) { written.push_back(text); };
    Time::SetTimeScale(0.0f);  // real time is what counts

    // 0.125 is exact in binary, so eight ticks add up to exactly 1 with no rounding. The text is
    // written only once the time is greater than that.
    for (int i = 0; i < 8; ++i) scene.Tick(0.125f);  // exactly 1 s: not over the refresh rate yet
    EXPECT_TRUE(written.empty());
    scene.Tick(0.125f);  // 9 frames in 1.125 s
    // 9 / 1.125 = 8 frames per second.
    EXPECT_EQ(written, std::vector<std::string>{"8"});
    // The count starts again after each text, so one period does not run into the next.
    EXPECT_EQ(fps->frameCount, 0);

    // 7 frames in 1.05 s: 6.67 rounds to 7.
    for (int i = 0; i < 7; ++i) scene.Tick(0.15f);
    // Six ticks reach only 0.9 s, so the text is written on the seventh.
    EXPECT_EQ(written.back(), "7");
    EXPECT_EQ(fps->lastFpsValueStr, "7");
}

TEST(SceneUtilities, FpsCounterHidesUnlessStartVisible) {
    Scene scene;
    GameObject* go = scene.CreateObject("Fps");
    auto* fps = go->AddComponent<FpsCounter>();
    // The counter is visible when created and hides on its first tick.
    scene.Tick(0.1f);
    EXPECT_FALSE(go->activeSelf());
    // The object is inactive and gets no ticks now, so the toggle has to work from the call alone.
    fps->ToggleVisibility();
    EXPECT_TRUE(go->activeSelf());
    fps->ToggleVisibility();
    EXPECT_FALSE(go->activeSelf());
}

// The back key goes to the newest-first menus through their own listener; here: the first listener that
// uses the key stops the ones after it from acting, and an unused key says so to the app.
TEST(ApplicationEvents, BackKeyIsUsedOnceOrReportedUnused) {
    // With nobody listening the key counts as unused, so the result is false.
    EXPECT_FALSE(ApplicationEvents::BackKeyReleased());
    std::vector<std::string> calls;
    // Looks at the flag without setting it. The recorded text tells which value it saw, and so
    // whether it ran ahead of the listener that uses the key.
    Subscription passes = ApplicationEvents::onBackKey.Subscribe(
        [&](bool& used) { calls.push_back(used ? "first saw it used" : "first passes"); });
    // The flag is passed by reference, so setting it tells the listeners after this one, and in
    // the end the caller, that the key was used.
    Subscription uses = ApplicationEvents::onBackKey.Subscribe([&](bool& used) {
        if (used) return;
        calls.push_back("second uses it");
        used = true;
    });
    // Acts only on an unused key, and does not set the flag even when it acts.
    Subscription later = ApplicationEvents::onBackKey.Subscribe([&](bool& used) {
        if (!used) calls.push_back("third acted");
    });
    EXPECT_TRUE(ApplicationEvents::BackKeyReleased());
    EXPECT_EQ(calls, (std::vector<std::string>{"first passes", "second uses it"}));
    uses.Unsubscribe();
    calls.clear();
    // With the second listener gone the third acts, but it leaves the flag alone, so the key is
    // still reported as unused.
    EXPECT_FALSE(ApplicationEvents::BackKeyReleased());
    EXPECT_EQ(calls, (std::vector<std::string>{"first passes", "third acted"}));
}

}  // namespace
}  // namespace gr
