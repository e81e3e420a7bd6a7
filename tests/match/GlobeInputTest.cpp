#include <memory>
#include <string>
#include <vector>

#include "GlobeTestKit.h"
#include "actors/globe/InputController.h"
#include "toolkit/fsm/IInputsListener.h"
#include "toolkit/util/ApplicationEvents.h"

namespace gr::testing {
namespace {

struct Call {
    std::string what;
    glm::vec3 moveDir{0.0f};
    float ratio = 0.0f;
};

class RecordingListener : public IInputsListener {
public:
    void InputDown() override { calls.push_back({"down"}); }
    void InputMove(glm::vec3 moveDir, float ratio) override { calls.push_back({"move", moveDir, ratio}); }
    void InputUp() override { calls.push_back({"up"}); }
    void InputCancel() override { calls.push_back({"cancel"}); }

    std::vector<std::string> Kinds() const {
        std::vector<std::string> kinds;
        for (const Call& c : calls) kinds.push_back(c.what);
        return kinds;
    }
    std::vector<Call> calls;
};

// Screen height 1000 px: dead zone 10 px, full stick at 100 px, reference dragged at 150 px.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        input = scene.CreateObject("Input")->AddComponent<InputController>();
        input->deadZoneRatio = 0.01f;
        input->maxScreenRatio = 0.1f;
        input->outsideDeadZoneRatio = 0.15f;
        input->touches = feed;
        input->listenerProvider = [this]() -> IInputsListener* { return listenerOn ? &listener : nullptr; };
    }
    void Frame() {
        scene.Tick(kFrame);
        feed->EndFrame();
    }

    Scene scene;
    std::shared_ptr<TouchFeed> feed = std::make_shared<TouchFeed>(1000.0f);
    InputController* input = nullptr;
    RecordingListener listener;
    bool listenerOn = true;
};

TEST_F(InputTest, DeadZoneRatioAndDragBehind) {
    struct Case {
        float dx, dy;  // finger offset from the touch-down point
        float ratio;
        glm::vec2 refAfter;  // reference point after the frame, relative to the touch-down point
    };
    const Case cases[] = {
        {5, 0, 0.0f, {0, 0}},      // inside the dead zone
        {10, 0, 0.0f, {0, 0}},     // on its edge
        {0, -55, 0.5f, {0, 0}},    // halfway between dead zone and full stick
        {60, 80, 1.0f, {0, 0}},    // 100 px: full
        {0, 150, 1.0f, {0, 0}},    // at the drag distance: not dragged yet
        {300, 0, 1.0f, {150, 0}},  // dragged behind the finger at 150 px
        {-180, 240, 1.0f, {-90, 120}},
    };
    const glm::vec2 down{500, 500};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.dx << ", " << k.dy);
        feed->Begin(down);
        Frame();
        listener.calls.clear();
        feed->Move(down + glm::vec2(k.dx, k.dy));
        Frame();
        ASSERT_EQ(listener.Kinds(), std::vector<std::string>{"move"});
        const Call& move = listener.calls[0];
        EXPECT_NEAR(move.ratio, k.ratio, 1e-5f);
        const glm::vec2 dir = glm::normalize(glm::vec2(k.dx, k.dy));
        EXPECT_TRUE(Near(move.moveDir, glm::vec3(dir * k.ratio, 0.0f), 1e-5f));
        EXPECT_TRUE(Near(glm::vec3(input->refMouse - down, 0), glm::vec3(k.refAfter, 0), 1e-3f));
        feed->End();
        Frame();
    }
}

TEST_F(InputTest, AFingerHeldStillKeepsSendingTheSameMove) {
    feed->Begin({200, 200});
    Frame();
    feed->Move({200, 255});
    Frame();
    for (int i = 0; i < 3; ++i) Frame();  // stationary
    ASSERT_EQ(listener.Kinds(), (std::vector<std::string>{"down", "move", "move", "move", "move"}));
    for (size_t i = 1; i < listener.calls.size(); ++i) {
        EXPECT_FLOAT_EQ(listener.calls[i].ratio, 0.5f);
        EXPECT_TRUE(Near(listener.calls[i].moveDir, {0, 0.5f, 0}));
    }
    feed->End();
    Frame();
    Frame();  // no finger any more
    EXPECT_EQ(listener.calls[5].what, "up");
    EXPECT_EQ(listener.calls[6].what, "cancel");
    EXPECT_FALSE(input->downValid);
}

