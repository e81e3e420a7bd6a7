/*
 * Pins down the command line: which lines are accepted, the options they yield, and the message
 * and exit status of those refused. The tests hand their arguments to Parse and usually check
 * `exit` before `options`: true means the program is to stop, with `output` as its text, which
 * covers help as well as errors. Refusals come in two kinds. Either one argument cannot be taken
 * by itself, or options that are fine alone do not belong together; the second kind has status 1
 * wherever the test checks for an exact status.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace gr {
namespace {

// Puts a program name in front, since a real argv starts with one, and counts it in argc. The
// vector is taken by value, so the insertion does not touch the caller's list.
CommandLineResult Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "globerush");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

// The frame count depends on the kind of run: the number given, else 0 for a window and 60 for a
// headless or screenshot run, which has nobody to close it.
TEST(CommandLine, ReadsTheOptions) {
    const CommandLineResult shot = Parse({"--screenshot", "out.png", "--frames", "30"});
    // ASSERT stops the test here on a refusal, and the parser's own message is printed as the
    // reason; the option checks below would only bury it.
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
    // A count given by hand wins over the 60 that --headless would set.
    EXPECT_EQ(Parse({"--headless", "--frames", "5"}).options.frames, 5);
    EXPECT_EQ(Parse({"--screenshot", "a.png"}).options.frames, 60) << "a screenshot run has to end";
}

// The save folder and the cohort go with headless matches. `cohortGiven` is kept apart from the
// text because an empty cohort is a request of its own.
TEST(CommandLine, ReadsTheApplicationsSaveFolderAndCohort) {
    const CommandLineResult run =
        Parse({"--headless", "--autoplay", "--save-dir", "/tmp/s", "--cohort", "NoProps"});
    ASSERT_FALSE(run.exit) << run.output;
    EXPECT_EQ(run.options.saveDir, "/tmp/s");
    EXPECT_TRUE(run.options.cohortGiven);
    EXPECT_EQ(run.options.cohort, "NoProps");

    // Here the cohort is empty but given; two lines down it is not given at all. The text alone
    // could not tell these apart, so the flag must be true in one case and false in the other.
    const CommandLineResult cleared = Parse({"--headless", "--autoplay", "--cohort", ""});
    ASSERT_FALSE(cleared.exit) << cleared.output;
    EXPECT_TRUE(cleared.options.cohortGiven) << "an empty cohort clears the player's";
    EXPECT_FALSE(Parse({"--headless", "--autoplay"}).options.cohortGiven);

    // The first line lacks both --headless and --autoplay, the second only --autoplay. Just a
    // nonzero status is asked for, so the wording of these refusals is free to change.
    for (const auto& args :
         std::vector<std::vector<const char*>>{{"--save-dir", "d"}, {"--headless", "--cohort", "A"}}) {
        const CommandLineResult wrong = Parse(args);
        EXPECT_TRUE(wrong.exit);
        EXPECT_NE(wrong.exitCode, 0);
    }
}

// Covers the default language, the spellings that are understood, and the two ways --language can
// be refused.
TEST(CommandLine, HeadlessRunsSpeakEnglishUnlessAskedOtherwise) {
    EXPECT_EQ(Parse({"--headless", "--autoplay"}).options.language, SystemLanguage::English)
        << "not the machine's locale: the same command gives the same run everywhere";
    // Three ways to write a language: a bare code, a POSIX locale with region and encoding, and a
    // hyphenated tag. In the last, the region matters: TW selects Traditional Chinese.
    const std::pair<const char*, SystemLanguage> asked[] = {
        {"fr", SystemLanguage::French},
        {"pt_BR.UTF-8", SystemLanguage::Portuguese},
        {"zh-TW", SystemLanguage::ChineseTraditional},
    };
    for (const auto& [code, language] : asked) {
        const CommandLineResult run = Parse({"--headless", "--autoplay", "--language", code});
        ASSERT_FALSE(run.exit) << run.output;
        EXPECT_EQ(run.options.language, language) << code;
    }
    // An unknown language is a bad value, status 105. The French asked for below is a good value
    // in the wrong kind of run, status 1.
    const CommandLineResult unknown = Parse({"--headless", "--autoplay", "--language", "klingon"});
    EXPECT_TRUE(unknown.exit);
    EXPECT_EQ(unknown.exitCode, 105);
    EXPECT_EQ(unknown.output, "--language: expected a language such as en, fr or pt_BR, got klingon");
    const CommandLineResult windowed = Parse({"--language", "fr"});
    EXPECT_TRUE(windowed.exit);
    EXPECT_EQ(windowed.exitCode, 1);
    EXPECT_EQ(windowed.output, "--language belongs to headless matches: add --headless --autoplay");
}

// A picture can be taken in another language and at another text size; both belong to pictures (or, for
// the language, to headless matches), and only the offered sizes are taken.
TEST(CommandLine, PicturesInAnyLanguageAndTextSize) {
    const std::vector<const char*> shot = {"--shot-screen", "settings", "--screenshot", "s.png"};
    // Puts the picture's own options before the extra ones, so each check names just what it adds.
    // `more` is a copy, and `shot` is captured by reference and stays unchanged between calls.
    const auto with = [&shot](std::vector<const char*> more) {
        more.insert(more.begin(), shot.begin(), shot.end());
        return Parse(more);
    };
    const CommandLineResult german = with({"--language", "de", "--text-size", "150"});
    ASSERT_FALSE(german.exit) << german.output;
    EXPECT_EQ(german.options.language, SystemLanguage::German);
    EXPECT_EQ(german.options.textSize, 150);
    // 0 stands for no size given; it is not one of the sizes that can be asked for.
    EXPECT_EQ(with({}).options.textSize, 0);
    // The text has to match an offered size as written: 1e2 equals 100 in value and is still
    // refused. -150 starts with a dash, yet it must be reported as the value of --text-size and
    // not as an unknown option.
    for (const char* wrong : {"120", "150.5", "1e2", "big", "-150"}) {
        const CommandLineResult refused = with({"--text-size", wrong});
        EXPECT_TRUE(refused.exit) << wrong;
        EXPECT_EQ(refused.exitCode, 105) << wrong;
        EXPECT_EQ(refused.output, std::string("--text-size: expected 100, 125 or 150, got ") + wrong);
    }
    // 125 is an offered size, so this refusal is about the missing picture and has status 1, not
    // 105.
    const CommandLineResult alone = Parse({"--headless", "--autoplay", "--text-size", "125"});
    EXPECT_TRUE(alone.exit);
    EXPECT_EQ(alone.exitCode, 1);
    EXPECT_EQ(alone.output, "--text-size sets the text of a picture: add --shot-screen NAME");
}

// Help sets `exit` like a refusal does, but with status 0. Only the option names are searched for,
// so the descriptions around them can be reworded freely.
TEST(CommandLine, HelpExitsCleanlyWithTheOptionsListed) {
    const CommandLineResult help = Parse({"--help"});
    EXPECT_TRUE(help.exit);
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--screenshot", "--frames", "--headless", "--help"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
}

// Every refused line: its one message, short enough to read, and its exit status (never 0). Numbers are
// whole decimal digits or finite decimals in range; NaN, infinity, hexadecimal and empty text are refused.
TEST(CommandLine, RefusesWrongLinesWithAShortMessage) {
    // Ends the messages for a missing value or an unknown argument. A bad value gets no hint, as
    // its message already says what was expected.
    const std::string hint = "\nRun with --help for more information.";
    const std::string kTapHz =
        "--tap-hz: expected taps per second from 0 to 30, or a range LOW-HIGH of them, got ";
    struct Case {
        std::vector<const char*> args;
        std::string message;
        int exitCode;
    };
    const std::vector<Case> cases = {
        {{"--frames", "0"}, "--frames: expected a whole number from 1 to 2147483647, got 0", 105},
        {{"--frames", "-3"}, "--frames: expected a whole number from 1 to 2147483647, got -3", 105},
        {{"--frames", "many"}, "--frames: expected a whole number from 1 to 2147483647, got many", 105},
        {{"--frames", "2147483648"},
         "--frames: expected a whole number from 1 to 2147483647, got 2147483648",
         105},
        {{"--matches", "0"}, "--matches: expected a whole number from 1 to 1000000, got 0", 105},
        {{"--matches", "abc"}, "--matches: expected a whole number from 1 to 1000000, got abc", 105},
        {{"--matches", "0x10"}, "--matches: expected a whole number from 1 to 1000000, got 0x10", 105},
        {{"--matches", "1e309"}, "--matches: expected a whole number from 1 to 1000000, got 1e309", 105},
        {{"--matches", "1.5"}, "--matches: expected a whole number from 1 to 1000000, got 1.5", 104},
        {{"--matches", "1000001"}, "--matches: expected a whole number from 1 to 1000000, got 1000001", 104},
        {{"--matches", "100000000000000000000000000000000000000000"},
         "--matches: expected a whole number from 1 to 1000000, got 1000000000000000... (42 characters)",
         104},
        {{"--seed", ""}, "--seed: expected a whole number from 0 to 4294967295, got \"\"", 104},
        {{"--seed", "0x10"}, "--seed: expected a whole number from 0 to 4294967295, got 0x10", 104},
        {{"--seed", "-1"}, "--seed: expected a whole number from 0 to 4294967295, got -1", 104},
        {{"--seed", " 7"}, "--seed: expected a whole number from 0 to 4294967295, got  7", 104},
        {{"--seed", "4294967296"},
         "--seed: expected a whole number from 0 to 4294967295, got 4294967296",
         104},
        {{"--skill", "nan"}, "--skill: expected a number from 0 to 180, got nan", 105},
        {{"--skill", "inf"}, "--skill: expected a number from 0 to 180, got inf", 105},
        {{"--skill", "-1"}, "--skill: expected a number from 0 to 180, got -1", 105},
        {{"--skill", "180.5"}, "--skill: expected a number from 0 to 180, got 180.5", 105},
        {{"--skill", "0x1p3"}, "--skill: expected a number from 0 to 180, got 0x1p3", 105},
        {{"--skill", "1e-400"}, "--skill: expected a number from 0 to 180, got 1e-400", 105},
        {{"--skill", "\x01\xff"}, "--skill: expected a number from 0 to 180, got ??", 105},
        {{"--tap-hz", "-6"}, kTapHz + "-6", 105},
        {{"--tap-hz", "30.5"}, kTapHz + "30.5", 105},
        {{"--tap-hz", "8-5"}, kTapHz + "8-5", 105},
        {{"--tap-hz", "5-"}, kTapHz + "5-", 105},
        {{"--tap-hz", "5-8-9"}, kTapHz + "5-8-9", 105},
        {{"--tap-hz", "nan"}, kTapHz + "nan", 105},
        {{"--max-seconds", "nan"},
         "--max-seconds: expected a number above 0 and at most 86400, got nan",
         105},
        {{"--max-seconds", "-inf"},
         "--max-seconds: expected a number above 0 and at most 86400, got -inf",
         105},
        {{"--max-seconds", "0"}, "--max-seconds: expected a number above 0 and at most 86400, got 0", 105},
        {{"--max-seconds", "1e39"},
         "--max-seconds: expected a number above 0 and at most 86400, got 1e39",
         105},
        {{"--frames"}, "--frames: 1 required N missing" + hint, 114},
        {{"--screenshot"}, "--screenshot: 1 required TEXT missing" + hint, 114},
        {{"--bogus"}, "The following argument was not expected: --bogus" + hint, 109},
        {{"stray-argument"}, "The following argument was not expected: stray-argument" + hint, 109},
        {{"--headless", "--screenshot", "x.png"},
         "--screenshot needs a window: it cannot be combined with --headless",
         1},
        {{"--shots-only"}, "--shots-only goes with --screenshots: add --screenshots DIR", 1},
    };
    for (const Case& c : cases) {
        std::vector<const char*> args = c.args;
        // Most of these options belong to headless matches, so the row is made into one, to be
        // refused for its own fault and not for the kind of run. Rows that start with --headless
        // are already complete and go in unchanged.
        if (std::string(args.front()) != "--headless")
            args.insert(args.begin(), {"--headless", "--autoplay"});
        const CommandLineResult result = Parse(args);
        // A label for failures, made of the first two arguments at most: "--frames 0", or just
        // "--bogus" with no trailing space.
        const std::string line =
            c.args.front() + std::string(c.args.size() > 1 ? " " : "") + (c.args.size() > 1 ? c.args[1] : "");
        EXPECT_TRUE(result.exit) << line;
        // The whole text is compared, so a second message or a stray line break would fail too.
        EXPECT_EQ(result.output, c.message) << line;
        EXPECT_EQ(result.exitCode, c.exitCode) << line;
    }
}

// Both ends of the ranges are included: 2147483647 frames pass here, while 2147483648 is refused
// in the table above. --max-seconds has an open lower end, where 0 is refused, so the low line
// uses 0.5.
TEST(CommandLine, ReadsNumbersAtTheEndsOfTheirRanges) {
    const CommandLineResult low = Parse({"--headless", "--autoplay", "--frames", "1", "--matches", "1",
                                         "--seed", "0", "--skill", "0", "--max-seconds", "0.5"});
    ASSERT_FALSE(low.exit) << low.output;
    EXPECT_EQ(low.options.frames, 1);
    EXPECT_EQ(low.options.matches, 1);
    EXPECT_EQ(low.options.seed, 0u);
    EXPECT_EQ(low.options.skill, 0.0f);
    EXPECT_EQ(low.options.maxSeconds, 0.5f);

    // 1.8e2 is 180, the top of the skill range: an exponent is fine in a decimal option, though
    // --text-size refuses one.
    const CommandLineResult high =
        Parse({"--headless", "--autoplay", "--frames", "2147483647", "--matches", "1000000", "--seed",
               "4294967295", "--skill", "1.8e2", "--max-seconds", "86400"});
    ASSERT_FALSE(high.exit) << high.output;
    EXPECT_EQ(high.options.frames, 2147483647);
    EXPECT_EQ(high.options.matches, 1000000);
    EXPECT_EQ(high.options.seed, 4294967295u);
    EXPECT_EQ(high.options.skill, 180.0f);
    EXPECT_EQ(high.options.maxSeconds, 86400.0f);

    // What a bare headless match gets. Changing a default in the parser means changing it here.
    const CommandLineResult defaults = Parse({"--headless", "--autoplay"});
    ASSERT_FALSE(defaults.exit) << defaults.output;
    EXPECT_EQ(defaults.options.matches, 1);
    EXPECT_EQ(defaults.options.seed, 1u);
    EXPECT_EQ(defaults.options.skill, 2.0f);
    EXPECT_EQ(defaults.options.maxSeconds, 900.0f);
    // Plain equality works on these floats because 0.5, 2.5, 180 and 86400 have exact binary
    // forms.
    EXPECT_EQ(Parse({"--headless", "--autoplay", "--skill", "2.5"}).options.skill, 2.5f);
}

TEST(CommandLine, TheBotsTapPaceIsOneRateOrARange) {
    // `tapPace` tells whether a pace was given. It is needed because a rate of 0 is valid: "0" in
    // the table below sets it with both ends at 0, which differs from giving no option.
    EXPECT_FALSE(Parse({"--headless", "--autoplay"}).options.tapPace) << "the bot's own pace";
    // One number fills both ends, so "6" reads as 6 to 6, and "5-8" is split at the dash. Equal
    // ends are a valid range, but falling ones such as 8-5 are refused in the earlier table.
    const struct {
        const char* text;
        float low, high;
    } cases[] = {{"6", 6.0f, 6.0f},
                 {"5-8", 5.0f, 8.0f},
                 {"7.5-7.5", 7.5f, 7.5f},
                 {"0-30", 0.0f, 30.0f},
                 {"0", 0.0f, 0.0f}};
    for (const auto& c : cases) {
        const CommandLineResult r = Parse({"--headless", "--autoplay", "--tap-hz", c.text});
        ASSERT_FALSE(r.exit) << c.text << ": " << r.output;
        EXPECT_TRUE(r.options.tapPace) << c.text;
        EXPECT_EQ(r.options.tapHzLow, c.low) << c.text;
        EXPECT_EQ(r.options.tapHzHigh, c.high) << c.text;
    }
    // The rate is fine, but without --autoplay there is no bot to apply it to.
    const CommandLineResult noBot = Parse({"--headless", "--tap-hz", "6"});
    EXPECT_TRUE(noBot.exit);
    EXPECT_EQ(noBot.output, "--tap-hz sets the bot's thumb: add --autoplay");
}

// Accepted lines come first, then the refusals. 2024 is a leap year, so its 29 February is a real
// day; the same day of 2023 is refused below, which shows that the calendar is checked and not
// only the shape of the text.
TEST(CommandLine, TheDailyAndChallengeMatchesOfHeadlessRuns) {
    const CommandLineResult daily = Parse({"--headless", "--autoplay", "--daily", "--date", "2024-02-29"});
    ASSERT_FALSE(daily.exit) << daily.output;
    EXPECT_TRUE(daily.options.daily);
    EXPECT_EQ(daily.options.date, "2024-02-29");
    EXPECT_TRUE(Parse({"--headless", "--autoplay", "--daily"}).options.date.empty()) << "today, then";
    const CommandLineResult code = Parse({"--headless", "--autoplay", "--challenge", "R8A531YS7W"});
    ASSERT_FALSE(code.exit) << code.output;
    EXPECT_EQ(code.options.challenge, "R8A531YS7W");
    // A challenge needs no --headless, unlike --daily, which is refused alone in the table below.
    EXPECT_FALSE(Parse({"--challenge", "R8A531YS7W"}).exit) << "the window offers it over the menu";
    EXPECT_TRUE(Parse({"--headless", "--autoplay", "--daily", "--guide"}).options.guide);
    EXPECT_FALSE(daily.options.guide) << "Guide me is off unless asked";

    // These are whole command lines and nothing is put in front of them, because a missing
    // --headless or --autoplay is itself what some rows test. The two bad dates give 105, the four
    // bad combinations 1.
    const struct {
        std::vector<const char*> args;
        int status;
        const char* message;
    } wrong[] = {
        {{"--headless", "--autoplay", "--daily", "--date", "2023-02-29"},
         105,
         "--date: expected a day as YYYY-MM-DD from 1970 on, got 2023-02-29"},
        {{"--headless", "--autoplay", "--daily", "--date", "25/12/2026"},
         105,
         "--date: expected a day as YYYY-MM-DD from 1970 on, got 25/12/2026"},
        {{"--headless", "--autoplay", "--date", "2026-12-25"},
         1,
         "--date sets the day of --daily: add --daily"},
        {{"--headless", "--autoplay", "--daily", "--challenge", "R8A531YS7W"},
         1,
         "--daily and --challenge each name the match to play: choose one"},
        {{"--daily"},
         1,
         "--daily is the bot's match of the day: add --autoplay (in the game, the main menu plays it)"},
        {{"--headless", "--challenge", "X"},
         1,
         "--challenge with --headless is the bot's match: add --autoplay"},
    };
    for (const auto& w : wrong) {
        const CommandLineResult r = Parse(w.args);
        EXPECT_TRUE(r.exit) << w.message;
        EXPECT_EQ(r.exitCode, w.status) << w.message;
        EXPECT_EQ(r.output, w.message);
    }
}

}  // namespace
}  // namespace gr
