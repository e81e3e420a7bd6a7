// The match: a frame of its heaviest moment, whole headless matches against the clock, level generation.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "actors/ai/AI.h"
#include "actors/contestants/Opponent.h"
#include "actors/globe/GeoMath.h"
#include "actors/globe/GeoTargetMarker.h"
#include "actors/globe/TouchInput.h"
#include "app/headless/HeadlessRunner.h"
#include "core/DefinitionsLoader.h"
#include "match/CoreController.h"
#include "core/LevelGenerator.h"
#include "match/MatchScene.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace gr {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The definitions are loaded once, but the caller gets a CoreDef of its own, because
// HeaviestMoment rewrites fields that other benchmarks must not see changed. Null means that
// loading failed.
std::shared_ptr<CoreDef> GameDefinitions() {
    static const CoreDefResult loaded =
        DefinitionsLoader::LoadCoreDef(DefinitionsEnvironment::FromResources());
    if (!loaded) return nullptr;
    return std::make_shared<CoreDef>(*loaded.value());
}

// Six contestants on the globe, the two leaders' armies of 60 fighting, 40 pickups, every trail and particle
// system running: the most a frame of a match has to do.
struct HeaviestMoment {
    std::unique_ptr<Scene> scene;
    CoreController* controller = nullptr;
    // Stays false unless the constructor got the battle going; the numbers mean nothing without
    // it, so check it before measuring.
    bool ready = false;

    // Plays a real match up to its last battle: build the scene, reach the started state, jump to
    // the last round, place the contestants, end the round and let the fight develop. The
    // definitions must not be null and are changed in place.
    explicit HeaviestMoment(std::shared_ptr<CoreDef> def) {
        def->maxOpponents = 5;
        def->finalBattleDef.endBattleDuration = 10000.0f;  // the fight goes on while it is measured
        // 30 + 5 + 5 gives the 40 pickups. at() throws when the definitions hold fewer than three
        // pickup kinds.
        def->pickups.at(0).addPerLevel = 30;
        def->pickups.at(1).addPerLevel = 5;
        def->pickups.at(2).addPerLevel = 5;
        LevelDef level;
        level.roundCount = 6;
        level.randomCategoryPool = {{"capitals", 1}};
        level.randomDiffPool = {{0, 1}};
        // One forced target for each of the six rounds, on latitude 10 at longitudes -60, -40 and
        // so on up to 40.
        for (int i = 0; i < 6; ++i) {
            auto t = std::make_shared<GeoTargetDef>();
            t->name = "bench" + std::to_string(i);
            t->category = "capitals";
            t->coordinates = {10.0f, -60.0f + 20.0f * static_cast<float>(i)};
            level.forcedTargets.push_back(t);
        }
        def->levels = {level};

        // Both seeds are set before the scene is built, so random draws made during building and
        // warm-up repeat from run to run.
        Random::SetClockSeedOverride(3);
        Random::SeedShared(3);
        scene = std::make_unique<Scene>();
        MatchScene match = BuildMatchScene(*scene, def, std::make_shared<TouchFeed>());
        controller = match.controller;
        controller->Warmup(1);
        controller->PreStart();
        // Waits at most 600 frames, 10 seconds of game time, so a match that does not start cannot
        // hang the benchmark.
        for (int i = 0; i < 600 && !controller->IsState(controller->GS_STARTED); ++i) scene->Tick(kFrame);

        // The last round: the two leaders carry 60 soldiers each; everyone guessed too far to score more.
        controller->CurrentRoundIndex = controller->RoundsCount() - 1;
        const glm::vec2 t = controller->CurrentTarget->Def()->coordinates;
        for (size_t i = 0; i < controller->Opponents.size(); ++i) {
            Opponent* op = controller->Opponents[i].Get();
            if (i < 2)
                for (int s = 0; s < 60; ++s) op->AddArmyCharac();
            op->marker->PinToEarth(controller->CurrentEarth.Get());
            // Each contestant stands 2 degrees further from the target than the one before: with
            // the target on latitude 10 they run from -30 down to -40. The two with armies are
            // therefore the closest.
            op->marker->Setup({t.x - 40.0f - 2.0f * static_cast<float>(i), t.y});
        }
        // Stopping the AIs halts their travel, which would otherwise carry the markers away from
        // the positions just set.
        for (const Ref<AI>& ai : controller->Ais) ai->Stop();
        bool started = false;
        // Subscribed before the round is ended, so a start raised inside DebugEndRound itself is
        // noticed too.
        Subscription battle = controller->onFinalBattleStart.Subscribe([&] { started = true; });
        controller->DebugEndRound();
        // Up to 3600 frames, one minute of game time, for the battle to begin; if it does not,
        // started stays false and ready with it.
        for (int i = 0; i < 60 * 60 && !started; ++i) scene->Tick(kFrame);
        // Leaders placed, the charge under way and the soldiers at their skirmish points.
        for (int i = 0; i < 60 * 6; ++i) scene->Tick(kFrame);
        // The state is checked again after the six extra seconds, because a battle that has
        // already finished would leave much lighter frames to measure.
        ready = started && controller->IsState(controller->GS_ROUND_ENDING);
    }

