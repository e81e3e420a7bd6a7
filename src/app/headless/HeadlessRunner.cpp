#include "app/headless/HeadlessRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>

#include "actors/contestants/Opponent.h"
#include "actors/globe/InputController.h"
#include "actors/globe/TouchInput.h"
#include "actors/ranking/RankingController.h"
#include "app/AppPointer.h"
#include "app/AppScene.h"
#include "app/headless/AppEventLog.h"
#include "app/headless/EventLog.h"
#include "app/headless/HeadlessBot.h"
#include "app/headless/OutputFile.h"
#include "core/DefinitionsLoader.h"
#include "match/AutoValidation.h"
#include "match/CoreController.h"
#include "match/MatchScene.h"
#include "match/MatchTemplates.h"
#include "meta/abtest/ABFeaturesController.h"
#include "meta/app/AppController.h"
#include "meta/challenge/ChallengeController.h"
#include "platform/engine/Log.h"
#include "platform/engine/PersistentFolder.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/globe/CitiesProvider.h"
#include "platform/ui/PointerInput.h"
#include "ui/screens/UICoreGame.h"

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

// What a match measures from the moment it is made: the player's distance at each validation, game and wall
// time, frames.
class MatchRecorder {
public:
    MatchRecorder(CoreController& controller, long long frames)
        : controller(controller),
          validated(controller.onPlayerValidatePosition.Subscribe([this] {
              if (const Opponent* player = this->controller.PlayerOpponent.Get())
                  distances.push_back(player->LastGuessDistance);
          })),
          wallStart(std::chrono::steady_clock::now()),
          start(Time::timeAsDouble()),
          startFrames(frames) {}
    MatchRecorder(const MatchRecorder&) = delete;
    MatchRecorder& operator=(const MatchRecorder&) = delete;

    double GameStart() const { return start; }

    // The report's rounds, rank, distances, game time and frames, as the match stands now.
    void Fill(MatchReport& report, long long frames) {
        report.rounds = controller.CurrentRoundIndex + 1;
        report.rank = PlayerRank(controller);
        report.distancesKm = distances;
        FillTime(report, frames);
    }
    // The game time and frames alone (an application's match counts its menu and end screens too).
    void FillTime(MatchReport& report, long long frames) const {
        report.gameSeconds = Time::timeAsDouble() - start;
        report.frames = frames - startFrames;
    }

    // The match in the run's totals; its wall time ends now.
    void Count(const MatchReport& report, HeadlessSummary& summary) const {
        summary.gameSeconds += report.gameSeconds;
        summary.wallSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        ++summary.matches;
        summary.validations += static_cast<int>(report.distancesKm.size());
        if (report.result == "won")
            ++summary.wins;
        else if (report.result == "lost")
            ++summary.losses;
        else
            ++summary.timeouts;
    }

private:
    CoreController& controller;
    std::vector<float> distances;
    Subscription validated;
    std::chrono::steady_clock::time_point wallStart;
    double start;
    long long startFrames;
};

}  // namespace

HeadlessRunner::HeadlessRunner(HeadlessOptions options)
    : options(std::move(options)),
      language(this->options.language),
      previousLanguage(SystemLanguages::Installed()) {
    SystemLanguages::Install(&language);
}

HeadlessRunner::~HeadlessRunner() {
    if (appEventLog) appEventLog->Detach();
    if (eventLog) eventLog->Detach();
    bot.reset();
    scene.reset();
    appScene.reset();  // after the scene: its components point at what the application owns
    SystemLanguages::Install(previousLanguage);
    if (eventsFile) eventsFile->Close();
    if (!saveFolder.empty()) {
        PersistentFolder::SetPath(previousFolder);
        Preferences::Reload();
        if (temporaryFolder) {
            std::error_code ignored;
            std::filesystem::remove_all(saveFolder, ignored);
        }
    }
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
    if (options.application) return SetupApplication(error);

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
    CitiesProvider::Instance().Index();  // not in the first match's warm-up

    auto feed = std::make_shared<TouchFeed>(1920.0f);
    match = std::make_unique<MatchScene>(BuildMatchScene(*scene, def.value(), feed));
    bot = std::make_unique<HeadlessBot>(*match->controller, *match->input, MakeFeedFinger(feed),
                                        options.skill, options.seed, options.autoValidationShare);
    if (options.tapPace) bot->SetTapPace(options.tapHzLow, options.tapHzHigh);

    if (!OpenEventLog(error)) return false;
    if (eventLog) eventLog->Attach(*match->controller);
    return true;
}

