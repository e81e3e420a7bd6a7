#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "actors/contestants/Opponent.h"
#include "app/AppPointer.h"
#include "app/AppScene.h"
#include "app/headless/HeadlessBot.h"
#include "app/headless/HeadlessRunner.h"
#include "match/CoreController.h"
#include "meta/SaveTestKit.h"
#include "meta/app/AppController.h"
#include "meta/save/SavedData.h"
#include "meta/save/SavedDataController.h"
#include "meta/screens/EndScreens.h"
#include "platform/engine/Log.h"
#include "platform/engine/PersistentFolder.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SystemLanguage.h"
#include "platform/os/InputQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/util/ApplicationEvents.h"
#include "ui/screens/GameScreens.h"
#include "ui/screens/UICategorySelection.h"
#include "ui/screens/UICoreGame.h"
#include "ui/screens/UIMainMenu.h"
#include "ui/screens/UIShop.h"

namespace gr {
namespace {

using nlohmann::json;

std::vector<json> Lines(const std::string& text) {
    std::vector<json> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) lines.push_back(json::parse(line));
    return lines;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Whole runs of the application, headless, over one save folder.
class AppHeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id too: other checkouts run these tests at the same time.
        saveDir = std::filesystem::temp_directory_path() /
                  ("gr-app-headless-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                   std::to_string(::getpid()));
        std::filesystem::remove_all(saveDir);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(saveDir, ec);
        Random::SetClockSeedOverride(std::nullopt);
    }

    struct Run {
        bool ok = false;
        std::string error;
        std::vector<MatchReport> reports;
        std::vector<json> events;
        HeadlessSummary summary;
    };

    Run Play(int matches, std::uint32_t seed, std::optional<std::string> cohort = std::nullopt,
             float autoValidationShare = 0.25f) {
        Run run;
        std::ostringstream log;
        HeadlessOptions options;
        options.application = true;
        options.saveDir = saveDir.string();
        options.matches = matches;
        options.seed = seed;
        options.maxSeconds = 600.0f;
        options.eventsStream = &log;
        options.cohort = std::move(cohort);
        options.autoValidationShare = autoValidationShare;
        {
            LogCapture quiet;
            HeadlessRunner runner(options);
            run.ok = runner.Setup(&run.error);
            if (!run.ok) return run;
            EXPECT_EQ(runner.SaveFolder(), saveDir.string());
            for (int i = 0; i < matches; ++i) run.reports.push_back(runner.PlayMatch());
            run.summary = runner.Summary();
        }
        run.events = Lines(log.str());
        return run;
    }

    SavedData FileRecord() const {
        SavedDataReadResult read = SavedDataFromJson(ReadFile(saveDir / "SavedData.json"), "file");
        EXPECT_TRUE(read.ok) << read.error;
        return read.record;
    }

    // Coin lines must chain: each total is the previous total plus its delta; and a save never shows coins
    // other than the last total. Returns the sum of the deltas.
    static std::int64_t CheckCoinLines(const std::vector<json>& events, std::int64_t startCoins) {
        std::int64_t total = startCoins;
        std::int64_t sum = 0;
        for (const json& e : events) {
            if (e["event"] == "coins") {
                const std::int64_t delta = e["delta"];
                EXPECT_NE(delta, 0) << e.dump();
                EXPECT_EQ(e["total"].get<std::int64_t>(), total + delta) << e.dump();
                total = e["total"];
                sum += delta;
            } else if (e["event"] == "save") {
                EXPECT_EQ(e["coins"].get<std::int64_t>(), total) << e.dump();
            }
        }
        return sum;
    }

    static std::map<std::string, int> Counts(const std::vector<json>& events) {
        std::map<std::string, int> counts;
        for (const json& e : events) ++counts[e["event"].get<std::string>()];
        return counts;
    }

    // A player with savings, so that the shop spends in a short run.
    void SaveCoins(std::int64_t coins) {
        std::filesystem::create_directories(saveDir);
        PersistentFolder::SetPath(saveDir.string());
        SavedDataController seed;
        seed.SavedData().inventory.SetCount(SavedDataTUType::CURRENCY, coins);
        ASSERT_TRUE(seed.SaveData());
        PersistentFolder::SetPath("");
    }

