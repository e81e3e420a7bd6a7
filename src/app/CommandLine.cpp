/*
 * Turns the program's arguments into a CommandLine, or into a message and an exit status when the
 * run must not go on. Numbers arrive as text and pass through the small readers, which check form
 * and range and build one-line messages. ParseCommandLine works in stages: the parser, then single
 * values, then combinations of options, then the default frame count. The first refusal ends the
 * work, so a user sees one problem at a time, and later stages can rely on what earlier ones let
 * through.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#include "toolkit/util/Accessibility.h"
#include "toolkit/util/UtcDay.h"

namespace gr {

namespace {

// A refused value as the message shows it: printable, and cut short (a 309-digit number says nothing more
// than its first digits).
std::string Shown(const std::string& text) {
    constexpr size_t kShown = 16;
    // Shown as a pair of quotes, so the message does not end in a blank after "got".
    if (text.empty()) return "\"\"";
    std::string shown;
    for (char c : text.substr(0, kShown)) shown += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (text.size() > kShown) shown += "... (" + std::to_string(text.size()) + " characters)";
    return shown;
}

// Decimal digits only: no sign, no "0x", no spaces; nothing when it does not fit 64 bits.
std::optional<std::uint64_t> ReadWhole(const std::string& text) {
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Overflow is reported through error: 18446744073709551615 is still read, while
    // 18446744073709551616 gives nothing.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A finite decimal number ("2", "-0.5", "1e3"); nothing for NaN, infinity, hexadecimal or out of range.
std::optional<double> ReadReal(const std::string& text) {
    // The filter below admits only the characters of decimal notation, which shuts out "nan",
    // "inf", "0x10" and leading spaces, all of which strtod would accept. At least one digit is
    // required, so "e" or "+" alone stops here.
    bool digit = false;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-')
            return std::nullopt;
    }
    if (!digit) return std::nullopt;
    // strtod sets errno on a range error but does not clear it on success, so a value left by an
    // earlier call would look like a failure of this one.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The filter checks characters and not their order, so text such as "1.2.3" gets this far;
    // strtod stops after "1.2", and the end pointer shows that something is left. "1e999" is
    // refused as out of range.
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A whole-number option, refused outside [min, max] with a one-line message.
template <class T>
bool ReadWholeOption(CLI::Option* option, const std::string& text, std::uint64_t min, std::uint64_t max,
                     T& out, std::string& message) {
    // An option that was not given is a success that leaves out untouched, so the default in
    // CommandLine stands.
    if (option->count() == 0) return true;
    const std::optional<std::uint64_t> value = ReadWhole(text);
    // Both ends are allowed. The cast narrows from 64 bits, so a caller must pass a max that fits
    // T.
    if (value && *value >= min && *value <= max) {
        out = static_cast<T>(*value);
        return true;
    }
    message = option->get_name() + ": expected a whole number from " + std::to_string(min) + " to " +
              std::to_string(max) + ", got " + Shown(text);
    return false;
}

// A real-number option: finite, at least (or, with aboveMin, above) min, at most max.
bool ReadRealOption(CLI::Option* option, const std::string& text, double min, bool aboveMin, double max,
                    float& out, std::string& message) {
    if (option->count() == 0) return true;
    const std::optional<double> value = ReadReal(text);
    // The flag decides whether min itself is allowed: --skill 0 is accepted, while --max-seconds 0
    // is refused because a match needs some time.
    if (value && (aboveMin ? *value > min : *value >= min) && *value <= max) {
        out = static_cast<float>(*value);
        return true;
    }
    // Prints a bound without trailing zeros: 180 gives "180", where std::to_string would give
    // "180.000000".
    auto number = [](double v) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", v);
        return std::string(buffer);
    };
    // Reads "from 0 to 180" when min is allowed and "above 0 and at most ..." when it is not, so
    // the words match the test above.
    message = option->get_name() + ": expected a number " +
              (aboveMin ? "above " + number(min) + " and at most " : "from " + number(min) + " to ") +
              number(max) + ", got " + Shown(text);
    return false;
}

// "6" or "5-8": a pace of taps per second, or a range of them, each end from 0 to kMaxTapHz.
bool ReadTapPaceOption(CLI::Option* option, const std::string& text, bool& given, float& low, float& high,
                       std::string& message) {
    if (option->count() == 0) return true;
    // A dash after the first character splits the range (a leading one is a sign, refused below).
    const size_t dash = text.find('-', 1);
    // "5-8" gives 5 and 8. "6" has no dash, so both ends become 6. "-5" is read whole as a
    // negative number and then fails the test, and "5-" leaves an empty second half, which is no
    // number.
    const std::optional<double> a = ReadReal(text.substr(0, dash));
    const std::optional<double> b = dash == std::string::npos ? a : ReadReal(text.substr(dash + 1));
    auto fits = [](const std::optional<double>& v) { return v && *v >= 0.0 && *v <= kMaxTapHz; };
    // Equal ends are allowed, but a range written backwards, such as "8-5", is refused and not
    // swapped.
    if (fits(a) && fits(b) && *a <= *b) {
        // Records that a pace was asked for, so that it can be told apart from the bot's own pace
        // whatever the numbers are.
        given = true;
        low = static_cast<float>(*a);
        high = static_cast<float>(*b);
        return true;
    }
    message = option->get_name() +
              ": expected taps per second from 0 to 30, or a range LOW-HIGH of them, got " + Shown(text);
    return false;
}

}  // namespace

// When result.exit is set, the caller should print output and stop with exitCode; otherwise
// options holds the checked values. Nothing is printed here.
CommandLineResult ParseCommandLine(int argc, const char* const* argv) {
    CommandLineResult result;
    // The parser writes straight into result through this reference, so result must stay in place
    // until the parse is over.
    CommandLine& options = result.options;

    CLI::App app{"Globe Rush: turn the globe, find the place, outlast your rivals.", "globerush"};
    app.footer(
        "Exit status: 0 done; 1 a match abandoned at --max-seconds, the screenshot not written, or options "
        "that do not go together; 2 wrong data or cohort, the --events file not written, or the progress not "
        "kept in the save folder (the matches are still played); 104, 105, 109, 114 a wrong command line.");
    // Numbers are read as text and checked here: the parser's own messages print its whole range (a
    // 309-digit number) and let NaN, infinity and hexadecimal through.
    std::string frames, matches, seed, skill, tapHz, maxSeconds, language, every, textSize;
    app.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame to FILE, then quit")
        ->option_text("FILE");
    app.add_option(
           "--shot-screen", options.shotScreen,
           "With --screenshot: reach the screen NAME (menu, round, ranking, final-battle, victory, "
           "game-over, shop-gacha, settings, category-selection, accessibility, colour-blind) through its "
           "buttons, the bot playing the match (--seed, --skill), and write the PNG of it then")
        ->option_text("NAME");
    // Option pointers are kept wherever a later check must know whether the option was given at
    // all; the value alone cannot tell an explicit default from an absent option.
    CLI::Option* textSizeOption =
        app.add_option("--text-size", textSize,
                       "With --shot-screen: the picture at this text size, in percent")
            ->type_name("100|125|150");
    CLI::Option* framesOption =
        app.add_option("--frames", frames,
                       "Stop after N frames (default with --headless or --screenshot: 60)")
            ->type_name("N");
    app.add_flag("--headless", options.headless, "Run without a window or GPU, as fast as the CPU allows");
    app.add_flag("--autoplay", options.autoplay,
                 "A bot plays whole matches: with --headless as fast as the CPU allows, else in the window");
    app.add_option("--screenshots", options.screenshots,
                   "With --autoplay in the window: write a PNG of a frame to DIR every --every seconds")
        ->option_text("DIR");
    CLI::Option* everyOption =
        app.add_option("--every", every, "Game seconds between two --screenshots frames (default 1)")
            ->type_name("SECONDS");
    CLI::Option* shotsOnlyOption = app.add_flag(
        "--shots-only", options.shotsOnly,
        "With --screenshots: draw only the frames written, the others are played without a picture");
    CLI::Option* matchesOption =
        app.add_option("--matches", matches, "Matches to play (default 1)")->type_name("N");
    CLI::Option* seedOption =
        app.add_option("--seed", seed, "Seed of every random source (default 1)")->type_name("S");
    CLI::Option* skillOption =
        app.add_option("--skill", skill, "The bot's aim error in degrees, 0 to 180 (default 2)")
            ->type_name("DEG");
    CLI::Option* tapHzOption =
        app.add_option("--tap-hz", tapHz,
                       "With --autoplay: the bot's taps per second in the final battle, or a range LOW-HIGH "
                       "drawn per battle, 0 to 30 (default: its own pace, from lazy to frantic)")
            ->type_name("HZ");
    app.add_option("--events", options.events, "Write the match events to FILE, one JSON object per line")
        ->option_text("FILE");
    app.add_option("--data-dir", options.dataDir, "Read the game data from DIR")->option_text("DIR");
    CLI::Option* maxSecondsOption =
        app.add_option("--max-seconds", maxSeconds,
                       "Abandon a match after T game seconds, at most 86400 (default 900)")
            ->type_name("T");
    app.add_option("--save-dir", options.saveDir,
                   "With --autoplay: keep the save in DIR, and continue from the one there (default: a "
                   "temporary folder)")
        ->option_text("DIR");
    CLI::Option* cohort =
        app.add_option("--cohort", options.cohort,
                       "With --autoplay: the player's A/B cohort from now on (\"\": none; kept in the save)")
            ->option_text("NAME");
    CLI::Option* languageOption = app.add_option("--language", language,
                                                 "With --autoplay or --shot-screen: the device language the "
                                                 "run reports, as a locale name (fr, pt_BR, "
                                                 "zh-TW...; default en, whatever the machine's locale)")
                                      ->option_text("CODE");

    app.add_flag("--daily", options.daily,
                 "With --autoplay: the day's match, the same for every player on that UTC day");
    CLI::Option* dateOption =
        app.add_option("--date", options.date, "With --daily: the day, as YYYY-MM-DD (default today, UTC)")
            ->option_text("DAY");
    CLI::Option* challengeOption = app.add_option("--challenge", options.challenge,
                                                  "With --autoplay: play the match of a challenge code")
                                       ->option_text("CODE");

    app.add_flag("--guide", options.guide,
                 "Guide me on for this run (not stored): a tone that rises and vibrations that quicken as "
                 "the marker nears the target; daily matches played so are assisted, never scored");
    app.add_flag("--set-debug-password", options.setDebugPassword,
                 "Read the debug panel's password from the first line of stdin and store its salted hash "
                 "in the save folder (or --save-dir DIR), then stop");
    app.add_flag("--trace-player", options.tracePlayer,
                 "In the window: print where the player's marker stands and how the globe is turned, twice "
                 "a second");

    // The parser reports help and errors alike by throwing. CallForHelp is itself a ParseError, so
    // it has to be caught first: in the second handler its status of 0 would be turned into 1.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        result.exit = true;
        result.output = app.help();
        return result;
    } catch (const CLI::ParseError& error) {
        result.exit = true;
        // An exit without a match to play must not look like success here, so a status of 0
        // becomes 1.
        result.exitCode = error.get_exit_code() != 0 ? error.get_exit_code() : 1;
        result.output = std::string(error.what()) + "\nRun with --help for more information.";
        return result;
    }

    // A refused number keeps the status the parser gave a wrong value of that option: 104 for what it could
    // not convert, 105 for what its range check refused.
    constexpr int kNotConverted = static_cast<int>(CLI::ExitCodes::ConversionError);
    constexpr int kOutOfRange = static_cast<int>(CLI::ExitCodes::ValidationError);
    std::string message;
    int status = 0;
    // The readers return false on a refusal, and the chain stops at the first one, which leaves a
    // single message with its own status. For example, --frames 0 is below the minimum of 1 and
    // ends with 105.
    if (!ReadWholeOption(framesOption, frames, 1, std::numeric_limits<int>::max(), options.frames, message)) {
        status = kOutOfRange;
    } else if (!ReadWholeOption(matchesOption, matches, 1, kMaxMatches, options.matches, message)) {
        // A positive number that is not a whole one passed the range check and failed the conversion.
        const std::optional<double> real = ReadReal(matches);
        // So --matches 2.5 ends with 104, while --matches 0 and --matches -3 end with 105.
        status = real && *real > 0.0 ? kNotConverted : kOutOfRange;
    } else if (!ReadWholeOption(seedOption, seed, 0, std::numeric_limits<std::uint32_t>::max(), options.seed,
                                message)) {
        // A refused seed ends with 104 whatever is wrong with it, even when it is a whole number
        // above 4294967295.
        status = kNotConverted;
    } else if (!ReadRealOption(skillOption, skill, 0.0, false, kMaxSkill, options.skill, message) ||
               !ReadTapPaceOption(tapHzOption, tapHz, options.tapPace, options.tapHzLow, options.tapHzHigh,
                                  message) ||
               !ReadRealOption(maxSecondsOption, maxSeconds, 0.0, true, kMaxMatchSeconds, options.maxSeconds,
                               message) ||
               !ReadRealOption(everyOption, every, 0.0, true, kMaxMatchSeconds, options.everySeconds,
                               message)) {
        // The four real-valued options share one status, whether the text was no number or lay
        // outside the range.
        status = kOutOfRange;
    }
    // This check and the two after it run only while status is 0, so they cannot replace an
    // earlier message.
    if (status == 0 && languageOption->count() > 0) {
        options.language = SystemLanguageFromLocale(language);
        if (options.language == SystemLanguage::Unknown) {
            status = kOutOfRange;
            message = "--language: expected a language such as en, fr or pt_BR, got " + Shown(language);
        }
    }
    if (status == 0 && textSizeOption->count() > 0) {
        const auto& sizes = Accessibility::kTextSizes;
        // Compares the text itself and not its value, so "125" matches but "0125" and "125.0" do
        // not.
        const auto offered = std::find_if(sizes.begin(), sizes.end(),
                                          [&textSize](int size) { return textSize == std::to_string(size); });
        if (offered != sizes.end()) {
            options.textSize = *offered;
        } else {
            status = kOutOfRange;
            message = "--text-size: expected 100, 125 or 150, got " + Shown(textSize);
        }
    }
    // The parsed day is used only as a test; options.date keeps the text as it was typed.
    if (status == 0 && dateOption->count() > 0 && !UtcDay::Parse(options.date)) {
        status = kOutOfRange;
        message = "--date: expected a day as YYYY-MM-DD from 1970 on, got " + Shown(options.date);
    }
    if (status != 0) {
        result.exit = true;
        result.exitCode = status;
        result.output = message;
        return result;
    }

    // From here on each value is valid by itself, and the checks look at options that do not go
    // together. They all end with status 1, and their order decides which message appears when
    // several apply.
    if (options.headless && !options.screenshot.empty()) {
        result.exit = true;
        result.exitCode = 1;
        result.output = "--screenshot needs a window: it cannot be combined with --headless";
        return result;
    }
    if (!options.screenshots.empty() && (!options.autoplay || options.headless)) {
        result.exit = true;
        result.exitCode = 1;
        result.output =
            "--screenshots draws a bot's matches in the window: add --autoplay, without --headless";
        return result;
    }
    // A flag without --screenshots would have no effect, so it is refused and not silently
    // ignored; the same goes for --every below.
    if (shotsOnlyOption->count() > 0 && options.screenshots.empty()) {
        result.exit = true;
        result.exitCode = 1;
        result.output = "--shots-only goes with --screenshots: add --screenshots DIR";
        return result;
    }
    // Tested by count, because the value cannot show it: --every 1 equals the default and is still
    // refused here.
    if (everyOption->count() > 0 && options.screenshots.empty()) {
        result.exit = true;
        result.exitCode = 1;
        result.output = "--every sets the pace of --screenshots: add --screenshots DIR";
        return result;
    }
    // --headless needs no mention: this option requires --screenshot, and that pair was already
    // refused above.
    if (!options.shotScreen.empty() && (options.screenshot.empty() || options.autoplay)) {
        result.exit = true;
        result.exitCode = 1;
        result.output =
            "--shot-screen writes one picture of the window: add --screenshot FILE, without "
            "--autoplay";
        return result;
    }
    // An empty name is a real request, to clear the cohort, so presence is taken from the count
    // and not from the string.
    options.cohortGiven = cohort->count() > 0;
    if (options.setDebugPassword &&
        (options.headless || options.autoplay || options.cohortGiven || !options.screenshot.empty())) {
        result.exit = true;
        result.exitCode = 1;
        result.output = "--set-debug-password stands alone (with --save-dir DIR at most)";
        return result;
    }
    // --save-dir has a second use outside the bot's matches, as the folder for the debug password,
    // so it is let through in that case. --cohort has no such exception.
    if (!options.autoplay &&
        ((!options.saveDir.empty() && !options.setDebugPassword) || options.cohortGiven)) {
        result.exit = true;
        result.exitCode = 1;
        result.output = "--save-dir and --cohort belong to headless matches: add --headless --autoplay";
        return result;
    }
    if (!options.autoplay && tapHzOption->count() > 0) {
        result.exit = true;
        result.exitCode = 1;
        result.output = "--tap-hz sets the bot's thumb: add --autoplay";
        return result;
    }
    // Two kinds of run take a language: the bot's matches and the picture of a named screen.
    if (!options.autoplay && options.shotScreen.empty() && languageOption->count() > 0) {
        result.exit = true;
        result.exitCode = 1;
        result.output = "--language belongs to headless matches: add --headless --autoplay";
        return result;
    }
    if (options.shotScreen.empty() && textSizeOption->count() > 0) {
        result.exit = true;
        result.exitCode = 1;
        result.output = "--text-size sets the text of a picture: add --shot-screen NAME";
        return result;
    }
    // Counted for the same reason as the cohort: an empty code was still given.
    const bool challengeGiven = challengeOption->count() > 0;
    // Comes before the checks for --autoplay, so someone who names two matches is asked to choose
    // first.
    if (options.daily && challengeGiven) {
        result.exit = true;
        result.exitCode = 1;
        result.output = "--daily and --challenge each name the match to play: choose one";
        return result;
    }
    // Also catches a valid date: without --daily it would change nothing.
    if (dateOption->count() > 0 && !options.daily) {
        result.exit = true;
        result.exitCode = 1;
        result.output = "--date sets the day of --daily: add --daily";
        return result;
    }
    if (options.daily && !options.autoplay) {
        result.exit = true;
        result.exitCode = 1;
        result.output =
            "--daily is the bot's match of the day: add --autoplay (in the game, the main menu plays it)";
        return result;
    }
    // Without the bot a code is offered over the window's menu; a headless run has no menu to offer it on.
    if (challengeGiven && options.headless && !options.autoplay) {
        result.exit = true;
        result.exitCode = 1;
        result.output = "--challenge with --headless is the bot's match: add --autoplay";
        return result;
    }
    // Frames can still be 0 only when --frames was not given, since 0 itself is refused above.
    // Headless and screenshot runs then get the default count, and a plain window run keeps the 0.
    if ((options.headless || !options.screenshot.empty()) && options.frames == 0)
        options.frames = kDefaultRunFrames;
    return result;
}

}  // namespace gr