bool HeadlessRunner::OpenEventLog(std::string* error) {
    if (options.eventsStream != nullptr) {
        eventLog = std::make_unique<EventLog>(*options.eventsStream);
    } else if (!options.eventsFile.empty()) {
        eventsFile = std::make_unique<OutputFile>();
        if (!eventsFile->Open(options.eventsFile)) {
            if (error) *error = eventsFile->Error();
            return false;
        }
        eventLog = std::make_unique<EventLog>(eventsFile->Stream());
    }
    return true;
}

bool HeadlessRunner::EventsWritten(std::string* error) const {
    if (!eventsFile || eventsFile->Ok()) return true;
    if (error) *error = eventsFile->Error();
    return false;
}

bool HeadlessRunner::ProgressKept(std::string* error) const {
    if (appScene) appScene->saves->Flush();  // the last save's outcome
    if (!appScene || appScene->saves->FailedSavesInARow() == 0) return true;
    if (error)
        *error = "the progress is not kept in " + saveFolder + ": the last save failed (" +
                 std::to_string(appScene->saves->FailedSavesInARow()) + " in a row)";
    return false;
}

bool HeadlessRunner::CloseEvents(std::string* error) {
    if (appEventLog) appEventLog->Detach();
    if (eventLog) eventLog->Detach();
    if (!eventsFile || eventsFile->Close()) return true;
    if (error) *error = eventsFile->Error();
    return false;
}

void HeadlessRunner::Tick() {
    if (options.autoplay) bot->BeforeFrame();
    const auto start = std::chrono::steady_clock::now();
    scene->Tick(kFrameSeconds);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (appScene) {
        // The HUD looked at the auto-validation gauge in the frame; the finger is the window's.
        validateTapped = false;
        if (appEventLog) appEventLog->AfterFrame();
        if (options.autoplay)
            bot->AfterFrame();
        else
            pointer->EndFrame();
    } else {
        // No HUD: the runner looks at the auto-validation gauge in its place, once a frame.
        if (AutoValidate(*match->controller)) ++summary.autoValidations;
        if (options.autoplay) bot->AfterFrame();
    }
    tickMsTotal += ms;
    summary.worstFrameMs = std::max(summary.worstFrameMs, ms);
    ++summary.frames;
    summary.meanFrameMs = tickMsTotal / static_cast<double>(summary.frames);
    if (options.afterFrame && !stopped && !options.afterFrame()) stopped = true;
}

// What a match under way keeps from one frame to the next.
struct HeadlessRunner::UnderWay {
    MatchReport report;
    std::unique_ptr<MatchRecorder> recorder;
    double start = 0.0;
    bool over = false;
    // The application's match: the bot goes from the menu (its errands there) to play, through the match
    // and its end screens, and back to the menu; the runner only watches, and tells what it saw.
    bool started = false;
    bool ended = false;  // won or lost, and not revived since
    bool back = false;   // at the menu again after the end
    std::vector<Subscription> watch;
};

MatchReport HeadlessRunner::PlayMatch() {
    StartMatch();
    while (!StepMatch()) {
    }
    return FinishMatch();
}

void HeadlessRunner::StartMatch() {
    underWay = std::make_unique<UnderWay>();
    if (appScene)
        StartApplicationMatch();
    else
        StartBareMatch();
}

bool HeadlessRunner::StepMatch() {
    if (!underWay) return true;
    if (!underWay->over) underWay->over = appScene ? StepApplicationMatch() : StepBareMatch();
    return underWay->over;
}

void HeadlessRunner::StartBareMatch() {
    CoreController& controller = *match->controller;
    UnderWay& m = *underWay;
    m.report.level = nextLevel;
    m.recorder = std::make_unique<MatchRecorder>(controller, summary.frames);
    m.start = m.recorder->GameStart();
    controller.Warmup(nextLevel);
    m.report.category = controller.CurrentCategoryDef ? controller.CurrentCategoryDef->id : std::string();
    // The menu shows for a frame, then play is pressed.
    Tick();
    controller.PreStart();
}

// Frames until the match is won or lost, or "timeout" past maxSeconds of game time; at a game over the bot
// may take the revive, and play goes on.
bool HeadlessRunner::StepBareMatch() {
    CoreController& controller = *match->controller;
    UnderWay& m = *underWay;
    if (stopped || Time::timeAsDouble() - m.start >= options.maxSeconds) {
        m.report.result = "timeout";
        return true;
    }
    Tick();
    if (controller.IsState(controller.GS_WON)) {
        m.report.result = "won";
        return true;
    }
    if (controller.IsState(controller.GS_GAME_OVER)) {
        if (!options.autoplay || !controller.CanRevive() || !bot->WantsRevive()) {
            m.report.result = "lost";
            return true;
        }
        controller.Revive();
        m.report.revived = true;
    }
    return false;
}