    std::filesystem::path saveDir;
};

TEST_F(AppHeadlessTest, TheSaveHoldsEveryCoinOfTheLogAndOneLevelPerMatchAcrossTwoRuns) {
    // A player with savings, so that the shop spends in a short run.
    std::filesystem::create_directories(saveDir);
    {
        PersistentFolder::SetPath(saveDir.string());
        SavedDataController seed;
        seed.SavedData().inventory.SetCount(SavedDataTUType::CURRENCY, 3000);
        ASSERT_TRUE(seed.SaveData());
        PersistentFolder::SetPath("");
    }

    Run first = Play(5, 21);
    ASSERT_TRUE(first.ok) << first.error;
    const SavedData afterFirst = FileRecord();
    EXPECT_EQ(afterFirst.inventory.GetCount(SavedDataTUType::LEVEL_IDX), 5);
    const std::int64_t firstSum = CheckCoinLines(first.events, 3000);
    EXPECT_EQ(afterFirst.inventory.GetCount(SavedDataTUType::CURRENCY), 3000 + firstSum);
    for (size_t i = 0; i < first.reports.size(); ++i) {
        EXPECT_EQ(first.reports[i].level, static_cast<std::int64_t>(i));
        EXPECT_NE(first.reports[i].result, "timeout");
    }

    const std::map<std::string, int> counts = Counts(first.events);
    EXPECT_GE(counts.count("gacha") + counts.count("purchase"), 1u) << "the shop spent nothing";
    for (const char* kind : {"save", "coins", "analytics", "adRequest", "adResult"})
        EXPECT_GT(counts.count(kind), 0u) << kind;
    EXPECT_EQ(counts.at("adRequest"), counts.at("adResult"));  // every request ends once
    // Each ad line pair names the same kind and placement.
    std::vector<std::pair<std::string, std::string>> requests;
    for (const json& e : first.events) {
        if (e["event"] == "adRequest") requests.emplace_back(e["kind"], e["placement"]);
        if (e["event"] == "adResult") {
            ASSERT_FALSE(requests.empty());
            EXPECT_EQ(requests.front(),
                      std::make_pair(e["kind"].get<std::string>(), e["placement"].get<std::string>()));
            requests.erase(requests.begin());
        }
    }
    // The analytics copy is what the analytics file holds (the file adds the clock and the build).
    std::vector<json> fileLines = Lines(ReadFile(saveDir / "analytics.jsonl"));
    std::vector<json> copied;
    for (const json& e : first.events)
        if (e["event"] == "analytics") copied.push_back(e);
    ASSERT_EQ(fileLines.size(), copied.size());
    for (size_t i = 0; i < copied.size(); ++i) {
        json a = fileLines[i];
        json b = copied[i];
        a.erase("t");
        a.erase("build");
        b.erase("t");
        b.erase("frame");
        b.erase("event");
        EXPECT_EQ(a, b) << i;
    }

    // What the log says was granted is in the save.
    auto unlocked = [](const auto& family, const std::string& id) {
        for (const auto& entry : family.customizablesList)
            if (entry.id == id) return entry.unlocked;
        return false;
    };
    const std::set<std::string> props(afterFirst.props.broughtPropsId.begin(),
                                      afterFirst.props.broughtPropsId.end());
    for (const json& e : first.events) {
        if (e["event"] == "gacha") {
            EXPECT_TRUE(unlocked(afterFirst.playerSkins, e["skin"])) << e.dump();
            EXPECT_TRUE(e["rarity"].is_string()) << e.dump();
        } else if (e["event"] == "purchase") {
            const std::string what = e["what"];
            EXPECT_GT(e["cost"].get<std::int64_t>(), 0) << e.dump();
            if (what.rfind("prop:", 0) == 0) {
                EXPECT_EQ(props.count(what.substr(5)), 1u) << e.dump();
            } else if (what.rfind("skin:", 0) == 0) {
                EXPECT_TRUE(unlocked(afterFirst.playerSkins, what.substr(5))) << e.dump();
            }
        } else if (e["event"] == "unlock") {
            // Categories are saved under their definition's name, logged under their id.
            EXPECT_TRUE(e["category"].is_string() && !e["category"].get<std::string>().empty()) << e.dump();
        }
    }

    // The second run starts where the first ended.
    Run second = Play(4, 22);
    ASSERT_TRUE(second.ok) << second.error;
    ASSERT_FALSE(second.reports.empty());
    EXPECT_EQ(second.reports.front().level, 5);
    const SavedData afterSecond = FileRecord();
    EXPECT_EQ(afterSecond.inventory.GetCount(SavedDataTUType::LEVEL_IDX), 9);
    const std::int64_t secondSum =
        CheckCoinLines(second.events, afterFirst.inventory.GetCount(SavedDataTUType::CURRENCY));
    EXPECT_EQ(afterSecond.inventory.GetCount(SavedDataTUType::CURRENCY), 3000 + firstSum + secondSum);
    // What was bought stays bought.
    for (const std::string& prop : afterFirst.props.broughtPropsId)
        EXPECT_NE(
            std::find(afterSecond.props.broughtPropsId.begin(), afterSecond.props.broughtPropsId.end(), prop),
            afterSecond.props.broughtPropsId.end());
    for (const PlayerSkinData& skin : afterFirst.playerSkins.customizablesList) {
        if (!skin.unlocked) continue;
        bool still = false;
        for (const PlayerSkinData& s : afterSecond.playerSkins.customizablesList)
            still |= s.id == skin.id && s.unlocked;
        EXPECT_TRUE(still) << skin.id;
    }
}

TEST_F(AppHeadlessTest, ACohortIsKeptAcrossRunsAndAnUnknownOneRefused) {
    Run refused = Play(1, 3, std::string("NoSuchCohort"));
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("unknown cohort \"NoSuchCohort\""), std::string::npos) << refused.error;

