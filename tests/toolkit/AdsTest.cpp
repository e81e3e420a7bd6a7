/*
 * Checks the path of an ad request from the controller through a provider to the caller's
 * callback, and that each request gets its answer once. The controller is driven first with a
 * scripted provider that records what reaches it and answers when told to, then with providers
 * that lack a banner or are never ready. The later tests play the fake video panel on a scene
 * clock advanced by hand, first alone, then behind its provider, and finally with the controller
 * on top.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "toolkit/ads/AdsController.h"
#include "toolkit/ads/FakeAdsProvider.h"
#include "toolkit/ads/MonetV3AdsProvider.h"
#include "toolkit/ads/UIFakeVideoAd.h"

namespace gr {
namespace {

// Every answer a request got, in order.
struct Answers {
    std::vector<AdResult> results;
    // The callback captures this object, so an Answers must stay alive and in place until its last
    // request is answered.
    AdCallback Callback() {
        return [this](AdResult r) { results.push_back(r); };
    }
};

// A provider whose readiness is set by the test; shows are recorded and answered later by the test.
class ScriptedProvider : public IAdsProvider {
public:
    // Both shows and banner calls are recorded, readiness queries are not, so the list holds just
    // what the controller asked the provider to do.
    bool interstitialReady = false;
    bool rewardedReady = false;
    bool bannerReady = false;
    std::vector<std::string> calls;
    // Holds the latest show request unanswered. A test calls it to play the part of an ad that
    // ends later.
    AdCallback pending;

    bool InterstitialReady() override { return interstitialReady; }
    void ShowInterstitialAd(AdCallback callback) override {
        calls.push_back("ShowInterstitialAd");
        pending = std::move(callback);
    }
    bool RewardedReady() override { return rewardedReady; }
    void ShowRewardedAd(AdCallback callback) override {
        calls.push_back("ShowRewardedAd");
        pending = std::move(callback);
    }
    bool BannerReady() override { return bannerReady; }
    void ShowBanner() override { calls.push_back("ShowBanner"); }
    void HideBanner() override { calls.push_back("HideBanner"); }
};

// A provider that keeps the banner defaults.
class NoBannerProvider : public IAdsProvider {
public:
    // Leaves the three banner methods alone, so the interface's own versions run.
    bool InterstitialReady() override { return true; }
    void ShowInterstitialAd(AdCallback) override {}
    bool RewardedReady() override { return true; }
    void ShowRewardedAd(AdCallback) override {}
};

// ---- AdsController ------------------------------------------------------------------------------------

enum class Kind { Video, Rewarded };
enum class Setup { NoProvider, NotReady, Ready };

// One row of the branch table: which request is made, in which state, and the exact messages,
// provider calls and answers expected before the request returns.
struct ShowCase {
    const char* name;
    Kind kind;
    Setup setup;
    std::vector<std::string> infos;
    std::vector<std::string> errors;
    std::vector<std::string> providerCalls;
    std::vector<AdResult> immediateAnswers;  // answered before the call returns
};

class AdsControllerShow : public ::testing::TestWithParam<ShowCase> {};

TEST_P(AdsControllerShow, LogsAndAnswersPerBranch) {
    const ShowCase& c = GetParam();
    ScriptedProvider provider;
    provider.interstitialReady = c.setup == Setup::Ready && c.kind == Kind::Video;
    provider.rewardedReady = c.setup == Setup::Ready && c.kind == Kind::Rewarded;
    // The other kind being ready must not make this one show.
    if (c.setup == Setup::NotReady) {
        // Readiness is crossed over: for a video request the rewarded ad is ready and the video is
        // not. A controller that asked about the wrong kind would go on to show an ad and fail the
        // provider call check.
        provider.interstitialReady = c.kind == Kind::Rewarded;
        provider.rewardedReady = c.kind == Kind::Video;
    }
    AdsController ads;
    // Without this assignment the controller keeps its initial state, which is the no-provider
    // case.
    if (c.setup != Setup::NoProvider) ads.provider = &provider;

    // Capturing begins after the setup, so the lists compared below hold the messages of the one
    // request.
    LogCapture log;
    Answers answers;
    if (c.kind == Kind::Video) {
        ads.ShowVideoAd(answers.Callback());
    } else {
        ads.ShowRewardedAd(answers.Callback());
    }
    EXPECT_EQ(log.Texts(LogLevel::Info), c.infos);
    EXPECT_EQ(log.Texts(LogLevel::Error), c.errors);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(provider.calls, c.providerCalls);
    EXPECT_EQ(answers.results, c.immediateAnswers);

    if (c.setup == Setup::Ready) {
        // The provider answers when its ad is over, through the very callback the caller gave.
        ASSERT_TRUE(provider.pending);
        // The table expects no immediate answer for a ready provider, so the answer list is still
        // empty here. Skipped must arrive unchanged, with nothing added by the controller.
        provider.pending(AdResult::Skipped);
        EXPECT_EQ(answers.results, std::vector<AdResult>{AdResult::Skipped});
    }
}

// A missing provider is logged as an error, while one that is not ready is logged as plain
// information after the request's own line. Both are answered with Failed before the call returns.
// The row names become test name suffixes, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Branches, AdsControllerShow,
    ::testing::Values(
        ShowCase{"VideoNoProvider",
                 Kind::Video,
                 Setup::NoProvider,
                 {"ShowVideoAd"},
                 {"No video provider defined"},
                 {},
                 {AdResult::Failed}},
        ShowCase{"VideoNotReady",
                 Kind::Video,
                 Setup::NotReady,
                 {"ShowVideoAd", "Interstitial ad provider not ready"},
                 {},
                 {},
                 {AdResult::Failed}},
        ShowCase{"VideoReady", Kind::Video, Setup::Ready, {"ShowVideoAd"}, {}, {"ShowInterstitialAd"}, {}},
        ShowCase{"RewardedNoProvider",
                 Kind::Rewarded,
                 Setup::NoProvider,
                 {"ShowRewardedAd"},
                 {"No video provider defined"},
                 {},
                 {AdResult::Failed}},
        ShowCase{"RewardedNotReady",
                 Kind::Rewarded,
                 Setup::NotReady,
                 {"ShowRewardedAd", "Rewarded ad provider not ready"},
                 {},
                 {},
                 {AdResult::Failed}},
        ShowCase{
            "RewardedReady", Kind::Rewarded, Setup::Ready, {"ShowRewardedAd"}, {}, {"ShowRewardedAd"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both forms make a callback with nothing to call. The failing branch would normally answer
// Failed, so it has to check the callback first.
TEST(AdsController, EmptyCallbackIsNeverCalled) {
    AdsController ads;
    LogCapture log;
    ads.ShowVideoAd(nullptr);
    ads.ShowRewardedAd({});
    EXPECT_EQ(log.Count(LogLevel::Error), 2) << "both requests still reach the no-provider branch";
}

TEST(AdsController, BannerBranches) {
    ScriptedProvider provider;
    AdsController ads;
    {
        // Each block has its own capture, so its lists hold the messages of that phase alone. The
        // two readiness queries answer false without logging; the errors come from the show and
        // hide calls, one each.
        LogCapture log;
        EXPECT_FALSE(ads.BannerReady());
        EXPECT_FALSE(ads.RewardedVideoReady());
        ads.ShowBanner();
        ads.HideBanner();
        EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"ShowBanner", "HideBanner"}));
        EXPECT_EQ(log.Texts(LogLevel::Error),
                  (std::vector<std::string>{"No video provider defined", "No video provider defined"}));
    }
    ads.provider = &provider;
    {
        LogCapture log;
        ads.ShowBanner();
        EXPECT_EQ(log.Texts(LogLevel::Info),
                  (std::vector<std::string>{"ShowBanner", "Banner ad provider not ready"}));
        // A show that is turned down for readiness must not reach the provider.
        EXPECT_TRUE(provider.calls.empty());
    }
    provider.bannerReady = true;
    provider.rewardedReady = true;
    {
        LogCapture log;
        EXPECT_TRUE(ads.BannerReady());
        EXPECT_TRUE(ads.RewardedVideoReady());
        ads.ShowBanner();
        provider.bannerReady = false;  // hiding does not depend on readiness
        ads.HideBanner();
        EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"ShowBanner", "HideBanner"}));
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_EQ(provider.calls, (std::vector<std::string>{"ShowBanner", "HideBanner"}));
    }
}

// The default banner is not ready, so showing is turned down with a message. Hiding has no
// readiness check and is passed on, where the default does nothing visible.
TEST(AdsController, ProviderWithoutBannerKeepsTheDefaults) {
    NoBannerProvider provider;
    AdsController ads;
    ads.provider = &provider;
    EXPECT_FALSE(ads.BannerReady());
    LogCapture log;
    ads.ShowBanner();
    ads.HideBanner();
    EXPECT_EQ(log.Texts(LogLevel::Info),
              (std::vector<std::string>{"ShowBanner", "Banner ad provider not ready", "HideBanner"}));
}

TEST(MonetV3AdsProvider, NeverReadyAndFailsAtOnce) {
    MonetV3AdsProvider monet;
    EXPECT_EQ(monet.rewardedPlacementId, "rewardedVideo");
    EXPECT_EQ(monet.simplePlacementId, "video");
    EXPECT_EQ(monet.bannerPlacementId, "banner");
    EXPECT_TRUE(monet.androidGameId.empty());
    EXPECT_TRUE(monet.iosGameId.empty());
    EXPECT_FALSE(monet.InterstitialReady());
    EXPECT_FALSE(monet.RewardedReady());
    EXPECT_FALSE(monet.BannerReady());

    Answers answers;
    // Asked directly, the provider answers within the call, so both results are there without any
    // clock or later step.
    monet.ShowInterstitialAd(answers.Callback());
    monet.ShowRewardedAd(answers.Callback());
    EXPECT_EQ(answers.results, (std::vector<AdResult>{AdResult::Failed, AdResult::Failed}));

    // Behind the controller it is simply never ready.
    AdsController ads;
    ads.provider = &monet;
    LogCapture log;
    ads.ShowRewardedAd(answers.Callback());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Rewarded ad provider not ready"));
    // The third answer comes from the controller, which finds the provider not ready and reports
    // failure itself.
    EXPECT_EQ(answers.results.size(), 3u);
}

// ---- UIFakeVideoAd and FakeAdsProvider ----------------------------------------------------------------

class FakeVideoAdTest : public ::testing::Test {
protected:
    // Builds a panel with a gauge and a finish button as its children, then wires them to the ad.
    // The panel is hidden last, so each test starts from a closed ad with a leftover gauge value
    // that Show has to reset.
    FakeVideoAdTest() {
        panelObject = scene.CreateObject("FakeVideo");
        ad = panelObject->AddComponent<UIFakeVideoAd>();
        gauge = scene.CreateObject("Gauge", panelObject->transform())->AddComponent<Image>();
        gauge->type = ImageType::Filled;
        gauge->fillAmount = 0.7f;  // whatever an earlier show left
        finish = scene.CreateObject("Finish", panelObject->transform())->AddComponent<Button>();
        ad->gaugeImage = gauge;
        ad->finishButton = finish;
        ad->duration = 2.0f;
        panelObject->SetActive(false);
    }

    bool PanelShown() const { return panelObject->activeSelf(); }
    // Reads the button's own flag, which is separate from the panel's, so a hidden finish button
    // can be told from a hidden panel.
    bool FinishShown() const { return finish->gameObject()->activeSelf(); }

    Scene scene;
    GameObject* panelObject = nullptr;
    UIFakeVideoAd* ad = nullptr;
    Image* gauge = nullptr;
    Button* finish = nullptr;
    Answers answers;
};

// Progress is time since the start divided by the duration of 2. Starting at 0.25, the ticks bring
// the clock to 0.75, 1.25, 2.0 and 2.25, which gives 0.25, 0.5, 0.875 and 1. Measuring from clock
// zero instead would show 0.375 after the first tick.
TEST_F(FakeVideoAdTest, GaugeFillsOnTheUnscaledClockAndFinishAppearsAtTheEnd) {
    scene.Tick(0.25f);         // the clock is not at zero when the ad starts
    // The time scale is global, so it is put back to 1 at the end for the tests that follow.
    Time::SetTimeScale(0.0f);  // a paused game still plays the ad
    ad->Show(answers.Callback());
    EXPECT_TRUE(PanelShown());
    EXPECT_FLOAT_EQ(ad->startTime, 0.25f);
    EXPECT_FLOAT_EQ(gauge->fillAmount, 0.0f);
    EXPECT_FALSE(FinishShown());

    scene.Tick(0.5f);
    EXPECT_FLOAT_EQ(gauge->fillAmount, 0.25f);
    scene.Tick(0.5f);
    EXPECT_FLOAT_EQ(gauge->fillAmount, 0.5f);
    EXPECT_FALSE(FinishShown());
    scene.Tick(0.75f);
    EXPECT_FLOAT_EQ(gauge->fillAmount, 0.875f);
    EXPECT_FALSE(FinishShown()) << "t = 0.875";
    scene.Tick(0.25f);  // t = 1 exactly
    EXPECT_FLOAT_EQ(gauge->fillAmount, 1.0f);
    EXPECT_TRUE(FinishShown());
    scene.Tick(1.0f);
    EXPECT_FLOAT_EQ(gauge->fillAmount, 1.0f) << "the gauge stays full past the end";
    EXPECT_TRUE(answers.results.empty()) << "the player still has to press finish";

    // The finish button's click ends the ad.
    finish->onClick.Invoke();
    EXPECT_EQ(answers.results, std::vector<AdResult>{AdResult::Finished});
    EXPECT_FALSE(PanelShown());
    Time::SetTimeScale(1.0f);
}

TEST_F(FakeVideoAdTest, ASecondShowStartsOverWithTheFinishButtonHidden) {
    ad->Show(answers.Callback());
    scene.Tick(2.0f);
    ASSERT_TRUE(FinishShown());
    ad->Finish();

    // The first show left the gauge full and the button visible. The second starts at clock 2, so
    // one more second is half of its duration.
    ad->Show(answers.Callback());
    EXPECT_FALSE(FinishShown());
    EXPECT_FLOAT_EQ(gauge->fillAmount, 0.0f);
    scene.Tick(1.0f);
    EXPECT_FLOAT_EQ(gauge->fillAmount, 0.5f);
}

TEST_F(FakeVideoAdTest, SkipOnlyWhenAllowed) {
    ad->canSkip = false;
    ad->Show(answers.Callback());
    scene.Tick(0.5f);
    // A refused skip must change nothing: no answer, the panel still open, and the request still
    // held.
    ad->Skip();
    EXPECT_TRUE(answers.results.empty());
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(static_cast<bool>(ad->callback)) << "the request is still pending";

    // The flag is read when Skip is called, so changing it during a running ad takes effect.
    ad->canSkip = true;
    ad->Skip();
    EXPECT_EQ(answers.results, std::vector<AdResult>{AdResult::Skipped});
    EXPECT_FALSE(PanelShown());
}

TEST_F(FakeVideoAdTest, FinishWithoutCallbackOnlyHides) {
    // Opens the panel by hand, without a request, to reach Finish with no callback ever set. The
    // second half does the same through Show with a null callback.
    panelObject->SetActive(true);
    ASSERT_FALSE(ad->callback);
    ad->Finish();
    EXPECT_FALSE(PanelShown());

    ad->Show(nullptr);
    ad->Finish();
    EXPECT_FALSE(PanelShown());
}

TEST_F(FakeVideoAdTest, EachRequestIsAnsweredOnce) {
    ad->canSkip = true;
    ad->Show(answers.Callback());
    ad->Finish();
    // The first Finish used up the callback, so the second one, the skip and the button click find
    // nothing left to answer.
    ad->Finish();
    ad->Skip();
    finish->onClick.Invoke();
    EXPECT_EQ(answers.results, std::vector<AdResult>{AdResult::Finished});

    // Showing over a pending request answers that one first.
    Answers second;
    ad->Show(answers.Callback());
    // The displaced request gets Failed, since its ad did not run to the end. From then on the
    // panel belongs to the second request, and finishing it leaves the first list at two answers.
    ad->Show(second.Callback());
    EXPECT_EQ(answers.results, (std::vector<AdResult>{AdResult::Finished, AdResult::Failed}));
    ad->Finish();
    EXPECT_EQ(second.results, std::vector<AdResult>{AdResult::Finished});
    EXPECT_EQ(answers.results.size(), 2u);
}

// The callback opens the next ad from inside Finish. The old callback and the panel therefore have
// to be dealt with before the callback runs; clearing or hiding afterwards would wipe out the new
// request.
TEST_F(FakeVideoAdTest, ACallbackThatShowsAgainKeepsThePanelOpen) {
    Answers second;
    ad->Show([&](AdResult r) {
        answers.results.push_back(r);
        ad->Show(second.Callback());
    });
    ad->Finish();
    EXPECT_EQ(answers.results, std::vector<AdResult>{AdResult::Finished});
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(static_cast<bool>(ad->callback));
    ad->Finish();
    EXPECT_EQ(second.results, std::vector<AdResult>{AdResult::Finished});
}

// With no duration, dividing by it is not possible at the start, where elapsed time is zero too.
// The ad counts as complete as soon as it is shown, and a tick of zero length keeps it so.
TEST_F(FakeVideoAdTest, ZeroDurationIsOverAtOnce) {
    ad->duration = 0.0f;
    ad->Show(answers.Callback());
    EXPECT_FLOAT_EQ(gauge->fillAmount, 1.0f);
    EXPECT_TRUE(FinishShown());
    scene.Tick(0.0f);
    EXPECT_FLOAT_EQ(gauge->fillAmount, 1.0f) << "no 0 / 0 on a frame without time";
}

// Gauge and button are both optional. Three seconds over a duration of 2 is 1.5, so the check is
// for at least 1 rather than equality.
TEST_F(FakeVideoAdTest, WorksWithoutGaugeOrFinishButton) {
    ad->gaugeImage = nullptr;
    ad->finishButton = nullptr;
    ad->Show(answers.Callback());
    scene.Tick(3.0f);
    EXPECT_GE(ad->Progress(), 1.0f);
    ad->Finish();
    EXPECT_EQ(answers.results, std::vector<AdResult>{AdResult::Finished});
}

TEST_F(FakeVideoAdTest, FakeProviderIsReadyExactlyWhenItsPanelIsSet) {
    GameObject* rewardedObject = scene.CreateObject("FakeRewarded");
    // This second panel has no gauge or button and is ended by calling Finish. Having two panels
    // shows that each request opens the right one.
    auto* rewarded = rewardedObject->AddComponent<UIFakeVideoAd>();
    rewardedObject->SetActive(false);

    FakeAdsProvider provider;
    EXPECT_FALSE(provider.InterstitialReady());
    EXPECT_FALSE(provider.RewardedReady());
    EXPECT_FALSE(provider.BannerReady());

    provider.fakeRewardedVideoAdObj = rewarded;
    // The two kinds are independent: setting the rewarded panel leaves interstitials not ready.
    EXPECT_FALSE(provider.InterstitialReady());
    EXPECT_TRUE(provider.RewardedReady());
    // Without its panel an interstitial request fails at once.
    provider.ShowInterstitialAd(answers.Callback());
    EXPECT_EQ(answers.results, std::vector<AdResult>{AdResult::Failed});
    EXPECT_FALSE(PanelShown());

    provider.fakeVideoAdObj = ad;
    EXPECT_TRUE(provider.InterstitialReady());

    // Each kind opens its own panel.
    Answers rewardedAnswers;
    provider.ShowRewardedAd(rewardedAnswers.Callback());
    EXPECT_TRUE(rewardedObject->activeSelf());
    EXPECT_FALSE(PanelShown());
    rewarded->Finish();
    EXPECT_EQ(rewardedAnswers.results, std::vector<AdResult>{AdResult::Finished});

    provider.ShowInterstitialAd(answers.Callback());
    EXPECT_TRUE(PanelShown());
    EXPECT_FALSE(rewardedObject->activeSelf());

    // A destroyed panel counts as absent.
    Object::Destroy(rewardedObject);
    scene.FlushDestroyed();
    EXPECT_FALSE(provider.RewardedReady());
    provider.ShowRewardedAd(rewardedAnswers.Callback());
    EXPECT_EQ(rewardedAnswers.results, (std::vector<AdResult>{AdResult::Finished, AdResult::Failed}));
}

TEST_F(FakeVideoAdTest, ControllerOverFakeProviderEndToEnd) {
    FakeAdsProvider provider;
    // The fixture's panel serves as the rewarded one and no interstitial panel is set, so one
    // provider covers both the success and the failure path.
    provider.fakeRewardedVideoAdObj = ad;
    AdsController ads;
    ads.provider = &provider;
    EXPECT_TRUE(ads.RewardedVideoReady());

    LogCapture log;
    ads.ShowRewardedAd(answers.Callback());
    EXPECT_TRUE(PanelShown());
    scene.Tick(2.0f);
    // The answer passes from the button through the panel to the callback that was given to the
    // controller.
    finish->onClick.Invoke();
    EXPECT_EQ(answers.results, std::vector<AdResult>{AdResult::Finished});

    ads.ShowVideoAd(answers.Callback());
    EXPECT_EQ(answers.results, (std::vector<AdResult>{AdResult::Finished, AdResult::Failed}));
    // A rewarded request that succeeds logs its own name alone; the video request adds the
    // not-ready line.
    EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"ShowRewardedAd", "ShowVideoAd",
                                                                   "Interstitial ad provider not ready"}));
}

}  // namespace
}  // namespace gr
