#include "app/headless/HeadlessRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <sstream>

#include "actors/contestants/Opponent.h"
#include "actors/globe/InputController.h"
#include "actors/globe/TouchInput.h"
#include "actors/ranking/RankingController.h"
#include "app/headless/EventLog.h"
#include "app/headless/HeadlessBot.h"
#include "core/DefinitionsLoader.h"
#include "core/match/CoreController.h"
#include "core/match/MatchScene.h"
#include "core/match/MatchTemplates.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/globe/CitiesProvider.h"

namespace gr {

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

std::string Fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.*f", decimals, value);
    return buffer;
}

// The player's place as the ranking would sort it now.
int PlayerRank(CoreController& controller) {
    const Opponent* player = controller.PlayerOpponent.Get();
    if (player == nullptr || !controller.rankingController) return 0;
    std::vector<RankDataPtr> entries = controller.rankingController->Ranked();
    RankingController::GetRanking(entries, player->Rank.get());
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == player->Rank) return static_cast<int>(i) + 1;
    return 0;
}

}  // namespace

HeadlessRunner::HeadlessRunner(HeadlessOptions options) : options(std::move(options)) {}

HeadlessRunner::~HeadlessRunner() {
    if (eventLog) eventLog->Detach();
    bot.reset();
    scene.reset();
    if (eventsFile) eventsFile->flush();
}

CoreController& HeadlessRunner::Controller() {
    return *match->controller;
}

Scene& HeadlessRunner::GetScene() {
    return *scene;
}

bool HeadlessRunner::Setup(std::string* error) {
    // Every generator the game seeds from the clock, and the engine's shared one, follow the run's seed.
    Random::SetClockSeedOverride(options.seed);
    Random::SeedShared(options.seed);
    if (!options.dataDir.empty()) Resources::SetDataDir(options.dataDir);

    scene = std::make_unique<Scene>();
    Scene::SetCurrent(scene.get());
    RegisterMatchTemplates(scene->templates());
    CoreDefResult def =
        DefinitionsLoader::LoadCoreDef(DefinitionsEnvironment::FromResources(&scene->templates()));
    if (!def) {
        if (error) *error = def.error();
        return false;
    }
    if (CitiesProvider::Instance().Cities().empty()) {
        if (error) *error = "the city catalogue is empty or missing";
        return false;
    }

    auto feed = std::make_shared<TouchFeed>(1920.0f);
    match = std::make_unique<MatchScene>(BuildMatchScene(*scene, def.value(), feed));
    bot = std::make_unique<HeadlessBot>(*match->controller, *match->input, feed, options.skill, options.seed);

    if (options.eventsStream != nullptr) {
        eventLog = std::make_unique<EventLog>(*options.eventsStream);
        eventLog->Attach(*match->controller);
    } else if (!options.eventsFile.empty()) {
        eventsFile = std::make_unique<std::ofstream>(options.eventsFile, std::ios::binary | std::ios::trunc);
        if (!*eventsFile) {
            if (error) *error = "cannot write " + options.eventsFile;
            return false;
        }
        eventLog = std::make_unique<EventLog>(*eventsFile);
        eventLog->Attach(*match->controller);
    }
    return true;
}

void HeadlessRunner::Tick() {
    if (options.autoplay) bot->BeforeFrame();
    const auto start = std::chrono::steady_clock::now();
    scene->Tick(kFrameSeconds);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (options.autoplay) bot->AfterFrame();
    tickMsTotal += ms;
    summary.worstFrameMs = std::max(summary.worstFrameMs, ms);
    ++summary.frames;
    summary.meanFrameMs = tickMsTotal / static_cast<double>(summary.frames);
}

