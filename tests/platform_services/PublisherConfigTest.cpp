/*
 * Checks how publisher settings are read from JSON text with Parse and from the data directory
 * with Load. The two report trouble differently: Parse returns no config and a message that points
 * at the offending key, while Load logs an error and hands back the defaults. Load depends on the
 * process-wide Resources directory, so a test that redirects it has to put it back.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/publisher/PublisherConfig.h"

namespace gr {
namespace {

TEST(PublisherConfigTest, ReadsEveryKey) {
    // "_comment" passes although other unknown keys are refused. The interstitial leaves out
    // "available", and its duration of 0 is the lowest value allowed.
    const PublisherConfigResult r = PublisherConfigLoader::Parse(R"({
        "_comment": "ignored",
        "newPlayerCohort": "Fs60s",
        "runningTests": ["Fs60s", "NoProps"],
        "rewardedVideo": {"available": false, "duration": 7.5},
        "interstitial": {"duration": 0},
        "consentApplies": false
    })");
    ASSERT_TRUE(r.config) << r.error;
    EXPECT_EQ(r.config->newPlayerCohort, "Fs60s");
    EXPECT_EQ(r.config->runningTests, (std::vector<std::string>{"Fs60s", "NoProps"}));
    EXPECT_EQ(r.config->rewardedVideo, (HouseVideoConfig{false, 7.5f}));
    EXPECT_EQ(r.config->interstitial, (HouseVideoConfig{true, 0.0f})) << "a key left out keeps its default";
    EXPECT_FALSE(r.config->consentApplies);
}

TEST(PublisherConfigTest, AnEmptyObjectGivesTheDefaults) {
    const PublisherConfigResult r = PublisherConfigLoader::Parse("{}");
    ASSERT_TRUE(r.config) << r.error;
    EXPECT_EQ(*r.config, PublisherConfig{});
}

TEST(PublisherConfigTest, RefusesWhatItCannotUse) {
    struct Case {
        const char* json;
        const char* error;
    };
    // The messages are compared whole, since they are how a bad file gets corrected. The path
    // walks down to the value and counts array items from 0, so /runningTests/1 is the second
    // entry. Keys are case-sensitive, and 600.5 lies just above the upper bound.
    const Case cases[] = {
        {"{", "publisher.json: expected JSON: syntax error at line 1, column 2"},
        {"[]", "publisher.json: expected an object"},
        {R"({"newPlayercohort": "A"})", "publisher.json: /newPlayercohort: unknown key"},
        {R"({"newPlayerCohort": 3})", "publisher.json: /newPlayerCohort: expected a string"},
        {R"({"runningTests": "A"})", "publisher.json: /runningTests: expected an array of strings"},
        {R"({"runningTests": ["A", ""]})", "publisher.json: /runningTests/1: expected a non-empty string"},
        {R"({"rewardedVideo": {"duration": -1}})",
         "publisher.json: /rewardedVideo/duration: expected a number of seconds from 0 to 600"},
        // A video is waited for: one that never ends would hold every match.
        {R"({"interstitial": {"duration": 1e38}})",
         "publisher.json: /interstitial/duration: expected a number of seconds from 0 to 600"},
        {R"({"rewardedVideo": {"duration": 600.5}})",
         "publisher.json: /rewardedVideo/duration: expected a number of seconds from 0 to 600"},
        {R"({"interstitial": {"available": 1}})",
         "publisher.json: /interstitial/available: expected true or false"},
        {R"({"interstitial": {"lenght": 1}})", "publisher.json: /interstitial/lenght: unknown key"},
        {R"({"interstitial": true})", "publisher.json: /interstitial: expected an object"},
    };
    for (const Case& c : cases) {
        const PublisherConfigResult r = PublisherConfigLoader::Parse(c.json);
        // One bad value refuses the whole text; no half-filled config comes back.
        EXPECT_FALSE(r.config) << c.json;
        EXPECT_EQ(r.error, c.error) << c.json;
    }
}

TEST(PublisherConfigTest, TheShippedFileLoads) {
    LogCapture capture;
    const PublisherConfig config = PublisherConfigLoader::Load();
    // Load returns a config even when it fails, so the absence of logged errors is what shows that
    // the file was really read.
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    EXPECT_FALSE(config.runningTests.empty());
    EXPECT_GT(config.rewardedVideo.duration, 0.0f);
}

TEST(PublisherConfigTest, AMissingFileFallsBackToTheDefaultsWithAnError) {
    Resources::SetDataDir("/nonexistent-data-dir");
    LogCapture capture;
    const PublisherConfig config = PublisherConfigLoader::Load();
    // Set back right after the load, because the directory outlives this test and later ones in
    // the process read from it.
    Resources::SetDataDir("");
    EXPECT_EQ(config, PublisherConfig{});
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace gr
