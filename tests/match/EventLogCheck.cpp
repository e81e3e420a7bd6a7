// gr_event_log_check FILE [--data-dir DIR]: the scenario tests' rule check (match/RuleCheck.h) on an event
// log written somewhere else, such as the web build's autoplay in a browser. The log must hold at least one
// match played to its end (a victory or a game over); every line must follow the rules. Exit status 0 when
// it does; otherwise the broken rules are printed with their line.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/DefinitionsLoader.h"
#include "match/RuleCheck.h"
#include "platform/engine/Log.h"

namespace {

std::string gLogFile;
std::string gDataDir = "data";

TEST(EventLogCheck, EveryLineFollowsTheRules) {
    gr::Log::SetSink([](gr::LogLevel, std::string_view) {});
    const gr::CoreDefResult def =
        gr::DefinitionsLoader::LoadCoreDef(gr::DefinitionsEnvironment::ForDataDir(gDataDir));
    ASSERT_TRUE(def.ok()) << def.error();

    std::ifstream in(gLogFile);
    ASSERT_TRUE(in) << "cannot read " << gLogFile;
    std::vector<gr::testing::Json> events;
    int ends = 0;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty()) continue;
        gr::testing::Json event = gr::testing::Json::parse(line, nullptr, false);
        ASSERT_FALSE(event.is_discarded()) << gLogFile << ":" << number << ": not JSON: " << line;
        ASSERT_TRUE(event.contains("event")) << gLogFile << ":" << number << ": no event name";
        if (event["event"] == "onGameWon" || event["event"] == "onGameOver") ++ends;
        events.push_back(std::move(event));
    }
    ASSERT_GT(ends, 0) << gLogFile << ": no match reached a victory or a game over";

    gr::testing::RuleCheck check(*def.value());
    check.Run(events);
    const gr::testing::Tally& t = check.tally;
    std::printf("%s: %zu events, %d matches, %d rounds, %d battles won, %d lost, %d revives, %d flags\n",
                gLogFile.c_str(), events.size(), t.matches, t.rounds, t.battlesWon, t.battlesLost, t.revives,
                t.flags);
    EXPECT_GT(t.matches, 0);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--data-dir" && i + 1 < argc)
            gDataDir = argv[++i];
        else
            gLogFile = arg;
    }
    if (gLogFile.empty()) {
        std::fprintf(stderr, "usage: gr_event_log_check EVENTS.jsonl [--data-dir DIR]\n");
        return 2;
    }
    return RUN_ALL_TESTS();
}
