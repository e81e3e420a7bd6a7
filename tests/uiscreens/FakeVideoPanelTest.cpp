// The house ad on screen: it follows the publisher's video, its gauge and countdown run on the real clock,
// skipping is refused for rewarded videos, and whatever is pressed (and however often) the caller hears
// exactly once, with the result the publisher gives for that moment.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/publisher/HousePublisher.h"
#include "ui/framework/UIBuild.h"
#include "ui/screens/UIFakeVideoPanel.h"

namespace gr {
namespace {

class FakeVideoPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        scene = std::make_unique<Scene>();
        Scene::SetCurrent(scene.get());
        PublisherConfig config;
        config.rewardedVideo.duration = 2.0f;
        config.interstitial.duration = 1.0f;
        publisher = scene->CreateObject("Publisher")->AddComponent<HousePublisher>(config);
        Canvas* canvas = uibuild::CreateCanvas(*scene, "Ads", 100);
        panel = UIFakeVideoPanel::Create(canvas->transform(), publisher);
        scene->Tick(1.0f / 60.0f);
    }
    void TearDown() override { scene.reset(); }

    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.1f) scene->Tick(0.1f);
    }
    void PressFinish() { panel->finishButton->onClick.Invoke(); }
    void PressSkip() { panel->skipButton->onClick.Invoke(); }

    std::unique_ptr<Scene> scene;
    HousePublisher* publisher = nullptr;
    UIFakeVideoPanel* panel = nullptr;
};

TEST_F(FakeVideoPanelTest, RewardedVideoWaitsForTheFinishButtonAndAnswersOnce) {
    std::vector<bool> answers;
    publisher->ShowRewardedVideo([&](bool watched) { answers.push_back(watched); }, "Revive");
    scene->Tick(0.1f);
    ASSERT_TRUE(panel->IsShown());
    EXPECT_FALSE(panel->finishButton->gameObject()->activeSelf());
    EXPECT_FALSE(panel->skipButton->gameObject()->activeSelf());  // no skipping a reward
    PressSkip();
    PressFinish();  // not over yet: nothing
    Run(0.9f);
    EXPECT_NEAR(panel->gaugeImage->fillAmount, 0.5f, 0.06f);
    EXPECT_EQ(panel->countdown->text, "1");  // whole seconds left (no locale loaded here)
    EXPECT_TRUE(answers.empty());

    Run(1.5f);  // over: it waits on screen for the button instead of ending by itself
    EXPECT_TRUE(panel->IsShown());
    EXPECT_TRUE(publisher->IsShowingVideo());
    EXPECT_FLOAT_EQ(panel->gaugeImage->fillAmount, 1.0f);
    ASSERT_TRUE(panel->finishButton->gameObject()->activeSelf());
    PressFinish();
    PressFinish();
    Run(0.5f);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(panel->IsShown());
}

TEST_F(FakeVideoPanelTest, InterstitialSkipClosesItEarlyOnce) {
    int closed = 0;
    std::vector<AdOutcome> outcomes;
    auto sub = publisher->onAdCompleted.Subscribe(
        [&](HouseVideoKind, const std::string&, AdOutcome outcome) { outcomes.push_back(outcome); });
    publisher->ShowInterstitial([&] { ++closed; }, true);
    scene->Tick(0.1f);
    ASSERT_TRUE(panel->IsShown());
    ASSERT_TRUE(panel->skipButton->gameObject()->activeSelf());
    PressSkip();
    PressSkip();
    PressFinish();
    Run(2.0f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(outcomes, std::vector<AdOutcome>{AdOutcome::Closed});
    EXPECT_FALSE(panel->IsShown());
}

TEST_F(FakeVideoPanelTest, WithoutThePanelVideosEndByThemselves) {
    Object::Destroy(panel->gameObject());
    scene->Tick(0.1f);
    std::vector<bool> answers;
    publisher->ShowRewardedVideo([&](bool watched) { answers.push_back(watched); });
    Run(2.5f);
    EXPECT_EQ(answers, std::vector<bool>{true});
}

}  // namespace
}  // namespace gr