MatchReport HeadlessRunner::FinishMatch() {
    if (!underWay) StartMatch();
    while (!StepMatch()) {
    }
    std::unique_ptr<UnderWay> m = std::move(underWay);
    MatchReport& report = m->report;
    if (appScene) {
        AppController& app = *appScene->app;
        if (!m->back) {
            report.result = "timeout";
            m->recorder->Fill(report, summary.frames);
            app.Quit();  // abandoned: the same level again
        }
        m->recorder->FillTime(report, summary.frames);
        report.coins = app.GetCurrencies();
        // The match's saves went to the writer thread: once it is reported, its save is on the disk.
        appScene->saves->Flush();
        m->recorder->Count(report, summary);
        summary.playerLevel = app.GetPlayerLevel();
        summary.coins = report.coins;
        return report;
    }
    // Continue on the victory screen: with no application to go back to, only its credit of the score.
    if (report.result == "won") match->controller->WinCurrencies();
    m->recorder->Fill(report, summary.frames);
    m->recorder->Count(report, summary);
    ++nextLevel;
    return report;
}

bool HeadlessRunner::SetupApplication(std::string* error) {
    previousFolder = PersistentFolder::Path();
    std::error_code ec;
    if (!options.saveDir.empty()) {
        saveFolder = options.saveDir;
        std::filesystem::create_directories(saveFolder, ec);
    } else {
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / "globerush-headless-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            if (error) *error = "cannot make a temporary save folder";
            return false;
        }
        saveFolder = pattern;
        temporaryFolder = true;
    }
    // A folder that cannot be created or refuses writes is played in all the same, as the game would be:
    // the warning comes at start, each failed save is logged, and the run's status says the progress is lost.
    PersistentFolder::SetPath(saveFolder);
    Preferences::Reload();
    for (const auto& [key, value] : options.preferences) Preferences::SetInt(key, value);

    scene = std::make_unique<Scene>();
    Scene::SetCurrent(scene.get());
    // The window's finger on a portrait screen of the reference size.
    auto finger = std::make_shared<PointerFinger>();
    finger->SetScreenHeight(1920.0f);
    pointer = std::make_unique<AppPointer>(finger);
    AppSceneOptions appOptions;
    appOptions.touches = finger;
    appOptions.cohort = options.cohort;
    appScene = AppScene::Build(*scene, appOptions, error);
    if (!appScene) return false;
    ChallengeController& challenges = *appScene->challenges;
    if (options.day) challenges.day = options.day;
    if (!options.challenge.empty()) {
        const ChallengeCode::Decoded code =
            ChallengeCode::Decode(options.challenge, challenges.dataVersion,
                                  static_cast<int>(appScene->coreDef->categories.size()));
        if (code.problem != ChallengeCode::Problem::None) {
            if (error)
                *error = "--challenge " + options.challenge + ": " + ChallengeCode::Describe(code.problem);
            return false;
        }
    }
    match = std::make_unique<MatchScene>(appScene->match);
    bot = std::make_unique<HeadlessBot>(*match->controller, *match->input,
                                        MakeWindowFinger(*pointer, options.fingerEvents), options.skill,
                                        options.seed, options.autoValidationShare);
    if (options.tapPace) bot->SetTapPace(options.tapHzLow, options.tapHzHigh);
    // A challenge's level is played as it is warmed up: no errand at the menu that would warm up another.
    bot->SetScreens(*appScene, options.shop && !options.daily && options.challenge.empty());
    // What validated the player: a tap that reached the validate button, or the HUD's full gauge.
    if (PointerInput* ui = appScene->screens.pointer)
        appNotices.push_back(ui->onClick.Subscribe([this](GameObject& clicked) {
            const UICoreGame* hud = appScene->screens.coreGame;
            if (hud && hud->validateButton && hud->validateButton->gameObject() == &clicked)
                validateTapped = true;
        }));
    appNotices.push_back(match->controller->onPlayerValidatePosition.Subscribe([this] {
        if (!validateTapped) ++summary.autoValidations;
        validateTapped = false;
    }));

    if (!OpenEventLog(error)) return false;
    if (eventLog) {
        eventLog->Attach(*match->controller);
        appEventLog = std::make_unique<AppEventLog>();
        appEventLog->Attach(*eventLog, *appScene);
    }
    // The first frame runs every Start: the application quits to the menu and warms up the saved level.
    Tick();
    return true;
}