MatchReport HeadlessRunner::PlayMatch() {
    CoreController& controller = *match->controller;
    MatchReport report;
    report.level = nextLevel;

    std::vector<float> distances;
    Subscription validated = controller.onPlayerValidatePosition.Subscribe([&distances, &controller] {
        if (const Opponent* player = controller.PlayerOpponent.Get())
            distances.push_back(player->LastGuessDistance);
    });

    const auto wallStart = std::chrono::steady_clock::now();
    const double start = Time::timeAsDouble();
    const long long startFrames = summary.frames;
    controller.Warmup(nextLevel);
    report.category = controller.CurrentCategoryDef ? controller.CurrentCategoryDef->id : std::string();
    // The menu shows for a frame, then play is pressed.
    Tick();
    controller.PreStart();

    report.result = "timeout";
    while (Time::timeAsDouble() - start < options.maxSeconds) {
        Tick();
        if (controller.IsState(controller.GS_WON)) {
            report.result = "won";
            // The victory screen credits the score.
            controller.WinCurrencies();
            break;
        }
        if (controller.IsState(controller.GS_GAME_OVER)) {
            if (options.autoplay && controller.CanRevive() && bot->WantsRevive()) {
                report.revived = true;
                controller.Revive();
                continue;
            }
            report.result = "lost";
            break;
        }
    }

    report.rounds = controller.CurrentRoundIndex + 1;
    report.rank = PlayerRank(controller);
    report.distancesKm = std::move(distances);
    report.gameSeconds = Time::timeAsDouble() - start;
    report.frames = summary.frames - startFrames;
    summary.gameSeconds += report.gameSeconds;
    summary.wallSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    ++summary.matches;
    if (report.result == "won")
        ++summary.wins;
    else if (report.result == "lost")
        ++summary.losses;
    else
        ++summary.timeouts;
    ++nextLevel;
    return report;
}

std::string HeadlessRunner::FormatReport(int index, const MatchReport& report) {
    std::ostringstream line;
    line << "match " << index << ": level " << report.level << " "
         << (report.category.empty() ? "-" : report.category) << ", " << report.rounds
         << (report.rounds == 1 ? " round, " : " rounds, ") << report.result << ", rank " << report.rank
         << (report.revived ? ", revived" : "") << ", km ";
    for (size_t i = 0; i < report.distancesKm.size(); ++i)
        line << (i > 0 ? " " : "") << Fixed(report.distancesKm[i], 1);
    if (report.distancesKm.empty()) line << "-";
    line << ", " << Fixed(report.gameSeconds, 1) << " s";
    return line.str();
}

std::string HeadlessRunner::FormatSummary(const HeadlessSummary& s) {
    std::ostringstream line;
    const double speed = s.wallSeconds > 0.0 ? s.gameSeconds / s.wallSeconds : 0.0;
    line << "summary: " << s.matches << " matches, " << s.wins << " wins, " << s.losses << " losses";
    if (s.timeouts > 0) line << ", " << s.timeouts << " timeouts";
    line << "; frame update mean " << Fixed(s.meanFrameMs, 4) << " ms, worst " << Fixed(s.worstFrameMs, 3)
         << " ms over " << s.frames << " frames; " << Fixed(s.gameSeconds, 1) << " s of play in "
         << Fixed(s.wallSeconds, 2) << " s (" << Fixed(speed, 0) << "x real time)";
    return line.str();
}

int RunHeadlessMatches(const HeadlessOptions& options, std::ostream& out) {
    // A hundred matches tell "Enter Game" a few hundred times: keep the console for what went wrong.
    const Log::Sink previous = Log::GetSink();
    Log::SetSink([](LogLevel level, std::string_view message) {
        if (level != LogLevel::Info)
            std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                         message.data());
    });
    struct RestoreSink {
        Log::Sink sink;
        ~RestoreSink() { Log::SetSink(sink); }
    } restore{previous};
    HeadlessRunner runner(options);
    std::string error;
    if (!runner.Setup(&error)) {
        Log::Error("Headless run: {0}", error);
        return 2;
    }
    for (int i = 0; i < options.matches; ++i)
        out << HeadlessRunner::FormatReport(i + 1, runner.PlayMatch()) << '\n';
    out << HeadlessRunner::FormatSummary(runner.Summary()) << '\n';
    return runner.Summary().timeouts == 0 ? 0 : 1;
}

}  // namespace gr