    std::filesystem::create_directories(saveDir);
    {
        PersistentFolder::SetPath(saveDir.string());
        SavedDataController seed;
        seed.SavedData().inventory.SetCount(SavedDataTUType::CURRENCY, 100000);
        ASSERT_TRUE(seed.SaveData());
        PersistentFolder::SetPath("");
    }
    // Without props the rich player only draws or buys skins.
    auto propPurchases = [](const Run& run) {
        int n = 0;
        for (const json& e : run.events)
            if (e["event"] == "purchase" && e["what"].get<std::string>().rfind("prop:", 0) == 0) ++n;
        return n;
    };
    Run noProps = Play(2, 4, std::string("NoProps"));
    ASSERT_TRUE(noProps.ok) << noProps.error;
    EXPECT_EQ(propPurchases(noProps), 0);
    Run again = Play(2, 5);  // the stored cohort holds
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_EQ(propPurchases(again), 0);
    EXPECT_TRUE(FileRecord().props.broughtPropsId.empty());

    Run cleared = Play(2, 6, std::string(""));  // no cohort: props are on by default
    ASSERT_TRUE(cleared.ok) << cleared.error;
    EXPECT_FALSE(FileRecord().props.broughtPropsId.empty());
}

// A save edited by hand, with negative coins and the largest 64-bit level: the game plays on from the clamped
// counts, and the match after it is the level after the clamped one.
TEST_F(AppHeadlessTest, ARunSpeaksItsOwnLanguageNotTheMachines) {
    FixedSystemLanguage machine(SystemLanguage::German);
    const ISystemLanguage* before = SystemLanguages::Installed();
    SystemLanguages::Install(&machine);
    for (const SystemLanguage asked : {SystemLanguage::English, SystemLanguage::French}) {
        HeadlessOptions options;
        options.application = true;
        options.saveDir = saveDir.string();
        if (asked != SystemLanguage::English) options.language = asked;  // English is the default
        {
            LogCapture quiet;
            HeadlessRunner runner(options);
            std::string error;
            ASSERT_TRUE(runner.Setup(&error)) << error;
            const LocalizationManager* l10n = runner.Application()->localization;
            ASSERT_NE(l10n, nullptr);
            ASSERT_NE(l10n->CurrentLocale(), nullptr);
            EXPECT_EQ(l10n->CurrentLocale()->language, asked);
            EXPECT_EQ(SystemLanguages::Current(), asked);
        }
        EXPECT_EQ(SystemLanguages::Installed(), &machine) << "the machine's language is back after the run";
    }
    SystemLanguages::Install(before);
}

TEST_F(AppHeadlessTest, AHandEditedSavePlaysOnFromItsClampedCounts) {
    std::filesystem::create_directories(saveDir);
    std::ofstream(saveDir / "SavedData.json")
        << R"({"inventory":{"keys":[{"type":0,"id":""},{"type":11,"id":""}],)"
        << R"("values":[-500,9223372036854775807]}})";

    Run run = Play(1, 5);
    ASSERT_TRUE(run.ok) << run.error;
    ASSERT_EQ(run.reports.size(), 1u);
    EXPECT_EQ(run.reports[0].level, kMaxSavedCount);
    EXPECT_NE(run.reports[0].result, "timeout");
    // The file as written (reading it back would clamp the level again).
    const json file = json::parse(ReadFile(saveDir / "SavedData.json"));
    std::map<int, std::int64_t> counts;
    for (size_t i = 0; i < file["inventory"]["keys"].size(); ++i)
        counts[file["inventory"]["keys"][i]["type"].get<int>()] = file["inventory"]["values"][i];
    EXPECT_EQ(counts[11], kMaxSavedCount + 1);
    EXPECT_EQ(counts[0], CheckCoinLines(run.events, 0));
}