void HeadlessRunner::StartApplicationMatch() {
    CoreController& controller = *match->controller;
    AppController& app = *appScene->app;
    UnderWay& m = *underWay;

    // The day's or the code's level instead of the next one, as the command line asks.
    if (options.daily)
        appScene->challenges->WarmupDaily();
    else if (!options.challenge.empty())
        appScene->challenges->WarmupCode(options.challenge);
    m.report.level = controller.CurrentLevelIdx;
    m.report.category = controller.CurrentCategoryDef ? controller.CurrentCategoryDef->id : std::string();

    UnderWay* w = &m;  // lives as long as the subscriptions it holds
    m.watch.push_back(controller.onGameStarted.Subscribe([w, &controller] {
        w->started = true;
        w->report.level = controller.CurrentLevelIdx;
        w->report.category =
            controller.CurrentCategoryDef ? controller.CurrentCategoryDef->id : std::string();
    }));
    m.watch.push_back(controller.onRevive.Subscribe([w] {
        w->ended = false;
        w->report.revived = true;
    }));
    m.watch.push_back(app.onGameExited.Subscribe([w] {
        if (w->ended) w->back = true;
    }));
    m.recorder = std::make_unique<MatchRecorder>(controller, summary.frames);
    m.start = m.recorder->GameStart();
}

bool HeadlessRunner::StepApplicationMatch() {
    CoreController& controller = *match->controller;
    UnderWay& m = *underWay;
    const auto done = [&] {
        return m.back || stopped || Time::timeAsDouble() - m.start >= options.maxSeconds;
    };
    if (done()) return true;
    Tick();
    if (m.started && !m.ended) {
        const bool won = controller.IsState(controller.GS_WON);
        if (won || controller.IsState(controller.GS_GAME_OVER)) {
            m.ended = true;
            m.report.result = won ? "won" : "lost";
            m.recorder->Fill(m.report, summary.frames);
        }
    }
    return done();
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
    if (report.coins >= 0) line << ", coins " << report.coins;
    return line.str();
}

std::string HeadlessRunner::FormatSummary(const HeadlessSummary& s) {
    std::ostringstream line;
    const double speed = s.wallSeconds > 0.0 ? s.gameSeconds / s.wallSeconds : 0.0;
    line << "summary: " << s.matches << " matches, " << s.wins << " wins, " << s.losses << " losses";
    if (s.timeouts > 0) line << ", " << s.timeouts << " timeouts";
    line << "; " << s.autoValidations << " of " << s.validations << " validations by the gauge";
    line << "; frame update mean " << Fixed(s.meanFrameMs, 4) << " ms, worst " << Fixed(s.worstFrameMs, 3)
         << " ms over " << s.frames << " frames; " << Fixed(s.gameSeconds, 1) << " s of play in "
         << Fixed(s.wallSeconds, 2) << " s (" << Fixed(speed, 0) << "x real time)";
    if (s.playerLevel >= 0) line << "; player level " << s.playerLevel << ", coins " << s.coins;
    return line.str();
}

int RunHeadlessMatches(const HeadlessOptions& options, std::ostream& out) {
    HeadlessRun run(options, out);
    while (run.Step()) {
    }
    return run.Status();
}

namespace {

// A hundred matches tell "Enter Game" a few hundred times: keep the console for what went wrong.
Log::Sink QuietSink() {
    Log::Sink previous = Log::GetSink();
    Log::SetSink([](LogLevel level, std::string_view message) {
        if (level != LogLevel::Info)
            std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                         message.data());
    });
    return previous;
}

}  // namespace

HeadlessRun::HeadlessRun(HeadlessOptions options, std::ostream& out)
    : options(options), out(out), previousSink(QuietSink()), runner(std::move(options)) {}

HeadlessRun::~HeadlessRun() {
    Log::SetSink(previousSink);
}

bool HeadlessRun::Step() {
    if (over) return false;
    std::string error;
    if (!setUp) {
        setUp = true;
        if (!runner.Setup(&error)) {
            Log::Error("Headless run: {0}", error);
            status = 2;
            over = true;
            return false;
        }
        return true;
    }
    if (!runner.MatchUnderWay()) {
        if (matchesStarted == options.matches) {
            Close({});
            return false;
        }
        ++matchesStarted;
        runner.StartMatch();
    }
    if (!runner.StepMatch()) return true;
    out << HeadlessRunner::FormatReport(matchesStarted, runner.FinishMatch()) << '\n';
    // Events that cannot be written stop the run: what was asked for is being lost.
    if (!runner.EventsWritten(&error)) {
        Close(error);
        return false;
    }
    return true;
}

void HeadlessRun::Close(std::string error) {
    over = true;
    if (!runner.CloseEvents(&error) || !error.empty()) {
        Log::Error("Headless run: {0}", error);
        status = 2;
        return;
    }
    out << HeadlessRunner::FormatSummary(runner.Summary()) << '\n';
    if (!runner.ProgressKept(&error)) {
        Log::Error("Headless run: {0}", error);
        status = 2;
        return;
    }
    status = runner.Summary().timeouts == 0 ? 0 : 1;
}

}  // namespace gr
