/*
 * Runs the ad publisher component on a scene's clock and checks what callers and listeners hear
 * about each video request: watched, shown, closed, unavailable, busy or paced. The fixture
 * configures the component and turns its events into journal lines, and the tests then move time
 * on with Frame or RunSeconds. A request is not answered from inside the call that makes it; the
 * answer comes with a later tick or from CloseVideo. Pacing tests compare the session time with
 * the ends of earlier videos. The cohort tests build the component again in a second scene to
 * check what is kept between runs, and the last ones cover game notices, banners and consent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/Scene.h"
#include "platform/publisher/HousePublisher.h"
#include "platform_services/ServicesTestKit.h"

namespace gr {
namespace {

using servicestest::Journal;
using servicestest::RunSeconds;
using servicestest::TempFolder;

// A rewarded video lasts 2 s and an interstitial 1 s. The waits in the tests are built on these
// lengths, for example 2.1 s to get past a rewarded video, so changing one here means going
// through them all.
PublisherConfig TestConfig() {
    PublisherConfig c;
    c.rewardedVideo = {true, 2.0f};
    c.interstitial = {true, 1.0f};
    c.runningTests = {"A", "B"};
    return c;
}

// The constructor configures the component before it listens, so the journal holds requests and
// results, not anything that setup might raise.
class HousePublisherTest : public ::testing::Test {
protected:
    HousePublisherTest() {
        sdk = scene.CreateObject("Publisher")->AddComponent<HousePublisher>();
        sdk->Configure(TestConfig());
        sdk->onAdRequested += [this](HouseVideoKind kind, const std::string& placement) {
            journal.push_back(std::string("request ") + HouseVideoKindName(kind) + " " + placement);
        };
        // An interstitial has no placement, which leaves two blanks in its line, as in "result
        // interstitial  paced". The expected strings below depend on that.
        sdk->onAdCompleted += [this](HouseVideoKind kind, const std::string& placement, AdOutcome outcome) {
            journal.push_back(std::string("result ") + HouseVideoKindName(kind) + " " + placement + " " +
                              AdOutcomeName(outcome));
        };
    }

    void Frame() { scene.Tick(1.0f / 60.0f); }

    // Shows an interstitial and plays frames until its callback came; returns the outcome.
    std::string Interstitial(bool ignorePacing = false) {
        // The caller's own count of answers, which ends the loop and must be exactly 1.
        int calls = 0;
        // Cleared so that the last line afterwards belongs to this request and not to an earlier
        // one.
        journal.clear();
        sdk->ShowInterstitial([&calls] { ++calls; }, ignorePacing);
        // 600 frames are 10 s, well past the 1 s video, so a lost answer ends in a failed check
        // and not in an endless loop. A refused request costs one frame of session time and a
        // shown one about a second, which the pacing tests have to count in.
        for (int i = 0; i < 600 && calls == 0; ++i) Frame();
        EXPECT_EQ(calls, 1);
        return journal.empty() ? "" : journal.back();
    }

    // Declared before the scene, so it is there before the component is configured and is removed
    // after the scene has gone.
    TempFolder folder;
    Scene scene;
    // Belongs to the scene. It must not be used once its object has been destroyed.
    HousePublisher* sdk = nullptr;
    Journal journal;
};

TEST_F(HousePublisherTest, RewardedVideoPlaysItsLengthThenRewardsOnce) {
    // Keeps every answer and not just the last, so a second reward would be noticed.
    std::vector<bool> results;
    ASSERT_TRUE(sdk->IsRewardedVideoAvailable());
    sdk->ShowRewardedVideo([&](bool watched) { results.push_back(watched); }, "Revive");

    // On screen at once, for the panel to draw; the callback never comes from inside the request.
    EXPECT_TRUE(results.empty());
    // A copy of the state at this moment; it does not follow the video and is fetched again after
    // time has passed.
    HouseVideo v = sdk->Video();
    EXPECT_TRUE(v.showing);
    EXPECT_EQ(v.kind, HouseVideoKind::Rewarded);
    EXPECT_EQ(v.placement, "Revive");
    EXPECT_FLOAT_EQ(v.duration, 2.0f);
    EXPECT_FALSE(sdk->IsRewardedVideoAvailable()) << "one video at a time";

    RunSeconds(scene, 0.5);
    v = sdk->Video();
    // 0.5 s of 2 s leaves 1.5 s and a progress of 0.25. The tolerance of 0.02 s is a little more
    // than one frame of 1/60 s.
    EXPECT_NEAR(v.remaining, 1.5f, 0.02f);
    EXPECT_NEAR(v.Progress(), 0.25f, 0.01f);
    EXPECT_TRUE(results.empty());

    // Brings the total to 2.1 s, just past the video's end.
    RunSeconds(scene, 1.6);
    ASSERT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(sdk->Video().showing);
    RunSeconds(scene, 3.0);
    EXPECT_EQ(results.size(), 1u) << "exactly once";
    EXPECT_EQ(sdk->RewardedVideosShown(), 1);
    EXPECT_EQ(journal, (Journal{"request rewarded Revive", "result rewarded Revive watched"}));
}

TEST_F(HousePublisherTest, RequestsThatShowNothingAnswerOnceOnTheNextFrame) {
    struct Case {
        const char* name;
        bool rewardedAvailable;
        bool interstitialAvailable;
        bool videoOnScreen;
        bool rewarded;
        const char* outcome;
    };
    // In the busy rows both kinds are available, so the video on screen is the one reason left for
    // the refusal.
    const Case cases[] = {
        {"no rewarded fill", false, true, false, true, "unavailable"},
        {"no interstitial fill", true, false, false, false, "unavailable"},
        {"rewarded while a video plays", true, true, true, true, "busy"},
        {"interstitial while a video plays", true, true, true, false, "busy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own scene, so no video or pending answer carries over from the row
        // before.
        Scene local;
        HousePublisher* p = local.CreateObject("Publisher")->AddComponent<HousePublisher>();
        p->Configure(TestConfig());
        p->SetRewardedAvailable(c.rewardedAvailable);
        p->SetInterstitialAvailable(c.interstitialAvailable);
        // Becomes true only when the first video reports that it was watched to the end.
        bool firstDone = false;
        if (c.videoOnScreen) p->ShowRewardedVideo([&](bool w) { firstDone = w; }, "multiplyCoins");
        std::vector<std::string> outcomes;
        p->onAdCompleted +=
            [&](HouseVideoKind, const std::string&, AdOutcome o) { outcomes.push_back(AdOutcomeName(o)); };

        int calls = 0;
        // Starts as true, so the false expected below has to come from the callback.
        bool watched = true;
        if (c.rewarded) {
            p->ShowRewardedVideo([&](bool w) { ++calls, watched = w; }, "shopFreeCoins");
        } else {
            p->ShowInterstitial([&] { ++calls; });
        }
        EXPECT_EQ(calls, 0) << "not from inside the request";
        local.Tick(1.0f / 60.0f);
        EXPECT_EQ(calls, 1);
        if (c.rewarded) {
            EXPECT_FALSE(watched);
        }
        ASSERT_FALSE(outcomes.empty());
        // The refusal is answered on the next frame, long before the 2 s video on screen reports
        // its own result, so it comes first in the list.
        EXPECT_EQ(outcomes.front(), c.outcome);
        // Long enough for a second answer to appear and for the video on screen to reach its end.
        RunSeconds(local, 3.0);
        EXPECT_EQ(calls, 1) << "exactly once";
        if (c.videoOnScreen) {
            EXPECT_TRUE(firstDone) << "the video on screen is not disturbed";
        }
    }
}

TEST_F(HousePublisherTest, ClosingTheVideoPanel) {
    // Closed early: no reward.
    std::vector<bool> results;
    sdk->ShowRewardedVideo([&](bool w) { results.push_back(w); });
    RunSeconds(scene, 1.0);
    // Closing answers from inside this call, with no frame needed. After 1 s of 2 s the answer is
    // false.
    sdk->CloseVideo();
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(sdk->Video().showing);
    sdk->CloseVideo();  // nothing on screen: nothing happens
    RunSeconds(scene, 3.0);
    EXPECT_EQ(results.size(), 1u);

    // Without auto-completion the video waits at its end for the close button, then rewards.
    sdk->SetAutoComplete(false);
    results.clear();
    sdk->ShowRewardedVideo([&](bool w) { results.push_back(w); });
    // 5 s is well past the 2 s length: the remaining time stops at 0 and does not go negative, and
    // the video stays up.
    RunSeconds(scene, 5.0);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(sdk->Video().showing);
    EXPECT_FLOAT_EQ(sdk->Video().remaining, 0.0f);
    // The same call as the early close, but the full length has been played, so the answer is now
    // true.
    sdk->CloseVideo();
    EXPECT_EQ(results, std::vector<bool>{true});

    // An interstitial closed early still calls back, once.
    int closed = 0;
    // Pacing is ignored here, because a delay still running could refuse the request and leave no
    // video to close.
    sdk->ShowInterstitial([&] { ++closed; }, true);
    ASSERT_TRUE(sdk->Video().showing);
    sdk->CloseVideo();
    RunSeconds(scene, 2.0);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(journal.back(), "result interstitial  closed");
}

TEST_F(HousePublisherTest, ACallbackMayAskForTheNextVideo) {
    // The revive flow: the reward's callback asks for an interstitial, whose own answer comes later.
    int interstitialDone = 0;
    // True just while the reward callback runs. The interstitial's answer must find it false,
    // which means the answer waited until that callback had returned.
    bool inRewardCallback = false;
    sdk->ShowRewardedVideo([&](bool) {
        inRewardCallback = true;
        sdk->ShowInterstitial([&] {
            EXPECT_FALSE(inRewardCallback) << "re-entered";
            ++interstitialDone;
        });
        inRewardCallback = false;
    });
    RunSeconds(scene, 2.1);
    // Enough for a 1 s interstitial to play out. A refusal would be answered within this time as
    // well, so the test does not depend on the pacing.
    RunSeconds(scene, 2.0);
    EXPECT_EQ(interstitialDone, 1);
}

TEST_F(HousePublisherTest, DestroyedWithAVideoOnScreenCallsNothing) {
    int calls = 0;
    sdk->ShowRewardedVideo([&](bool) { ++calls; });
    // Leaves two answers open when the object is destroyed: the one of the video on screen and the
    // busy one due on the next frame.
    sdk->ShowInterstitial([&] { ++calls; });  // busy, queued
    // No frame runs between the request and this call, so the busy answer is still waiting. The
    // callbacks may refer to things that are gone by now, which is why neither may be made.
    Object::DestroyImmediate(sdk->gameObject());
    RunSeconds(scene, 3.0);
    EXPECT_EQ(calls, 0);
}

// ---- Pacing ----------------------------------------------------------------------------------------------

TEST_F(HousePublisherTest, PacingOfTheFirstInterstitial) {
    // The order is first delay, delay between, games between and delay after a rewarded video. The
    // requests come at 9 s, one frame later, and after one more second at just over 10 s, where
    // the first delay of 10 s has passed.
    sdk->SetInterstitialAdsDisplayConditions(10, 20, 3, 5);
    EXPECT_EQ(sdk->Conditions(), (InterstitialConditions{10, 20, 3, 5}));
    RunSeconds(scene, 9.0);
    EXPECT_EQ(Interstitial(), "result interstitial  paced");
    for (int i = 0; i < 5; ++i) sdk->GamePlayed();
    EXPECT_EQ(Interstitial(), "result interstitial  paced") << "games do not shorten the first delay";
    RunSeconds(scene, 1.0);
    EXPECT_EQ(Interstitial(), "result interstitial  shown");
    EXPECT_EQ(sdk->InterstitialsShown(), 1);
    // A shown interstitial sets the games since the last one back to 0, while the total of games
    // played stays at 5.
    EXPECT_EQ(sdk->GamesSinceInterstitial(), 0);
    EXPECT_EQ(sdk->GamesPlayed(), 5);
}

TEST_F(HousePublisherTest, GamesDoNotShortenTheDelayBetweenInterstitials) {
    // A first delay of 0 lets the opening interstitial through at once, so what follows depends on
    // the 20 s between two of them.
    sdk->SetInterstitialAdsDisplayConditions(0, 20, 3, 0);
    ASSERT_EQ(Interstitial(), "result interstitial  shown");  // ends 1 s later: the clock starts there

    RunSeconds(scene, 19.0);
    for (int i = 0; i < 5; ++i) sdk->GamePlayed();
    EXPECT_EQ(Interstitial(), "result interstitial  paced") << "five games in 19 s";
    // A refused request leaves the count alone; it goes back to 0 when the next interstitial is
    // shown.
    EXPECT_EQ(sdk->GamesSinceInterstitial(), 5);
    RunSeconds(scene, 1.0);
    EXPECT_EQ(Interstitial(), "result interstitial  shown") << "20 s since the last one ended";
    EXPECT_EQ(sdk->GamesSinceInterstitial(), 0);

    // No game at all: the delay alone decides.
    RunSeconds(scene, 19.5);
    EXPECT_EQ(Interstitial(), "result interstitial  paced");
    // 19.5 s, the frame of the refused request and 0.6 s make a little over 20.1 s.
    RunSeconds(scene, 0.6);
    EXPECT_EQ(Interstitial(), "result interstitial  shown");
}

TEST_F(HousePublisherTest, PacingAfterARewardedVideo) {
    // Everything but the delay after a rewarded video is 0, so that delay alone decides. The video
    // ends at 2 s; the request at about 6.1 s is 4.1 s later and refused, and the one a good
    // second after that is past 5 s and shown.
    sdk->SetInterstitialAdsDisplayConditions(0, 0, 0, 5);
    bool watched = false;
    sdk->ShowRewardedVideo([&](bool w) { watched = w; });
    RunSeconds(scene, 2.1);
    ASSERT_TRUE(watched);
    RunSeconds(scene, 4.0);
    for (int i = 0; i < 3; ++i) sdk->GamePlayed();
    EXPECT_EQ(Interstitial(), "result interstitial  paced");
    RunSeconds(scene, 1.0);
    EXPECT_EQ(Interstitial(), "result interstitial  shown");
}

// Ten minutes of quick rounds, as a match plays them: a game played and an interstitial asked for every
// 7 s, a rewarded video watched at 200 s. Each request is shown exactly when every delay has passed (the
// first delay since the start, the between-delay since the last one ended, the rewarded delay since the
// video ended), whatever the games count says.
TEST(HousePublisherPacingTest, QuickRoundsGetAnInterstitialOnlyWhenEveryDelayHasPassed) {
    struct Case {
        InterstitialConditions conditions;
        int expectedShown;  // in the ten minutes
    };
    // In the first row, interstitials start at 49, 98, 147 and 196 s. The rewarded video at 203 s
    // moves the later requests to 205.5 s plus multiples of 7, so the next starts at 247.5 s and
    // then one follows every 49 s up to 590.5 s: 4 + 8 = 12.
    const Case cases[] = {
        {{45, 45, 1, 5}, 12},   // the default pacing: at most one every 45 s
        {{60, 60, 999, 5}, 9},  // "FS_60s": one every 60 s
        {{10, 20, 3, 5}, 28},   // every third request: 21 s from one start to the next
        {{0, 30, 0, 0}, 18},    // every fifth request: 35 s
    };
    for (const Case& c : cases) {
        const InterstitialConditions& k = c.conditions;
        SCOPED_TRACE(::testing::Message() << k.delayBeforeFirst << ", " << k.delayBetween << ", "
                                          << k.gamesBetween << ", " << k.delayAfterRewarded);
        TempFolder folder;
        Scene scene;
        auto* sdk = scene.CreateObject("Publisher")->AddComponent<HousePublisher>();
        sdk->Configure(TestConfig());
        sdk->SetInterstitialAdsDisplayConditions(k.delayBeforeFirst, k.delayBetween, k.gamesBetween,
                                                 k.delayAfterRewarded);
        // -1 means that none has ended yet, which selects the first delay below and switches the
        // rewarded delay off.
        double lastInterstitialEnd = -1.0, rewardedEnd = -1.0;
        sdk->onAdCompleted += [&](HouseVideoKind kind, const std::string&, AdOutcome outcome) {
            // The result arrives when the video ends, so this is its end and not its start. The
            // delays are measured from there.
            if (outcome == AdOutcome::Shown) lastInterstitialEnd = sdk->SessionTime();
            if (kind == HouseVideoKind::Rewarded) rewardedEnd = sdk->SessionTime();
        };

        int shown = 0;
        bool rewardedAsked = false;
        while (sdk->SessionTime() < 600.0) {
            // 7 s outlasts a 1 s interstitial, so no video is on screen at the next request and
            // IsShowingVideo afterwards speaks for that request alone.
            RunSeconds(scene, 7.0);
            const double now = sdk->SessionTime();
            // First true at 203 s, the first multiple of 7 past 200. That round plays no game and
            // asks for no interstitial.
            if (!rewardedAsked && now >= 200.0) {
                rewardedAsked = true;
                sdk->ShowRewardedVideo([](bool) {});
                RunSeconds(scene, 2.5);
                ASSERT_GE(rewardedEnd, 0.0);
                continue;
            }
            sdk->GamePlayed();
            // The pacing rule worked out a second time, apart from the publisher, with no games
            // count in it. With 45 s between, an interstitial that ended at 50 s refuses the
            // request at 91 s (41 s later) and allows the one at 98 s (48 s later).
            const bool allowed = (lastInterstitialEnd < 0.0 ? now >= k.delayBeforeFirst
                                                            : now - lastInterstitialEnd >= k.delayBetween) &&
                                 (rewardedEnd < 0.0 || now - rewardedEnd >= k.delayAfterRewarded);
            sdk->ShowInterstitial([] {});
            EXPECT_EQ(sdk->IsShowingVideo(), allowed) << "asked at " << now << " s";
            if (sdk->IsShowingVideo()) ++shown;
        }
        EXPECT_EQ(shown, c.expectedShown);
        // In the last row the final interstitial is asked for at about 604.5 s and is still on
        // screen when the loop ends, so InterstitialsShown has to count a video when it starts.
        EXPECT_EQ(sdk->InterstitialsShown(), shown);
    }
}

TEST_F(HousePublisherTest, IgnoringThePacingAndNegativeSettings) {
    // All delays lie far ahead of the session time, so the interstitial can be shown only because
    // the request ignores the pacing.
    sdk->SetInterstitialAdsDisplayConditions(100, 100, 100, 100);
    EXPECT_FALSE(sdk->InterstitialAllowedNow());
    EXPECT_EQ(Interstitial(true), "result interstitial  shown");

    // Negative settings become 0, which means no delay: the next interstitial is allowed although
    // one has just ended.
    sdk->SetInterstitialAdsDisplayConditions(-1, -30, -2, -5);
    EXPECT_EQ(sdk->Conditions(), (InterstitialConditions{0, 0, 0, 0}));
    EXPECT_TRUE(sdk->InterstitialAllowedNow());
}

// ---- Cohort and running tests ---------------------------------------------------------------------------

TEST(HousePublisherCohortTest, ANewPlayerGetsTheShippedCohortAndKeepsIt) {
    TempFolder folder;
    PublisherConfig config = TestConfig();
    // Configure gives this cohort to a player who has none yet, and it must be stored at that
    // point, because the first scene is gone before the value is needed again.
    config.newPlayerCohort = "B";
    {
        Scene scene;
        auto* p = scene.CreateObject("Publisher")->AddComponent<HousePublisher>();
        p->Configure(config);
        EXPECT_EQ(p->GetPlayerCohort(), "B");
    }
    // Next run, with a different shipped default: the player stays in B.
    Preferences::Reload();
    config.newPlayerCohort = "A";
    Scene scene;
    auto* p = scene.CreateObject("Publisher")->AddComponent<HousePublisher>();
    p->Configure(config);
    // The stored cohort wins over the configured one, so a new default does not move existing
    // players between test groups.
    EXPECT_EQ(p->GetPlayerCohort(), "B");
}

TEST(HousePublisherCohortTest, SetPlayerCohortIsKeptAcrossRunsAndCanBeCleared) {
    TempFolder folder;
    {
        Scene scene;
        auto* p = scene.CreateObject("Publisher")->AddComponent<HousePublisher>();
        p->Configure(TestConfig());
        EXPECT_EQ(p->GetPlayerCohort(), "");
        // Storing an entry here would make the player look like one who had already been given a
        // cohort, and a default shipped later would pass them by.
        EXPECT_FALSE(Preferences::HasKey(HousePublisher::kCohortKey)) << "nothing stored without a cohort";
        p->SetPlayerCohort("NoTapBattle");
        EXPECT_EQ(p->GetPlayerCohort(), "NoTapBattle");
    }
    Preferences::Reload();
    {
        Scene scene;
        auto* p = scene.CreateObject("Publisher")->AddComponent<HousePublisher>();
        p->Configure(TestConfig());
        EXPECT_EQ(p->GetPlayerCohort(), "NoTapBattle");
        // Clearing has to leave something stored that differs from never having had a cohort;
        // otherwise the last Configure would put this player in A.
        p->SetPlayerCohort("");
    }
    Preferences::Reload();
    PublisherConfig config = TestConfig();
    config.newPlayerCohort = "A";
    Scene scene;
    auto* p = scene.CreateObject("Publisher")->AddComponent<HousePublisher>();
    p->Configure(config);
    EXPECT_EQ(p->GetPlayerCohort(), "") << "a cleared cohort is a choice, not a new player";
}

TEST_F(HousePublisherTest, RunningTestsComeFromTheConfigAndCanBeReplaced) {
    EXPECT_EQ(sdk->GetRunningAbTests(), (std::vector<std::string>{"A", "B"}));
    // The new list replaces the configured one, so B is gone. The empty name and the second A are
    // dropped, and the others keep the order of their first appearance.
    sdk->SetRunningAbTests({"A", "", "C", "A", "D"});
    EXPECT_EQ(sdk->GetRunningAbTests(), (std::vector<std::string>{"A", "C", "D"}));
}

// ---- Notices, banner, consent

TEST_F(HousePublisherTest, GameNoticesAreRecorded) {
    std::vector<GameNotice> heard;
    sdk->onGameNotice += [&](const GameNotice& n) { heard.push_back(n); };
    sdk->GameStarted("level_1");
    sdk->GameFinished(true, 41.0f, "level_1");
    sdk->GameStarted("level_2");
    sdk->GameFinished(false, 12.0f, "level_2");
    // A start notice carries no result, so its won flag and seconds stay at false and 0.
    const std::vector<GameNotice> expected{{GameNotice::Type::Started, "level_1", false, 0.0f},
                                           {GameNotice::Type::Finished, "level_1", true, 41.0f},
                                           {GameNotice::Type::Started, "level_2", false, 0.0f},
                                           {GameNotice::Type::Finished, "level_2", false, 12.0f}};
    EXPECT_EQ(heard, expected);
    // Copied into a vector to compare with the expected list; the kept notices must match what the
    // listener heard, oldest first.
    EXPECT_EQ(std::vector<GameNotice>(sdk->GameNotices().begin(), sdk->GameNotices().end()), expected);
    EXPECT_EQ(sdk->GamesStartedCount(), 2);
    EXPECT_EQ(sdk->GamesFinishedCount(), 2);

    // A long session keeps the latest ones only.
    for (int i = 0; i < 300; ++i) sdk->GameStarted("level_" + std::to_string(i));
    // 304 notices have been given by now, more than are kept, so the oldest were dropped and the
    // end of the list is the newest. The counter still covers them all: 2 + 300 = 302 starts.
    EXPECT_EQ(sdk->GameNotices().size(), HousePublisher::kKeptNotices);
    EXPECT_EQ(sdk->GameNotices().back().levelName, "level_299");
    EXPECT_EQ(sdk->GamesStartedCount(), 302);
}

TEST_F(HousePublisherTest, BannerCrossPromoAndConsent) {
    sdk->ShowBanner();
    sdk->ShowCrossPromo();
    EXPECT_TRUE(sdk->BannerVisible());
    EXPECT_TRUE(sdk->CrossPromoVisible());
    sdk->HideCrossPromo();
    EXPECT_FALSE(sdk->CrossPromoVisible());
    sdk->ShowConsentBanner();
    sdk->ShowConsentSettings();
    EXPECT_EQ(sdk->ConsentBannerShows(), 1);
    EXPECT_EQ(sdk->ConsentSettingsShows(), 1);

    for (bool applies : {true, false}) {
        PublisherConfig c = TestConfig();
        c.consentApplies = applies;
        // The component is configured a second time while it is in use, and the next consent
        // question must follow the new setting.
        sdk->Configure(c);
        std::vector<bool> answers;
        sdk->IsConsentApplicable([&](bool a) { answers.push_back(a); });
        EXPECT_TRUE(answers.empty());
        // The answer is not given inside the call. The second frame gives a repeated answer the
        // chance to show up in the list.
        Frame();
        Frame();
        EXPECT_EQ(answers, std::vector<bool>{applies});
    }
}

}  // namespace
}  // namespace gr