TEST_F(AppHeadlessTest, WithoutSaveDirATemporaryFolderIsUsedAndRemoved) {
    std::string folder;
    {
        LogCapture quiet;
        HeadlessOptions options;
        options.application = true;
        options.seed = 9;
        HeadlessRunner runner(options);
        std::string error;
        ASSERT_TRUE(runner.Setup(&error)) << error;
        folder = runner.SaveFolder();
        EXPECT_FALSE(folder.empty());
        EXPECT_EQ(PersistentFolder::Path(), folder);
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / "SavedData.json"));
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_NE(PersistentFolder::Path(), folder);
}

// The command line's whole run, its stderr and its exit status, over a save folder and an events file.
struct CommandRun {
    int status = 0;
    std::string out;
    std::string err;
};

CommandRun RunCommand(const std::string& saveDir, const std::string& eventsFile, int matches = 1) {
    HeadlessOptions options;
    options.application = true;
    options.saveDir = saveDir;
    options.eventsFile = eventsFile;
    options.matches = matches;
    options.seed = 5;
    options.maxSeconds = 600.0f;
    std::ostringstream out;
    CommandRun run;
    ::testing::internal::CaptureStderr();
    run.status = RunHeadlessMatches(options, out);
    run.err = ::testing::internal::GetCapturedStderr();
    run.out = out.str();
    return run;
}

