#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "actors/contestants/Opponent.h"
#include "actors/globe/GeoTargetMarker.h"
#include "core/ABFeatures.h"
#include "core/CoreDef.h"
#include "match/CoreController.h"
#include "meta/services/AdPlacements.h"
#include "meta/services/AdsPacing.h"
#include "meta/services/AnalyticsController.h"
#include "meta/services/CohortSwitch.h"
#include "meta/services/EndScreenAds.h"
#include "meta/services/FreeCoinsOffer.h"
#include "meta/services/MatchAds.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/publisher/HousePublisher.h"
#include "platform_services/ServicesTestKit.h"

namespace gr {
namespace {

using servicestest::Journal;
using servicestest::RunSeconds;
using servicestest::TempFolder;

// The features a test switches on.
class Features : public IABFeatureSource {
public:
    // The set holds views and not copies, so the ids must outlive this object, as constants do. An
    // id given twice counts once.
    Features(std::initializer_list<std::string_view> ids) : on(ids.begin(), ids.end()) {}
    bool IsFeatureActive(std::string_view id) const override { return on.count(id) == 1; }
    std::set<std::string_view> on;
};

// Both services write their calls into one journal, so the order across them shows.
class JournalAnalytics : public AnalyticsService {
public:
    // Keeps a reference, so the journal must outlive this object. In AnalyticsControllerTest it
    // belongs to the base class and therefore does.
    explicit JournalAnalytics(Journal& j) : journal(j) {}
    void SetBuildVersion(std::string_view v) override {
        journal.push_back("analytics build " + std::string(v));
    }
    void ProgressionEvent(ProgressionStatus s, std::string_view p) override {
        journal.push_back(std::string("analytics ") + ProgressionStatusName(s) + " " + std::string(p));
    }
    void ProgressionEvent(ProgressionStatus s, std::string_view p, int score) override {
        journal.push_back(std::string("analytics ") + ProgressionStatusName(s) + " " + std::string(p) + " " +
                          std::to_string(score));
    }
    void DesignEvent(std::string_view n) override { journal.push_back("analytics design " + std::string(n)); }
    // Nine significant digits are enough to tell any two floats apart, while a short value stays
    // short: 3000.5f is written as 3000.5.
    void DesignEvent(std::string_view n, float v) override {
        journal.push_back("analytics design " + std::string(n) + " = " + detail::FormatFloat(v, 9));
    }
    Journal& journal;
};

class ServicesTest : public ::testing::Test {
protected:
    // Turns each of the three publisher events into one journal line. No pacing is configured, so
    // a first interstitial is not held back, and its one-second length sets the waits used in the
    // tests below.
    ServicesTest() {
        sdk = scene.CreateObject("Publisher")->AddComponent<HousePublisher>();
        PublisherConfig config;
        config.runningTests = {"A", "B"};
        config.interstitial.duration = 1.0f;
        sdk->Configure(config);
        // A start is written without a score or result. Any other notice is written as finished,
        // with the score before the level name.
        sdk->onGameNotice += [this](const GameNotice& n) {
            journal.push_back(n.type == GameNotice::Type::Started
                                  ? "sdk started " + n.levelName
                                  : std::string("sdk finished ") + (n.won ? "won " : "lost ") +
                                        detail::FormatFloat(n.score, 9) + " " + n.levelName);
        };
        sdk->onAdRequested += [this](HouseVideoKind k, const std::string&) {
            journal.push_back(std::string("sdk request ") + HouseVideoKindName(k));
        };
        sdk->onAdCompleted += [this](HouseVideoKind k, const std::string&, AdOutcome o) {
            journal.push_back(std::string("sdk result ") + HouseVideoKindName(k) + " " + AdOutcomeName(o));
        };
    }

