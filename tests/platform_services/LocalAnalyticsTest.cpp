/*
 * Drives LocalAnalytics through its public calls and compares the results on disk, in the
 * listeners and in its counters. Each test gets a private persistent folder and a rewound clock,
 * so file contents and the `t` values can be compared exactly. An event goes to the onEvent
 * listeners and, as one JSON line, to the current file; a line that would push that file past the
 * byte limit first turns it into the single old file. Both the clock and the folder path are
 * process-wide, so the fixture sets them before a test body creates its LocalAnalytics.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/analytics/LocalAnalytics.h"
#include "platform/engine/Log.h"
#include "platform/engine/PersistentFolder.h"
#include "platform/engine/Time.h"
#include "platform_services/ServicesTestKit.h"

namespace gr {
namespace {

using servicestest::TempFolder;
namespace fs = std::filesystem;

class LocalAnalyticsTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the temporary folder is already in place when
    // the clock is rewound. Without the reset, time advanced by an earlier test would show up in
    // `t`.
    LocalAnalyticsTest() { Time::Reset(); }
    TempFolder folder;
};

TEST_F(LocalAnalyticsTest, EveryCallIsOneJsonLine) {
    LocalAnalytics analytics;
    // Sent before any version is known, so its line has no "build" key at all. The line
    // SetBuildVersion writes for itself already carries the new version.
    analytics.DesignEvent("before_build");
    analytics.SetBuildVersion("0.1");
    Time::Advance(1.5f);
    analytics.ProgressionEvent(ProgressionStatus::Start, "game");
    analytics.ProgressionEvent(ProgressionStatus::Complete, "game", 41);
    analytics.ProgressionEvent(ProgressionStatus::Fail, "game", -3);
    analytics.DesignEvent("target_Target_perfect");
    analytics.DesignEvent("target_Target", 120.5f);
    // The value must be written as the shortest text for the float. Widened to double first, 0.1f
    // would print as 0.10000000149011612.
    analytics.DesignEvent("target_Target", 0.1f);

    const std::vector<std::string> expected{
        R"({"t":0.0,"type":"design","name":"before_build"})",
        R"({"t":0.0,"build":"0.1","type":"build","version":"0.1"})",
        R"({"t":1.5,"build":"0.1","type":"progression","status":"start","progression":"game"})",
        R"({"t":1.5,"build":"0.1","type":"progression","status":"complete","progression":"game","score":41})",
        R"({"t":1.5,"build":"0.1","type":"progression","status":"fail","progression":"game","score":-3})",
        R"({"t":1.5,"build":"0.1","type":"design","name":"target_Target_perfect"})",
        R"({"t":1.5,"build":"0.1","type":"design","name":"target_Target","value":120.5})",
        R"({"t":1.5,"build":"0.1","type":"design","name":"target_Target","value":0.1})",
    };
    EXPECT_EQ(folder.Lines(LocalAnalytics::kFileName), expected);
    EXPECT_EQ(analytics.LinesWritten(), 8);
    EXPECT_EQ(analytics.BuildVersion(), "0.1");
}

TEST_F(LocalAnalyticsTest, ListenersHearEveryEventInOrder) {
    LocalAnalytics analytics;
    std::vector<nlohmann::ordered_json> heard;
    auto sub = analytics.onEvent.Subscribe([&](const AnalyticsEvent& e) { heard.push_back(e.ToJson()); });
    analytics.SetBuildVersion("2.3");
    analytics.ProgressionEvent(ProgressionStatus::Complete, "game", 12);
    analytics.DesignEvent("target_X", 3000.0f);
    ASSERT_EQ(heard.size(), 3u);
    // ToJson gives the bare event. The "t" and "build" keys belong to the file's line only, so
    // listeners do not see them.
    EXPECT_EQ(heard[0].dump(), R"({"type":"build","version":"2.3"})");
    EXPECT_EQ(heard[1].dump(),
              R"({"type":"progression","status":"complete","progression":"game","score":12})");
    EXPECT_EQ(heard[2].dump(), R"({"type":"design","name":"target_X","value":3000.0})");

    // Without the file, the listeners still hear.
    analytics.SetFileEnabled(false);
    analytics.DesignEvent("quiet");
    EXPECT_EQ(heard.size(), 4u);
    EXPECT_EQ(folder.Lines(LocalAnalytics::kFileName).size(), 3u);
}

TEST_F(LocalAnalyticsTest, ValuesJsonCannotHoldAndNamesThatAreNotUtf8) {
    LocalAnalytics analytics;
    // JSON has no infinity, so the value becomes null while its key stays. The byte 0xFF cannot
    // occur in UTF-8, and nlohmann's dump throws on it by default; here it has to come out as
    // U+FFFD, the bytes EF BF BD.
    analytics.DesignEvent("far", std::numeric_limits<float>::infinity());
    analytics.DesignEvent(std::string("bad\xff name"));
    const auto lines = folder.Lines(LocalAnalytics::kFileName);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"t":0.0,"type":"design","name":"far","value":null})");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["name"], "bad\xEF\xBF\xBD name");
}

// Lines numbered so that a lost or repeated one shows.
std::string Numbered(int i) {
    // The padding makes a line about 126 bytes long, so one megabyte takes roughly 8,300 events
    // instead of many more.
    return "event_" + std::to_string(i) + std::string(80, 'x');
}
int NumberOf(const std::string& line) {
    const std::string name = nlohmann::json::parse(line)["name"];
    // Skips the six characters of "event_"; stoi then stops at the first 'x', so "event_41xxx"
    // gives 41.
    return std::stoi(name.substr(6));
}

TEST_F(LocalAnalyticsTest, RollsOverAtOneMegabyteKeepingOneOldFile) {
    LocalAnalytics analytics;
    const std::uintmax_t limit = LocalAnalytics::kMaxFileBytes;
    ASSERT_EQ(limit, 1048576u);
    // Doubles as the next event number and as the count so far. The cap of 20000 ends the loop if
    // no roll-over ever comes, and the assertion after it then reports that.
    int written = 0;
    // Until the first roll-over.
    while (!folder.Has(LocalAnalytics::kOldFileName) && written < 20000)
        analytics.DesignEvent(Numbered(written++));
    ASSERT_TRUE(folder.Has(LocalAnalytics::kOldFileName)) << "no roll-over after " << written << " lines";
    const auto old1 = folder.Lines(LocalAnalytics::kOldFileName);
    const auto cur1 = folder.Lines(LocalAnalytics::kFileName);
    EXPECT_LE(fs::file_size(folder.File(LocalAnalytics::kOldFileName)), limit);
    // Lines are shorter than 200 bytes, so a file that rolled over only because the next line did
    // not fit must end within 200 bytes of the limit.
    EXPECT_GT(fs::file_size(folder.File(LocalAnalytics::kOldFileName)), limit - 200)
        << "filled up to the limit";
    // The loop stops right after the event that caused the roll-over, so that event stands alone
    // in the new file.
    ASSERT_EQ(cur1.size(), 1u);
    EXPECT_EQ(NumberOf(old1.front()), 0);
    EXPECT_EQ(NumberOf(old1.back()) + 1, NumberOf(cur1.front())) << "no line lost at the roll-over";

    // Twice more over the limit: still two files, the oldest lines gone, nothing lost in between.
    const int perFile = static_cast<int>(old1.size());
    // The current file already holds one line, and five-digit numbers make later lines a byte
    // longer. This many events therefore forces two more roll-overs and leaves some lines in the
    // current file.
    for (int i = 0; i < 2 * perFile + 10; ++i) analytics.DesignEvent(Numbered(written++));
    const auto old2 = folder.Lines(LocalAnalytics::kOldFileName);
    const auto cur2 = folder.Lines(LocalAnalytics::kFileName);
    EXPECT_LE(fs::file_size(folder.File(LocalAnalytics::kFileName)), limit);
    EXPECT_LE(fs::file_size(folder.File(LocalAnalytics::kOldFileName)), limit);
    EXPECT_EQ(NumberOf(cur2.back()), written - 1);
    EXPECT_EQ(NumberOf(old2.back()) + 1, NumberOf(cur2.front()));
    // Across both files, last minus first plus one equals the line count only if no number is
    // missing or repeated: 10 to 14 must be 5 lines.
    EXPECT_EQ(NumberOf(cur2.back()) - NumberOf(old2.front()) + 1,
              static_cast<int>(old2.size() + cur2.size()));
    EXPECT_GT(NumberOf(old2.front()), NumberOf(old1.back()));
    int files = 0;
    // rfind from position 0 can match only at the start, which makes this a "begins with" test.
    for (const auto& e : fs::directory_iterator(folder.path))
        files += e.path().filename().string().rfind("analytics", 0) == 0 ? 1 : 0;
    EXPECT_EQ(files, 2);
}

TEST_F(LocalAnalyticsTest, AppendsToTheFileOfAnEarlierRunAndCountsItsSize) {
    {
        // The inner block closes the stream, so all 1000 bytes are on disk before LocalAnalytics
        // looks at the file.
        std::ofstream f(folder.File(LocalAnalytics::kFileName));
        f << std::string(999, 'a') << "\n";
    }
    LocalAnalytics analytics(1100);
    // This line takes 41 bytes with its newline, making 1041. The next takes 73 and would reach
    // 1114, over the limit of 1100. Had either the old bytes or the first line gone uncounted, it
    // would have fitted.
    analytics.DesignEvent("first");  // 1000 + ~40 bytes: still fits
    EXPECT_FALSE(folder.Has(LocalAnalytics::kOldFileName));
    analytics.DesignEvent("second_one_that_does_not_fit_any_more");
    ASSERT_TRUE(folder.Has(LocalAnalytics::kOldFileName));
    EXPECT_EQ(folder.Lines(LocalAnalytics::kOldFileName).size(), 2u);
    EXPECT_EQ(folder.Lines(LocalAnalytics::kFileName).size(), 1u);
}

TEST_F(LocalAnalyticsTest, AnUnwritableFolderIsLoggedOnceAndRetried) {
    // The persistent folder's place is taken by a plain file.
    const fs::path blocked = folder.path / "blocked";
    { std::ofstream(blocked) << "x"; }
    // A plain file in the folder's place makes every write below it fail, even for a user whom
    // permission bits would not stop.
    PersistentFolder::SetPath(blocked.string());

    LocalAnalytics analytics;
    int heard = 0;
    analytics.onEvent += [&](const AnalyticsEvent&) { ++heard; };
    {
        LogCapture capture;
        for (int i = 0; i < 3; ++i) analytics.DesignEvent("lost");
        // Three failures give one warning, yet each is counted and each event still reaches the
        // listener.
        EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
        EXPECT_EQ(heard, 3);
        EXPECT_EQ(analytics.WriteFailures(), 3);
    }
    // The folder comes back: the next event is written there.
    PersistentFolder::SetPath(folder.path.string());
    analytics.DesignEvent("kept");
    EXPECT_EQ(folder.Lines(LocalAnalytics::kFileName).size(), 1u);
    // Events lost earlier are neither kept for a later write nor counted as written.
    EXPECT_EQ(analytics.LinesWritten(), 1);
}

TEST_F(LocalAnalyticsTest, FollowsThePersistentFolder) {
    LocalAnalytics analytics;
    analytics.DesignEvent("here");
    // Nothing in the test creates this folder, so it has to come into being for the second event.
    // The same LocalAnalytics object must pick up the new path between two events.
    const fs::path other = folder.path / "other";
    PersistentFolder::SetPath(other.string());
    analytics.DesignEvent("there");
    PersistentFolder::SetPath(folder.path.string());
    EXPECT_EQ(folder.Lines(LocalAnalytics::kFileName).size(), 1u);
    std::ifstream in(other / LocalAnalytics::kFileName);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_NE(line.find("\"there\""), std::string::npos);
}

}  // namespace
}  // namespace gr