// A folder for one test, unique to this process: other checkouts run the same tests at the same time.
std::filesystem::path ScratchFolder(const std::string& name) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("gr-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

bool RunsAsRoot() {
    return ::geteuid() == 0;
}

// An events file refused at open (no folder, a file in the way) or only when the buffered lines go out
// (/dev/full): the run says which file and why, and exits 2, never 0.
TEST(HeadlessRunFailures, AnEventsFileThatCannotBeWrittenIsAnErrorNamingIt) {
    const std::filesystem::path scratch = ScratchFolder("events-unwritable");
    { std::ofstream(scratch / "plain") << "x"; }
    struct Case {
        std::string path;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"/dev/full", "No space left on device"},
        {(scratch / "missing" / "e.jsonl").string(), "No such file or directory"},
        {(scratch / "plain" / "e.jsonl").string(), "Not a directory"},
    };
    for (const Case& c : cases) {
        const CommandRun run = RunCommand((scratch / "save").string(), c.path);
        EXPECT_EQ(run.status, 2) << c.path;
        EXPECT_NE(run.err.find("[error] Headless run: cannot write " + c.path + ": " + c.reason + "\n"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(run.out.find("summary:"), std::string::npos) << c.path << ": the run stops at the failure";
    }

    // The same run into a file that takes the writes: status 0 and every line there.
    const std::filesystem::path written = scratch / "e.jsonl";
    const CommandRun good = RunCommand((scratch / "save2").string(), written.string());
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_NE(ReadFile(written).find("\"event\":\"onGameStarted\""), std::string::npos);
    std::filesystem::remove_all(scratch);
}

// A save folder that refuses writes and one that cannot be created are the same case: a warning at start,
// the matches played, each failed save logged, and exit status 2 (the progress is lost).
TEST(HeadlessRunFailures, ASaveFolderThatCannotKeepTheProgressWarnsAtStartAndExits2) {
    const std::filesystem::path scratch = ScratchFolder("save-unwritable");
    { std::ofstream(scratch / "plain") << "x"; }
    std::vector<std::string> folders = {"/proc/self", (scratch / "plain" / "save").string()};
    if (RunsAsRoot()) {
        std::cout << "[ note ] running as root: a folder without write permission still takes writes, so "
                     "that case is left out\n";
    } else {
        std::filesystem::create_directories(scratch / "readonly");
        ::chmod((scratch / "readonly").c_str(), 0555);
        folders.push_back((scratch / "readonly").string());
    }
    for (const std::string& folder : folders) {
        const CommandRun run = RunCommand(folder, "", 2);
        EXPECT_EQ(run.status, 2) << folder << "\n" << run.err;
        const size_t warning = run.err.find("[warning] Progress cannot be kept: " + folder +
                                            "/SavedData.json cannot be written (");
        const size_t firstFailedSave = run.err.find("[error] Cannot save the data to " + folder);
        EXPECT_NE(warning, std::string::npos) << run.err;
        ASSERT_NE(firstFailedSave, std::string::npos) << run.err;
        EXPECT_LT(warning, firstFailedSave) << "the warning comes at start";
        EXPECT_NE(run.out.find("summary: 2 matches"), std::string::npos) << "the matches are played";
        EXPECT_NE(run.err.find("[error] Headless run: the progress is not kept in " + folder +
                               ": the last save failed ("),
                  std::string::npos)
            << run.err;
    }

    // A folder that takes the writes: no warning, status 0.
    const CommandRun good = RunCommand((scratch / "save").string(), "");
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_EQ(good.err.find("Progress cannot be kept"), std::string::npos) << good.err;
    EXPECT_FALSE(std::filesystem::exists(scratch / "save" / "SavedData.json.probe"));
    ::chmod((scratch / "readonly").c_str(), 0755);
    std::filesystem::remove_all(scratch);
}

// Values that used to stall every match until the run's guard are refused before the first one, with the
// file, the place and the range, and the run's exit status 2 (as for any bad definition).
TEST_F(AppHeadlessTest, AValueThatWouldStallEveryMatchStopsTheRunBeforeItStarts) {
    namespace fs = std::filesystem;
    const fs::path data =
        fs::temp_directory_path() /
        ("gr-app-stalling-data-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    struct Case {
        const char* file;
        const char* pointer;
        const char* expected;
    };
    const Case cases[] = {
        {"core.json", "/endRound/sectionEndingDuration", "expected a number of seconds from 0 to 600"},
        {"core.json", "/rotationSpeed",
         "expected a number of degrees per second greater than 0 and of at most 10800"},
        {"publisher.json", "/interstitial/duration", "expected a number of seconds from 0 to 600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        fs::remove_all(data);
        fs::copy("data", data, fs::copy_options::recursive);
        json doc = json::parse(ReadFile(data / c.file));
        doc[json::json_pointer(c.pointer)] = 1e38;
        std::ofstream(data / c.file, std::ios::trunc) << doc.dump(2);

        HeadlessOptions options;
        options.application = true;
        options.saveDir = saveDir.string();
        options.dataDir = data.string();
        options.maxSeconds = 120.0f;
        std::string error;
        {
            LogCapture quiet;
            HeadlessRunner runner(options);
            EXPECT_FALSE(runner.Setup(&error));
        }
        EXPECT_EQ(error, (data / c.file).string() + ": " + c.pointer + ": " + c.expected);
        std::ostringstream out;
        EXPECT_EQ(RunHeadlessMatches(options, out), 2);
        Resources::SetDataDir("");
    }
    fs::remove_all(data);
}

// A round whose spot is already under the player's marker as it begins (here the same place three times,
// aimed at exactly): the Validate button waits for the figure to have moved since its last validation, so
// the bot nudges the globe off the spot and back, and every round is validated by a tap on the button
// instead of the match standing still until the run's guard.
TEST_F(AppHeadlessTest, TheBotValidatesARoundThatBeginsOnItsSpot) {
    namespace fs = std::filesystem;
    const fs::path data =
        fs::temp_directory_path() /
        ("gr-app-same-spot-data-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(data);
    fs::copy("data", data, fs::copy_options::recursive);
    json doc = json::parse(ReadFile(data / "core.json"));
    for (const char* list : {"levels", "levelsAlt1", "levelsUnlockCategories"})
        doc[list][0]["forcedTargets"] = {"capital_tokyo", "capital_tokyo", "capital_tokyo"};
    std::ofstream(data / "core.json", std::ios::trunc) << doc.dump(2);

    HeadlessOptions options;
    options.application = true;
    options.saveDir = saveDir.string();
    options.dataDir = data.string();
    options.skill = 0.0f;
    options.autoValidationShare = 0.0f;
    options.maxSeconds = 120.0f;
    {
        LogCapture quiet;
        HeadlessRunner runner(options);
        std::string error;
        ASSERT_TRUE(runner.Setup(&error)) << error;
        const MatchReport report = runner.PlayMatch();
        EXPECT_NE(report.result, "timeout");
        EXPECT_EQ(report.rounds, 3);
        EXPECT_EQ(runner.Bot().Validations(), 3);
    }
    Resources::SetDataDir("");
    fs::remove_all(data);
}

// The bot plays the application with nothing but its finger: a run without a bot, in which the test sends the
// bot's recorded touch events through the window's pointer path on the same frames, writes the same log and
// the same save. Any rule the bot or the runner applied by itself (a credit, a revive, a purchase, a quit)
// would be missing from the replay.
TEST_F(AppHeadlessTest, TheBotsFingerAloneReplaysItsWholeRun) {
    constexpr int kMatches = 10;
    std::vector<std::pair<long long, InputEvent>> touches;
    long long frames = 0;
    HeadlessRunner* recording = nullptr;

    auto options = [](const std::filesystem::path& dir, std::ostringstream& log) {
        HeadlessOptions o;
        o.application = true;
        o.saveDir = dir.string();
        // A seed whose ten matches with the shipped levels press every end screen's button.
        o.seed = 4;
        o.skill = 8.0f;
        o.maxSeconds = 600.0f;
        o.eventsStream = &log;
        return o;
    };

    std::ostringstream botLog;
    {
        HeadlessOptions o = options(saveDir / "bot", botLog);
        o.fingerEvents = [&](const InputEvent& e) { touches.emplace_back(recording->Summary().frames, e); };
        LogCapture quiet;
        HeadlessRunner runner(o);
        recording = &runner;
        std::string error;
        ASSERT_TRUE(runner.Setup(&error)) << error;
        for (int i = 0; i < kMatches; ++i) EXPECT_NE(runner.PlayMatch().result, "timeout");
        frames = runner.Summary().frames;
    }
    std::ostringstream handLog;
    {
        HeadlessOptions o = options(saveDir / "hand", handLog);
        o.autoplay = false;
        LogCapture quiet;
        HeadlessRunner runner(o);
        std::string error;
        ASSERT_TRUE(runner.Setup(&error)) << error;
        ASSERT_NE(runner.Pointer(), nullptr);
        size_t next = 0;
        while (runner.Summary().frames < frames) {
            for (; next < touches.size() && touches[next].first == runner.Summary().frames; ++next)
                runner.Pointer()->Feed(touches[next].second);
            runner.Tick();
        }
        EXPECT_EQ(next, touches.size());
    }

    const std::vector<json> botLines = Lines(botLog.str());
    const std::map<std::string, int> counts = Counts(botLines);
    // The run went through the end screens both ways and the bot's taps reached their buttons.
    std::set<std::string> pressed;
    for (const json& e : botLines)
        if (e["event"] == "click")
            pressed.insert(e["screen"].get<std::string>() + "/" + e["button"].get<std::string>());
    for (const char* button :
         {"UIMainMenu/Play", "UICoreGame/Validate", "UIGameOver/Revive", "UIGameOver/NoThanks",
          "UIGameOver/Retry", "UIVictory/Collect", "UIVictory/Continue", "UILevelRewardsPopup/Equip",
          "UILevelRewardsPopup/Continue"})
        EXPECT_EQ(pressed.count(button), 1u) << button;
    EXPECT_GT(counts.count("onGameWon"), 0u);
    EXPECT_GT(counts.count("onGameOver"), 0u);
    EXPECT_GT(counts.count("onRevive"), 0u);
    EXPECT_TRUE(handLog.str() == botLog.str()) << "the logs part at line " << [&] {
        const std::vector<json> handLines = Lines(handLog.str());
        size_t i = 0;
        while (i < botLines.size() && i < handLines.size() && botLines[i] == handLines[i]) ++i;
        return std::to_string(i + 1) + (i < botLines.size() ? ": bot " + botLines[i].dump() : std::string()) +
               (i < handLines.size() ? ", by hand " + handLines[i].dump() : std::string());
    }();
    EXPECT_EQ(ReadFile(saveDir / "hand" / "SavedData.json"), ReadFile(saveDir / "bot" / "SavedData.json"));
}

std::string ClickName(const json& e) {
    return e["screen"].get<std::string>() + "/" + e["button"].get<std::string>();
}

// Whole matches through the screens: the bot crosses every screen of the match cycle, each screen's lines
// alternate shown and hidden, each tap that reaches a button is logged on a screen then shown, and what the
// buttons do follows their click on the same frame.
TEST_F(AppHeadlessTest, TheBotCrossesEveryScreenOfTheMatchCycleWithItsTapsLogged) {
    SaveCoins(3000);
    Run run = Play(6, 2, std::nullopt, 0.5f);
    ASSERT_TRUE(run.ok) << run.error;
    for (const MatchReport& report : run.reports) EXPECT_NE(report.result, "timeout");

    std::map<std::string, bool> shown;
    std::set<std::string> everShown;
    std::set<std::string> clicks;
    std::string lastClick;
    long long lastClickFrame = -1;
    // The event a button's click leads to, on the frame of the click.
    const std::map<std::string, std::string> effects = {{"onGameStarted", "UIMainMenu/Play"},
                                                        {"purchase", "UIShop/Purchase"}};
    for (const json& e : run.events) {
        SCOPED_TRACE(e.dump());
        const std::string event = e["event"];
        if (event == "screen") {
            const std::string name = e["name"];
            const bool now = e["shown"];
            EXPECT_NE(shown[name], now) << "shown twice, or hidden while hidden";
            shown[name] = now;
            if (now) everShown.insert(name);
        } else if (event == "click") {
            if (e["screen"].get<std::string>().rfind("UI", 0) == 0) {
                EXPECT_TRUE(shown[e["screen"]]) << "a tap on a screen not on show";
            }
            lastClick = ClickName(e);
            lastClickFrame = e["frame"];
            clicks.insert(lastClick);
        } else if (auto effect = effects.find(event); effect != effects.end()) {
            const bool prop = event == "purchase" && e["what"].get<std::string>().rfind("prop:", 0) == 0;
            EXPECT_EQ(lastClick, prop ? "UIMainMenu/Props" : effect->second);
            EXPECT_EQ(lastClickFrame, e["frame"].get<long long>());
        } else if (event == "gacha") {
            EXPECT_EQ(lastClick, "UIShop/Gacha");  // paid at the end of its show, with no tap in between
        }
    }
    for (const char* screen : {"UIMainMenu", "UICoreGame", "UIRanking", "UITapGame", "UILevelRewardsPopup",
                               "UIShop", "UICategorySelection"})
        EXPECT_EQ(everShown.count(screen), 1u) << screen;
    EXPECT_TRUE(everShown.count("UIVictory") + everShown.count("UIGameOver") > 0);
    for (const char* button :
         {"UIMainMenu/Play", "UICoreGame/Validate", "UIMainMenu/Shop", "UIShop/Gacha", "UIShop/Purchase",
          "UIShop/Close", "UIMainMenu/Props", "UIMainMenu/ChangeCategory"})
        EXPECT_EQ(clicks.count(button), 1u) << button;
    int slots = 0;
    for (const std::string& click : clicks) slots += click.rfind("UICategorySelection/", 0) == 0 ? 1 : 0;
    EXPECT_GT(slots, 0) << "no category chosen";
    const std::map<std::string, int> counts = Counts(run.events);
    EXPECT_GT(counts.count("gacha"), 0u);

    // The summary counts the validations the HUD's gauge made: here some, and never the taps.
    int playerValidations = 0;
    int validateTaps = 0;
    for (const json& e : run.events) {
        if (e["event"] == "onPlayerValidatePosition") ++playerValidations;
        if (e["event"] == "click" && ClickName(e) == "UICoreGame/Validate") ++validateTaps;
    }
    EXPECT_GT(run.summary.autoValidations, 0);
    EXPECT_EQ(run.summary.autoValidations + validateTaps, playerValidations);
}

// A bot that never presses validate: the summary says the gauge validated every time.
TEST_F(AppHeadlessTest, ABotThatNeverPressesIsCountedAsValidatedByTheGaugeEachRound) {
    Run run = Play(2, 3, std::nullopt, 1.0f);
    ASSERT_TRUE(run.ok) << run.error;
    int playerValidations = 0;
    for (const json& e : run.events) {
        if (e["event"] == "onPlayerValidatePosition") ++playerValidations;
        if (e["event"] == "click") {
            EXPECT_NE(ClickName(e), "UICoreGame/Validate");
        }
    }
    EXPECT_GT(playerValidations, 2);
    EXPECT_EQ(run.summary.validations, playerValidations);
    EXPECT_EQ(run.summary.autoValidations, playerValidations);
    EXPECT_NE(HeadlessRunner::FormatSummary(run.summary)
                  .find(std::to_string(playerValidations) + " of " + std::to_string(playerValidations) +
                        " validations by the gauge"),
              std::string::npos);
}

// A finger on a button that is hidden, disabled or under an input blocker does what it would do for a
// player: nothing. The same taps on the button once it is on show and free do what the button says.
TEST_F(AppHeadlessTest, ATapOnAHiddenDisabledOrCoveredButtonDoesNothing) {
    std::ostringstream log;
    HeadlessOptions options;
    options.application = true;
    options.saveDir = saveDir.string();
    options.seed = 5;
    options.autoplay = false;
    options.eventsStream = &log;
    LogCapture quiet;
    HeadlessRunner runner(options);
    std::string error;
    ASSERT_TRUE(runner.Setup(&error)) << error;
    AppScene& app = *runner.Application();
    const GameScreens& screens = app.screens;
    CoreController& core = runner.Controller();
    size_t seen = 0;  // log lines already looked at

    auto ticks = [&](int n) {
        for (int i = 0; i < n; ++i) runner.Tick();
    };
    auto touch = [&](InputEventType type, glm::vec2 at) {
        InputEvent e;
        e.type = type;
        const glm::vec2 topLeft = ScreenPointToTopLeft(at, 1920.0f);
        e.x = topLeft.x;
        e.y = topLeft.y;
        runner.Pointer()->Feed(e);
    };
    // A tap at the button's centre; the clicks it made, as logged.
    auto tap = [&](const Button* button) {
        const Rect r = RectTransform::Of(button->gameObject())->ScreenRect();
        const glm::vec2 at{r.x + r.width / 2, r.y + r.height / 2};
        touch(InputEventType::TouchBegin, at);
        runner.Tick();
        touch(InputEventType::TouchEnd, at);
        runner.Tick();
        std::vector<std::string> clicked;
        const std::vector<json> lines = Lines(log.str());
        for (; seen < lines.size(); ++seen)
            if (lines[seen]["event"] == "click") clicked.push_back(ClickName(lines[seen]));
        return clicked;
    };
    using Clicks = std::vector<std::string>;
    ticks(30);  // the menu's show

    // Disabled: the current category's slot of the category selection.
    const int warmups = Counts(Lines(log.str()))["onWarmup"];
    EXPECT_EQ(tap(screens.mainMenu->catSelectionButton.Get()), Clicks{"UIMainMenu/ChangeCategory"});
    for (int i = 0; i < 60 * 60 && !screens.catSelection->IsShown(); ++i) runner.Tick();
    ASSERT_TRUE(screens.catSelection->IsShown());
    ticks(30);
    const CategoryDef* current = core.CurrentCategoryDef;
    const UICategorySlot* currentSlot = nullptr;
    const UICategorySlot* otherSlot = nullptr;
    for (const UICategorySlot& slot : screens.catSelection->Slots()) {
        if (slot.current) currentSlot = &slot;
        if (!slot.current && slot.category && !otherSlot) otherSlot = &slot;
    }
    ASSERT_TRUE(currentSlot && otherSlot);
    EXPECT_EQ(tap(currentSlot->button), Clicks{});
    EXPECT_TRUE(screens.catSelection->IsShown());
    EXPECT_EQ(core.CurrentCategoryDef, current);
    EXPECT_EQ(Counts(Lines(log.str()))["onWarmup"], warmups);
    const CategoryDef* chosen = otherSlot->category;
    EXPECT_EQ(tap(otherSlot->button),
              Clicks{"UICategorySelection/" + otherSlot->button->gameObject()->name()});
    EXPECT_EQ(core.CurrentCategoryDef, chosen);
    ticks(30);

    // Covered: the shop button, beside the settings popup's card, under its input blocker.
    ASSERT_TRUE(screens.mainMenu->IsShown());
    EXPECT_EQ(tap(screens.mainMenu->settingsButton.Get()), Clicks{"UIMainMenu/Settings"});
    ticks(30);
    EXPECT_EQ(tap(screens.mainMenu->shopButton.Get()), Clicks{});
    EXPECT_FALSE(screens.shop->IsShown());
    ASSERT_TRUE(ApplicationEvents::BackKeyReleased());  // the settings go
    ticks(30);
    EXPECT_EQ(tap(screens.mainMenu->playButton.Get()), Clicks{"UIMainMenu/Play"});
    EXPECT_FALSE(core.IsState(core.GS_WARMUP));

    // Hidden: validate before the player has turned the globe.
    for (int i = 0; i < 60 * 30 && !core.IsState(core.GS_STARTED); ++i) runner.Tick();
    ASSERT_TRUE(core.IsState(core.GS_STARTED));
    const Button* validate = screens.coreGame->validateButton.Get();
    ASSERT_FALSE(validate->gameObject()->activeInHierarchy());
    EXPECT_EQ(tap(validate), Clicks{});
    EXPECT_FALSE(core.PlayerOpponent->PositionValidated);
    // A drag on the globe, then the finger up: the button shows once the figure stands still.
    touch(InputEventType::TouchBegin, {540, 1100});
    runner.Tick();
    for (int i = 0; i < 30; ++i) {
        touch(InputEventType::TouchMove, {700, 1100});
        runner.Tick();
    }
    touch(InputEventType::TouchEnd, {700, 1100});
    for (int i = 0; i < 60 * 10 && !validate->gameObject()->activeInHierarchy(); ++i) runner.Tick();
    ASSERT_TRUE(validate->gameObject()->activeInHierarchy());
    ASSERT_FALSE(core.PlayerOpponent->PositionValidated);
    EXPECT_EQ(tap(validate), Clicks{"UICoreGame/Validate"});
    EXPECT_TRUE(core.PlayerOpponent->PositionValidated);
}

}  // namespace
}  // namespace gr