    TempFolder folder;
    Scene scene;
    HousePublisher* sdk = nullptr;
    Journal journal;
};

// ---- Pacing, cohort switch, end screens, match hooks

TEST_F(ServicesTest, PacingFollowsFs60s) {
    // The second call replaces the conditions set by the first as a whole. FS_60S gives 60, 60 and
    // 999, while the other two features together give 45, 45 and 1; the last number stays 5.
    AdsPacing::SetInterstitialAdsDisplayConditions(*sdk, Features{ABFeatures::FS_60S});
    EXPECT_EQ(sdk->Conditions(), (InterstitialConditions{60, 60, 999, 5}));
    AdsPacing::SetInterstitialAdsDisplayConditions(*sdk,
                                                   Features{ABFeatures::FS_AT_END, ABFeatures::MAX_1_ROUNDS});
    EXPECT_EQ(sdk->Conditions(), (InterstitialConditions{45, 45, 1, 5}));
}

TEST_F(ServicesTest, CohortSwitchExtendsTheRunningTestsOnlyWhenNeeded) {
    struct Case {
        std::optional<std::string_view> cohort;
        bool extended;
        std::vector<std::string> tests;
        std::string playerCohort;
    };
    // "B" is already among the running tests, so the list stays as it is; "C" is not, so it is
    // appended and Apply returns true. Having no cohort leaves the list alone and returns false.
    const Case cases[] = {
        {"B", false, {"A", "B"}, "B"},
        {"C", true, {"A", "B", "C"}, "C"},
        {std::nullopt, false, {"A", "B"}, ""},
        {"", false, {"A", "B"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cohort ? std::string(*c.cohort) : "none");
        // Reset for each case, because the "C" case leaves the list extended. Starting the player
        // in "A" makes a cohort that was not applied show up in the "B" and "C" cases.
        sdk->SetRunningAbTests({"A", "B"});
        sdk->SetPlayerCohort("A");
        EXPECT_EQ(CohortSwitch::Apply(*sdk, c.cohort), c.extended);
        EXPECT_EQ(sdk->GetRunningAbTests(), c.tests);
        EXPECT_EQ(sdk->GetPlayerCohort(), c.playerCohort);
    }
}

TEST_F(ServicesTest, LeavingAnEndScreenUnderFsAtEndWaitsForTheInterstitial) {
    int quits = 0;
    // The quit is handed over as a callback and must not run inside this call while the video is
    // on screen.
    EndScreenAds::Leave(sdk, Features{ABFeatures::FS_AT_END}, [&] { ++quits; });
    EXPECT_EQ(quits, 0);
    ASSERT_TRUE(sdk->Video().showing) << "pacing all zero: shown";
    RunSeconds(scene, 0.5);
    EXPECT_EQ(quits, 0);
    // 0.5 + 0.6 = 1.1 seconds, just past the one-second video, so the quit falls in this stretch.
    RunSeconds(scene, 0.6);
    EXPECT_EQ(quits, 1);

    // Refused by the pacing: the quit still comes, once.
    sdk->SetInterstitialAdsDisplayConditions(0, 100, 100, 0);
    // A refused interstitial still has to run the callback, or the player would stay on the end
    // screen. The further two seconds show that it does not run again.
    EndScreenAds::Leave(sdk, Features{ABFeatures::FS_AT_END}, [&] { ++quits; });
    RunSeconds(scene, 0.1);
    EXPECT_EQ(quits, 2);
    RunSeconds(scene, 2.0);
    EXPECT_EQ(quits, 2);

    // Without the feature: at once, no ad asked for.
    journal.clear();
    EndScreenAds::Leave(sdk, Features{}, [&] { ++quits; });
    EXPECT_EQ(quits, 3);
    // Without a publisher the feature has no effect: the quit runs inside the call, as there is no
    // video to wait for.
    EndScreenAds::Leave(nullptr, Features{ABFeatures::FS_AT_END}, [&] { ++quits; });
    EXPECT_EQ(quits, 4);
    EXPECT_TRUE(journal.empty());
}

TEST_F(ServicesTest, MatchHooksCallThePublisher) {
    MatchHooks hooks;
    MatchAds::Install(hooks, sdk);
    ASSERT_TRUE(hooks.showInterstitial);
    ASSERT_TRUE(hooks.onGamePlayed);
    hooks.onGamePlayed();
    hooks.onGamePlayed();
    EXPECT_EQ(sdk->GamesPlayed(), 2);

    int done = 0;
    // The callback runs when the video ends and not when it is asked for; 1.1 seconds covers the
    // one-second length.
    hooks.showInterstitial([&] { ++done; });
    EXPECT_TRUE(sdk->Video().showing);
    RunSeconds(scene, 1.1);
    EXPECT_EQ(done, 1);
    // The whole journal is compared, so the two games counted above must have added no ad request
    // of their own.
    EXPECT_EQ(journal, (Journal{"sdk request interstitial", "sdk result interstitial shown"}));

    // A null publisher empties hooks that were already filled, so the match is not left calling
    // the earlier one.
    MatchAds::Install(hooks, nullptr);
    EXPECT_FALSE(hooks.showInterstitial);
    EXPECT_FALSE(hooks.onGamePlayed);
}

// The exact spelling counts, capitals included: "Revive" starts with one and the other two names
// do not.
TEST(AdPlacementsTest, Names) {
    EXPECT_EQ(AdPlacements::ShopFreeCoins, "shopFreeCoins");
    EXPECT_EQ(AdPlacements::Revive, "Revive");
    EXPECT_EQ(AdPlacements::MultiplyCoins, "multiplyCoins");
    EXPECT_TRUE(AdPlacements::None.empty());
}

TEST_F(ServicesTest, FreeCoinsForEachVideoWatchedToTheEnd) {
    int coins = 0;
    std::vector<std::string> placements;
    sdk->onAdRequested += [&](HouseVideoKind, const std::string& p) { placements.push_back(p); };
    // With nobody to receive the coins, the offer stays hidden even though a video is available.
    EXPECT_FALSE(FreeCoinsOffer(sdk, 50, nullptr).CanShow()) << "no application controller";
    FreeCoinsOffer offer(sdk, 50, [&](int n) { coins += n; });
    int unavailable = 0;
    offer.onUnavailable += [&] { ++unavailable; };
    ASSERT_TRUE(offer.CanShow());

    // Two quick presses: the second finds the first video on screen and gives nothing.
    offer.OnClick();
    EXPECT_FALSE(offer.CanShow());
    // The second press does reach the publisher, as the two placements below show, but it must not
    // pay out when the first video ends. The total is therefore 50 and not 100.
    offer.OnClick();
    RunSeconds(scene, 5.1);
    EXPECT_EQ(coins, 50);
    EXPECT_EQ(placements, (std::vector<std::string>{"shopFreeCoins", "shopFreeCoins"}));
    EXPECT_EQ(unavailable, 0) << "another video is ready";

    // Closed before its end: nothing.
    offer.OnClick();
    // One second in, the video is still running, so closing it counts as not watched. The total
    // stays at the 50 from before.
    RunSeconds(scene, 1.0);
    sdk->CloseVideo();
    RunSeconds(scene, 0.1);
    EXPECT_EQ(coins, 50);

    // The last video there is: rewarded, then the button is told to go.
    offer.OnClick();
    // Availability is withdrawn after the video has started, so the running one still pays and
    // brings the total to 100. With no further video ready, onUnavailable then fires once.
    sdk->SetRewardedAvailable(false);
    RunSeconds(scene, 5.1);
    EXPECT_EQ(coins, 100);
    EXPECT_EQ(unavailable, 1);
    EXPECT_FALSE(offer.CanShow());
}

TEST_F(ServicesTest, AFreeCoinsVideoEndingAfterTheShopIsGoneGivesNothing) {
    int coins = 0;
    {
        // The offer dies at the end of this block with its video still running. The publisher
        // finishes the video later, and that result must no longer reach the destroyed offer or
        // its callback.
        FreeCoinsOffer offer(sdk, 50, [&](int n) { coins += n; });
        offer.OnClick();
    }
    RunSeconds(scene, 5.1);
    EXPECT_EQ(coins, 0);
}

// ---- Analytics

TEST(AnalyticsControllerValuesTest, LevelNamesAndScores) {
    // Names count from one while indices count from zero.
    EXPECT_EQ(AnalyticsController::LevelName(0), "level_1");
    EXPECT_EQ(AnalyticsController::LevelName(41), "level_42");
    // The index is 2^32. Cut to 32 bits it would become 0 and give "level_1", so the whole
    // computation must stay in 64 bits.
    EXPECT_EQ(AnalyticsController::LevelName(4294967296LL), "level_4294967297");
    // The last index: its name is one past the signed 64-bit range.
    EXPECT_EQ(AnalyticsController::LevelName(std::numeric_limits<std::int64_t>::max()),
              "level_9223372036854775808");

    struct Case {
        float value;
        int score;
    };
    // The fraction is cut toward zero: -1.7 gives -1, where rounding down would give -2. Values
    // outside the int range stop at its limits and NaN gives 0, because converting those directly
    // is undefined in C++.
    const Case cases[] = {{41.7f, 41},
                          {12.9f, 12},
                          {12.0f, 12},
                          {0.0f, 0},
                          {-0.5f, 0},
                          {-1.7f, -1},
                          {3e9f, std::numeric_limits<int>::max()},
                          {-3e9f, std::numeric_limits<int>::min()},
                          {std::nanf(""), 0}};
    for (const Case& c : cases) EXPECT_EQ(AnalyticsController::TrackedScore(c.value), c.score) << c.value;
}

// Adds a controller wired to the journal's two writers but to no match. The Report methods work
// without a running scene, so most tests call them directly; the one that sets a match must do so
// before its first tick.
class AnalyticsControllerTest : public ServicesTest {
protected:
    AnalyticsControllerTest() : analytics(journal) {
        GameObject* go = scene.CreateObject("Analytics");
        controller = go->AddComponent<AnalyticsController>();
        controller->publisher = sdk;
        controller->analytics = &analytics;
        // A fixed version keeps the expected build line, "2.3", independent of the application's
        // own version.
        VersionData v;
        v.VersionMajor = 2;
        v.VersionMinor = 3;
        controller->version = v;
    }

    JournalAnalytics analytics;
    AnalyticsController* controller = nullptr;
};

// The order of the two services differs by event: a start and a loss go to the publisher first, a
// win to analytics first. Both get the score with its fraction cut off, 41.7 as 41 and 12.9 as 12.
TEST_F(AnalyticsControllerTest, GameStartWinAndLoss) {
    controller->ReportGameStarted(0);
    controller->ReportGameWon(0, 41.7f);
    controller->ReportGameStarted(1);
    controller->ReportGameOver(1, 12.9f);
    EXPECT_EQ(journal, (Journal{
                           "sdk started level_1",
                           "analytics start game",
                           "analytics complete game 41",
                           "sdk finished won 41 level_1",
                           "sdk started level_2",
                           "analytics start game",
                           "sdk finished lost 12 level_2",
                           "analytics fail game 12",
                       }));
}

// A validation with a band gives two design events, the band's id in the name of the first and the
// distance as the value of the second. With a null band the first is left out.
TEST_F(AnalyticsControllerTest, ValidationReportsTheBandThenTheDistance) {
    DistanceStep band;
    band.trackingId = "far";
    controller->ReportValidation("Target", 3000.5f, &band);
    controller->ReportValidation("Target", 12.25f, nullptr);
    EXPECT_EQ(journal,
              (Journal{"analytics design target_Target_far", "analytics design target_Target = 3000.5",
                       "analytics design target_Target = 12.25"}));
}

// A missing service is skipped and the other still gets its call. The validation adds no line
// here, because it goes to analytics alone.
TEST_F(AnalyticsControllerTest, EitherServiceMayBeMissing) {
    controller->analytics = nullptr;
    controller->ReportGameStarted(0);
    controller->ReportValidation("T", 1.0f, nullptr);
    controller->publisher = nullptr;
    controller->analytics = &analytics;
    controller->ReportGameOver(2, 5.0f);
    EXPECT_EQ(journal, (Journal{"sdk started level_1", "analytics fail game 5"}));
}

// Wired to a match controller: what it reads at each of the four events.
TEST_F(AnalyticsControllerTest, ListensToTheMatchFromTheSceneStart) {
    // Two bands, up to 500 and up to 2000. A guess of 1234.5 passes the first and falls in the
    // second, "far".
    auto def = std::make_shared<CoreDef>();
    DistanceStep near, far;
    near.maxDistance = 500.0f;
    near.trackingId = "near";
    far.maxDistance = 2000.0f;
    far.trackingId = "far";
    def->distancesSteps = {near, far};

    GameObject* matchRoot = scene.CreateObject("Match");
    auto* core = matchRoot->AddComponent<CoreController>();
    core->def = def;
    auto* player = scene.CreateObject("Player", matchRoot->transform())->AddComponent<Opponent>();
    auto* target =
        scene.CreateObject("TargetMarker", matchRoot->transform())->AddComponent<GeoTargetMarker>();
    core->PlayerOpponent = player;
    core->CurrentTarget = target;
    // Set before the first tick, because the controller attaches to the match when it starts.
    controller->coreGame = core;

    core->onGameStarted.Invoke();
    EXPECT_TRUE(journal.empty()) << "not before the scene runs";
    scene.Tick(1.0f / 60.0f);  // Start: the build version, then the listeners
    ASSERT_TRUE(controller->Attached());
    ASSERT_EQ(journal, Journal{"analytics build 2.3"});
    journal.clear();

    // The level is read when an event fires, so changing it after attaching still counts: index 4
    // is reported as "level_5".
    core->CurrentLevelIdx = 4;
    core->onGameStarted.Invoke();
    player->LastGuessDistance = 1234.5f;
    core->onPlayerValidatePosition.Invoke();
    player->LastGuessDistance = 99999.0f;  // beyond every band: the last one
    core->onPlayerValidatePosition.Invoke();
    player->Rank->SetRankingValue(41.7f);
    // Both endings fire in a row, which a real match would not do, to check each listener
    // separately. They read the same level and ranking, so both report 41.
    core->onGameWon.Invoke();
    core->onGameOver.Invoke();
    EXPECT_EQ(journal, (Journal{
                           "sdk started level_5",
                           "analytics start game",
                           "analytics design target_TargetMarker_far",
                           "analytics design target_TargetMarker = 1234.5",
                           "analytics design target_TargetMarker_far",
                           "analytics design target_TargetMarker = 99999",
                           "analytics complete game 41",
                           "sdk finished won 41 level_5",
                           "sdk finished lost 41 level_5",
                           "analytics fail game 41",
                       }));

    // Gone with its component.
    journal.clear();
    // The match controller outlives the analytics controller here. Its listeners must go with it,
    // or the next event would call into a destroyed component.
    Object::DestroyImmediate(controller->gameObject());
    core->onGameStarted.Invoke();
    EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace gr