    // Counts the armies as they stand at the call. The benchmark asks after its loop, so the
    // counter describes the end of the measurement and not its beginning.
    int Soldiers() const {
        int n = 0;
        for (const Ref<Opponent>& op : controller->Opponents) n += static_cast<int>(op->army.size());
        return n;
    }
};

void BM_MatchHeaviestFrame(benchmark::State& state) {
    LogCapture quiet;
    std::shared_ptr<CoreDef> def = GameDefinitions();
    if (!def) {
        state.SkipWithError("data/core.json did not load");
        return;
    }
    // The whole build-up happens here, outside the timed loop. The loop then advances this one
    // match, so successive passes measure successive frames of the same fight.
    HeaviestMoment moment(def);
    if (!moment.ready) {
        state.SkipWithError("the battle did not start");
        return;
    }
    for (auto _ : state) moment.scene->Tick(kFrame);
    state.counters["contestants"] = static_cast<double>(moment.controller->Opponents.size());
    state.counters["soldiers"] = moment.Soldiers();
    state.counters["colliders"] = moment.scene->ActiveColliderCount();
    state.counters["objects"] = moment.scene->ObjectCount();
}
BENCHMARK(BM_MatchHeaviestFrame)->Unit(benchmark::kMicrosecond);

// Whole matches with the bot, as the headless runs play them; the counter is game time over wall time.
void BM_MatchHeadlessSpeed(benchmark::State& state) {
    LogCapture quiet;
    HeadlessOptions options;
    options.seed = 9;
    options.skill = 6.0f;
    // One runner plays the matches in turn, so its setup is paid once and stays out of the timing.
    HeadlessRunner runner(options);
    std::string error;
    if (!runner.Setup(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double game = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        // Wall time is taken by hand around PlayMatch because the ratio needs it next to the game
        // time: 180 game seconds played in 0.5 real seconds give a factor of 360.
        const auto start = std::chrono::steady_clock::now();
        const MatchReport report = runner.PlayMatch();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        game += report.gameSeconds;
    }
    state.counters["realTimeFactor"] = wall > 0.0 ? game / wall : 0.0;
    state.counters["gameSecondsPerMatch"] = game / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MatchHeadlessSpeed)->Unit(benchmark::kMillisecond);

// A level of five rounds drawn from a catalogue of 2,000 targets in three categories and three difficulties.
void BM_MatchLevelGeneration(benchmark::State& state) {
    // The catalogue is made up here instead of loaded, so the result does not move when the game's
    // data changes.
    CoreDef def;
    def.minTargetAngleDist = 8.0f;
    for (const char* id : {"capitals", "countries", "landmarks"}) {
        CategoryDef cat;
        cat.id = id;
        def.categories.push_back(cat);
    }
    // A fixed seed puts the targets in the same places on every run.
    Random placement(17);
    for (int i = 0; i < static_cast<int>(state.range(0)); ++i) {
        auto t = std::make_shared<GeoTargetDef>();
        t->name = "t" + std::to_string(i);
        // The two remainders step through all nine pairs of category and difficulty: target 5 is a
        // landmark of difficulty 1. With 2,000 targets a pair gets 222 or 223 of them.
        t->category = def.categories[static_cast<size_t>(i % 3)].id;
        t->difficulty = (i / 3) % 3;
        t->coordinates = {placement.Range(-70.0f, 70.0f), placement.Range(-180.0f, 180.0f)};
        def.targetsList.push_back(t);
    }
    LevelDef level;
    level.roundCount = 5;
    level.randomCategoryPool = {{"capitals", 1}, {"countries", 1}, {"landmarks", 1}};
    level.randomDiffPool = {{0, 2}, {1, 1}, {2, 1}};
    def.levels = {level};

    std::uint32_t seed = 1;
    for (auto _ : state) {
        // A new seed each pass averages over different draws, while starting from 1 keeps the
        // series the same between runs. The seen set is new as well, so one level does not narrow
        // the choice for the next.
        Random random(seed++);
        TargetSet seen;
        TargetList sections;
        const CategoryDef* category = nullptr;
        LevelGenerator::GenerateLevel(def, 0, random, "capitals", nullptr, {}, {}, seen, sections, category,
                                      NoABFeatures());
        benchmark::DoNotOptimize(sections.data());
    }
}
BENCHMARK(BM_MatchLevelGeneration)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gr
