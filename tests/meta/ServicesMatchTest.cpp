/*
 * Plays two whole matches with a bot on an in-memory scene and compares the calls reaching
 * analytics and the publisher with a list noted from the match itself. SetUp builds scene,
 * definitions, services and match in that order, Tick moves the bot and scene by one frame, and
 * Play repeats it until the level ends. The test's handlers append to the expected list while Play
 * runs, so its order is the order of the match. That list is then checked against the events heard
 * live and the lines of the analytics file, and the publisher's own records are checked last.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/contestants/Opponent.h"
#include "actors/globe/GeoTargetMarker.h"
#include "actors/globe/InputController.h"
#include "actors/globe/TouchInput.h"
#include "app/headless/HeadlessBot.h"
#include "core/DefinitionsLoader.h"
#include "match/CoreController.h"
#include "match/MatchScene.h"
#include "match/MatchTemplates.h"
#include "meta/abtest/ABFeaturesController.h"
#include "meta/abtest/ABFeaturesLoader.h"
#include "meta/abtest/PellisaABCohortProvider.h"
#include "meta/services/AdsPacing.h"
#include "meta/services/AnalyticsController.h"
#include "meta/services/MatchAds.h"
#include "platform/analytics/LocalAnalytics.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/globe/CitiesProvider.h"
#include "platform/publisher/HousePublisher.h"
#include "platform_services/ServicesTestKit.h"
#include "toolkit/util/VersionUtils.h"

namespace gr {
namespace {

// Two whole matches (level 0, then level 1) with the services wired the way the application wires them:
// what reaches the analytics file and the publisher, at which moments.
class ServicesMatchTest : public ::testing::Test {
protected:
    // The templates are registered before the definitions load, because the loader is given the
    // scene's template set. A failed ASSERT returns early with the bot still null, which
    // TearDown's reset accepts.
    void SetUp() override {
        Random::SetClockSeedOverride(11);
        Random::SeedShared(11);
        scene = std::make_unique<Scene>();
        Scene::SetCurrent(scene.get());
        RegisterMatchTemplates(scene->templates());
        CoreDefResult loaded =
            DefinitionsLoader::LoadCoreDef(DefinitionsEnvironment::FromResources(&scene->templates()));
        ASSERT_TRUE(loaded) << loaded.error();
        def = loaded.value();
        ASSERT_FALSE(CitiesProvider::Instance().Cities().empty());

        GameObject* services = scene->CreateObject("Services");
        sdk = services->AddComponent<HousePublisher>();
        PublisherConfig config;
        // One second is 60 ticks here, so an interstitial asked for at a round end is over soon.
        config.interstitial.duration = 1.0f;
        sdk->Configure(config);
        ab = services->AddComponent<ABFeaturesController>();
        ABFeaturesDefResult table = ABFeaturesLoader::Load();
        ASSERT_TRUE(table) << table.error();
        ab->def = table.value();
        ab->cohortProvider = std::make_unique<PellisaABCohortProvider>(sdk);

        // The match and the bot's finger share this one feed, so the bot's touches come in where
        // the match reads its input.
        auto feed = std::make_shared<TouchFeed>(1920.0f);
        match = BuildMatchScene(*scene, def, feed);
        bot = std::make_unique<HeadlessBot>(*match.controller, *match.input, MakeFeedFinger(feed), 2.0f, 11);
        MatchAds::Install(match.controller->hooks, sdk);
        AdsPacing::SetInterstitialAdsDisplayConditions(*sdk, *ab);

        // The controller attaches its listeners when the scene starts running, so its three
        // pointers are set here, before the first tick.
        analyticsController = services->AddComponent<AnalyticsController>();
        analyticsController->coreGame = match.controller;
        analyticsController->publisher = sdk;
        analyticsController->analytics = &analytics;
    }

    // The bot holds references into the match that the scene owns, so it goes before the scene.
    // The feature source and the clock seed are global and would otherwise carry over into the
    // next test.
    void TearDown() override {
        bot.reset();
        scene.reset();
        SetCurrentABFeatures(nullptr);
        Random::SetClockSeedOverride(std::nullopt);
    }

    void Tick() {
        bot->BeforeFrame();
        scene->Tick(1.0f / 60.0f);
        bot->AfterFrame();
    }

    // Plays one level to its end; "won" or "lost".
    std::string Play(std::int64_t level) {
        CoreController& c = *match.controller;
        // One frame runs between Warmup and PreStart, so the level is prepared before the match is
        // started.
        c.Warmup(level);
        Tick();
        c.PreStart();
        // The cap is 60 * 900 = 54000 frames, or 900 seconds of game time. A match that reaches
        // neither end state returns "timeout" instead of hanging the test.
        for (int frame = 0; frame < 60 * 900; ++frame) {
            Tick();
            if (c.IsState(c.GS_WON)) return "won";
            if (c.IsState(c.GS_GAME_OVER)) return "lost";
        }
        return "timeout";
    }

    // Declared before the analytics, so it is constructed earlier and destroyed later than the
    // object whose file is read back from it.
    servicestest::TempFolder folder;
    std::unique_ptr<Scene> scene;
    std::shared_ptr<const CoreDef> def;
    MatchScene match;
    std::unique_ptr<HeadlessBot> bot;
    HousePublisher* sdk = nullptr;
    ABFeaturesController* ab = nullptr;
    LocalAnalytics analytics;
    AnalyticsController* analyticsController = nullptr;
};

TEST_F(ServicesMatchTest, EveryCallAtItsMoment) {
    CoreController& c = *match.controller;
    // What the test expects, noted from the match itself as it goes.
    std::vector<std::string> expected;
    int validations = 0;
    std::vector<std::int64_t> requestLevels;
    sdk->onAdRequested += [&](HouseVideoKind kind, const std::string&) {
        if (kind == HouseVideoKind::Interstitial) requestLevels.push_back(c.CurrentLevelIdx);
    };
    // Runs inside the validation, while the last distance and the current target still belong to
    // that guess. It notes two events, first the band and then the distance, in the order the
    // controller reports them.
    auto sub = c.onPlayerValidatePosition.Subscribe([&] {
        ++validations;
        const float d = c.PlayerOpponent->LastGuessDistance;
        const std::string name = "target_" + c.CurrentTarget->name();
        expected.push_back(R"({"type":"design","name":")" + name + "_" + def->GetDistanceStep(d)->trackingId +
                           R"("})");
        // The null holds the place of "value": ordered_json keeps insertion order, and the events
        // are compared as text.
        nlohmann::ordered_json withValue = {{"type", "design"}, {"name", name}, {"value", nullptr}};
        // The distance takes a round trip through nine digits to match the logged number. Cast
        // straight to double, 0.1f would dump as 0.10000000149011612 rather than 0.100000001.
        withValue["value"] = std::strtod(detail::FormatFloat(d, 9).c_str(), nullptr);
        expected.push_back(withValue.dump());
    });
    std::vector<std::string> heard;
    // Subscribed before the first tick, because the build event is sent during it.
    auto listen =
        analytics.onEvent.Subscribe([&](const AnalyticsEvent& e) { heard.push_back(e.ToJson().dump()); });

    Tick();  // the scene starts running
    expected.insert(expected.begin(), R"({"type":"build","version":")" +
                                          VersionUtils::GetVersionData().GetVersionName() + R"("})");

    std::vector<std::string> results;
    std::vector<int> scores;
    for (std::int64_t level : {0, 1}) {
        // Noted before Play, since the validations append their own lines while the level runs.
        expected.push_back(R"({"type":"progression","status":"start","progression":"game"})");
        const int before = validations;
        results.push_back(Play(level));
        ASSERT_NE(results.back(), "timeout");
        // Without at least one validation per level, the comparison would say nothing about the
        // design events.
        EXPECT_GT(validations, before);
        const int score = AnalyticsController::TrackedScore(c.PlayerOpponent->Rank->RankingValue());
        scores.push_back(score);
        expected.push_back(std::string(R"({"type":"progression","status":")") +
                           (results.back() == "won" ? "complete" : "fail") +
                           R"(","progression":"game","score":)" + std::to_string(score) + "}");
    }
    EXPECT_EQ(heard, expected);

    // The same lines in the file, each with its time and build.
    const std::vector<std::string> lines = folder.Lines(LocalAnalytics::kFileName);
    // Fatal on a mismatch, because the loop below indexes the expected list by file line.
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        nlohmann::ordered_json j = nlohmann::ordered_json::parse(lines[i]);
        EXPECT_TRUE(j.contains("t"));
        j.erase("t");
        j.erase("build");
        EXPECT_EQ(j.dump(), expected[i]);
    }

    // The publisher: started / finished per level, one game played per validation, an interstitial asked
    // for at each round end from level index 1 on (none on level index 0).
    const std::vector<GameNotice> notices(sdk->GameNotices().begin(), sdk->GameNotices().end());
    ASSERT_EQ(notices.size(), 4u);
    EXPECT_EQ(notices[0], (GameNotice{GameNotice::Type::Started, "level_1", false, 0.0f}));
    // The publisher gets the same whole-number score as analytics, as a float: a ranking of 41.7
    // would arrive as 41.0.
    EXPECT_EQ(notices[1], (GameNotice{GameNotice::Type::Finished, "level_1", results[0] == "won",
                                      static_cast<float>(scores[0])}));
    EXPECT_EQ(notices[2], (GameNotice{GameNotice::Type::Started, "level_2", false, 0.0f}));
    EXPECT_EQ(notices[3].levelName, "level_2");
    EXPECT_EQ(sdk->GamesPlayed(), validations);
    // The loop below would pass on an empty list, so at least one request is required first.
    ASSERT_FALSE(requestLevels.empty());
    for (std::int64_t level : requestLevels) EXPECT_EQ(level, 1);
    // The shipped feature table gives the numbers that PacingFollowsFs60s gets without FS_60S.
    EXPECT_EQ(sdk->Conditions(), (InterstitialConditions{45, 45, 1, 5}));
}

}  // namespace
}  // namespace gr