TEST_F(InputTest, TurningBackAfterADragReversesAtOnce) {
    feed->Begin({500, 500});
    Frame();
    feed->Move({800, 500});  // reference dragged to 650
    Frame();
    feed->Move({640, 500});  // 10 px left of the dragged reference: inside the dead zone
    Frame();
    feed->Move({600, 500});  // 50 px left of it
    Frame();
    const Call& last = listener.calls.back();
    EXPECT_LT(last.moveDir.x, 0.0f);
    EXPECT_NEAR(last.ratio, 40.0f / 90.0f, 1e-5f);
}

TEST_F(InputTest, ATouchBeginningOverTheInterfaceNeverTurns) {
    input->isOverBlockingUI = [](glm::vec2 p) { return p.y > 900; };
    feed->Begin({500, 950});
    Frame();
    feed->Move({500, 700});
    Frame();
    feed->End();
    Frame();
    EXPECT_EQ(listener.Kinds(), (std::vector<std::string>{"cancel", "cancel", "cancel"}));
    EXPECT_FALSE(input->downValid);
}

TEST_F(InputTest, NoListenerMeansNobodyIsToldButTheJoystickStillTracks) {
    listenerOn = false;
    feed->Begin({100, 100});
    Frame();
    EXPECT_TRUE(input->downValid);
    feed->Move({100, 400});
    Frame();
    EXPECT_TRUE(Near(glm::vec3(input->lastMove, 0), {0, 1, 0}));
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(InputTest, PauseFocusAndCancelledTouchesCancel) {
    feed->Begin({100, 100});
    Frame();
    ApplicationEvents::onApplicationPause.Invoke(true);
    EXPECT_FALSE(input->downValid);
    EXPECT_EQ(listener.calls.back().what, "cancel");

    feed->Begin({100, 100});
    Frame();
    ApplicationEvents::onApplicationFocus.Invoke(false);
    EXPECT_FALSE(input->downValid);
    feed->Move({100, 300});  // the finger is still down, but its touch was cancelled
    Frame();
    EXPECT_EQ(listener.calls.back().what, "cancel");

    feed->Begin({100, 100});
    Frame();
    feed->Cancel();
    Frame();
    EXPECT_EQ(listener.calls.back().what, "cancel");
    EXPECT_FALSE(input->downValid);
}

TEST_F(InputTest, NoTravelBetweenDeadZoneAndFullStickIsAllOrNothing) {
    input->maxScreenRatio = input->deadZoneRatio;
    EXPECT_EQ(input->RatioForDistance(9.0f, 1000.0f), 0.0f);
    EXPECT_EQ(input->RatioForDistance(11.0f, 1000.0f), 1.0f);
}

// The whole path a finger takes: touches -> joystick -> the globe under the floating marker.
TEST_F(InputTest, ADragRightTurnsTheGlobeSoTheMarkerGoesEast) {
    auto def = std::make_shared<CoreDef>();
    def->rotationSpeed = 60.0f;
    def->xRotationMax = 80.0f;
    Earth* earth = scene.CreateObject("Earth")->AddComponent<Earth>();
    earth->coreDef = def;
    earth->SetPlayerCanRotate(true);
    input->listenerProvider = [earth]() -> IInputsListener* { return earth; };

    feed->Begin({500, 500});
    Frame();
    EXPECT_TRUE(earth->playerControlling);
    feed->Move({600, 500});  // full stick to the right
    for (int i = 0; i < 60; ++i) Frame();
    // One second at full stick: 60 degrees of yaw.
    EXPECT_NEAR(earth->yRotation, 60.0f, 1e-2f);
    EXPECT_NEAR(earth->xRotation, 0.0f, 1e-5f);
    feed->End();
    Frame();
    EXPECT_FALSE(earth->playerControlling);
}

}  // namespace
}  // namespace gr::testing
