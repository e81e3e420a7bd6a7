#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace gr {
namespace {

CommandLineResult Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "globerush");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, ReadsTheOptions) {
    const CommandLineResult shot = Parse({"--screenshot", "out.png", "--frames", "30"});
    ASSERT_FALSE(shot.exit) << shot.output;
    EXPECT_EQ(shot.options.screenshot, "out.png");
    EXPECT_EQ(shot.options.frames, 30);
    EXPECT_FALSE(shot.options.headless);

    const CommandLineResult window = Parse({});
    ASSERT_FALSE(window.exit);
    EXPECT_EQ(window.options.frames, 0) << "a window runs until closed";

    const CommandLineResult headless = Parse({"--headless"});
    ASSERT_FALSE(headless.exit);
    EXPECT_TRUE(headless.options.headless);
    EXPECT_EQ(headless.options.frames, 60);
    EXPECT_EQ(Parse({"--headless", "--frames", "5"}).options.frames, 5);
    EXPECT_EQ(Parse({"--screenshot", "a.png"}).options.frames, 60) << "a screenshot run has to end";
}

TEST(CommandLine, ReadsTheApplicationsSaveFolderAndCohort) {
    const CommandLineResult run =
        Parse({"--headless", "--autoplay", "--save-dir", "/tmp/s", "--cohort", "NoProps"});
    ASSERT_FALSE(run.exit) << run.output;
    EXPECT_EQ(run.options.saveDir, "/tmp/s");
    EXPECT_TRUE(run.options.cohortGiven);
    EXPECT_EQ(run.options.cohort, "NoProps");

    const CommandLineResult cleared = Parse({"--headless", "--autoplay", "--cohort", ""});
    ASSERT_FALSE(cleared.exit) << cleared.output;
    EXPECT_TRUE(cleared.options.cohortGiven) << "an empty cohort clears the player's";
    EXPECT_FALSE(Parse({"--headless", "--autoplay"}).options.cohortGiven);

    for (const auto& args :
         std::vector<std::vector<const char*>>{{"--save-dir", "d"}, {"--headless", "--cohort", "A"}}) {
        const CommandLineResult wrong = Parse(args);
        EXPECT_TRUE(wrong.exit);
        EXPECT_NE(wrong.exitCode, 0);
    }
}

TEST(CommandLine, HelpExitsCleanlyWithTheOptionsListed) {
    const CommandLineResult help = Parse({"--help"});
    EXPECT_TRUE(help.exit);
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--screenshot", "--frames", "--headless", "--help"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
}

TEST(CommandLine, RefusesWrongLinesWithAMessage) {
    const std::vector<std::vector<const char*>> wrong = {
        {"--frames", "0"},
        {"--frames", "-3"},
        {"--frames", "many"},
        {"--frames"},
        {"--screenshot"},
        {"--bogus"},
        {"--headless", "--screenshot", "x.png"},
        {"stray-argument"},
    };
    for (const auto& args : wrong) {
        const CommandLineResult result = Parse(args);
        EXPECT_TRUE(result.exit) << args.front();
        EXPECT_NE(result.exitCode, 0) << args.front();
        EXPECT_FALSE(result.output.empty()) << args.front();
    }
}

}  // namespace
}  // namespace gr
