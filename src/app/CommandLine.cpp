#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>

namespace gr {

CommandLineResult ParseCommandLine(int argc, const char* const* argv) {
    CommandLineResult result;
    CommandLine& options = result.options;

    CLI::App app{"Globe Rush: turn the globe, find the place, outlast your rivals.", "globerush"};
    app.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame to FILE, then quit")
        ->option_text("FILE");
    app.add_option("--frames", options.frames,
                   "Stop after N frames (default with --headless or --screenshot: 60)")
        ->option_text("N")
        ->check(
            [](const std::string& text) -> std::string {
                int value = 0;
                const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
                if (error != std::errc() || end != text.data() + text.size() || value <= 0)
                    return "N must be a whole number above 0, not \"" + text + "\"";
                return {};
            },
            "N > 0");
    app.add_flag("--headless", options.headless, "Run without a window or GPU, as fast as the CPU allows");
    app.add_flag("--autoplay", options.autoplay, "With --headless: a bot plays whole matches");
    app.add_option("--matches", options.matches, "Matches to play (default 1)")->check(CLI::PositiveNumber);
    app.add_option("--seed", options.seed, "Seed of every random source (default 1)");
    app.add_option("--skill", options.skill, "The bot's aim error in degrees (default 2)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--events", options.events, "Write the match events to FILE, one JSON object per line")
        ->option_text("FILE");
    app.add_option("--data-dir", options.dataDir, "Read the game data from DIR")->option_text("DIR");
    app.add_option("--max-seconds", options.maxSeconds, "Abandon a match after T game seconds (default 900)")
        ->check(CLI::PositiveNumber);
    app.add_option("--save-dir", options.saveDir,
                   "With --autoplay: keep the save in DIR, and continue from the one there (default: a "
                   "temporary folder)")
        ->option_text("DIR");
    CLI::Option* cohort =
        app.add_option("--cohort", options.cohort,
                       "With --autoplay: the player's A/B cohort from now on (\"\": none; kept in the save)")
            ->option_text("NAME");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        result.exit = true;
        result.output = app.help();
        return result;
    } catch (const CLI::ParseError& error) {
        result.exit = true;
        result.exitCode = error.get_exit_code() != 0 ? error.get_exit_code() : 1;
        result.output = std::string(error.what()) + "\nRun with --help for more information.";
        return result;
    }

    if (options.headless && !options.screenshot.empty()) {
        result.exit = true;
        result.exitCode = 1;
        result.output = "--screenshot needs a window: it cannot be combined with --headless";
        return result;
    }
    if (options.autoplay && !options.headless) {
        result.exit = true;
        result.exitCode = 1;
        result.output = "--autoplay plays headless matches: add --headless";
        return result;
    }
    options.cohortGiven = cohort->count() > 0;
    if (!options.autoplay && (!options.saveDir.empty() || options.cohortGiven)) {
        result.exit = true;
        result.exitCode = 1;
        result.output = "--save-dir and --cohort belong to headless matches: add --headless --autoplay";
        return result;
    }
    if ((options.headless || !options.screenshot.empty()) && options.frames == 0)
        options.frames = kDefaultRunFrames;
    return result;
}

}  // namespace gr
