#pragma once

// Shared by the controller and scenario tests: the game's own definitions (data/core.json, loaded once and
// copied for each test to tune), the real match scene with its templates, and helpers that put contestants
// at chosen distances from the round's target and run frames until something happens.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "actors/ai/AI.h"
#include "actors/contestants/Opponent.h"
#include "actors/globe/Earth.h"
#include "actors/globe/GeoMath.h"
#include "actors/globe/GeoTargetMarker.h"
#include "actors/globe/TouchInput.h"
#include "core/DefinitionsLoader.h"
#include "match/CoreController.h"
#include "match/MatchScene.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "toolkit/audio/VibrationTypes.h"

namespace gr::testing {

constexpr float kFrame = 1.0f / 60.0f;

inline std::shared_ptr<CoreDef> GameDefinitions() {
    static const std::shared_ptr<const CoreDef> loaded = [] {
        CoreDefResult result = DefinitionsLoader::LoadCoreDef(DefinitionsEnvironment::ForDataDir("data"));
        EXPECT_TRUE(result.ok()) << result.error();
        return result.ok() ? result.value() : std::make_shared<const CoreDef>();
    }();
    return std::make_shared<CoreDef>(*loaded);
}

// A target of its own, away from the poles and the date line so that offsets stay simple.
inline GeoTargetDefPtr MakeTarget(const std::string& name, glm::vec2 coord,
                                  const std::string& category = "capitals") {
    auto t = std::make_shared<GeoTargetDef>();
    t->name = name;
    t->category = category;
    t->coordinates = coord;
    return t;
}

// Every level of the current list plays these targets, in this order.
inline void PlayTargets(CoreDef& def, std::vector<GeoTargetDefPtr> targets) {
    LevelDef level;
    level.levelCount = 1;
    level.roundCount = static_cast<int>(targets.size());
    level.randomCategoryPool = {{"capitals", 1}};
    level.randomDiffPool = {{0, 1}};
    level.forcedTargets = std::move(targets);
    def.levels = {level};
}

inline std::vector<GeoTargetDefPtr> EquatorTargets(int count) {
    std::vector<GeoTargetDefPtr> targets;
    for (int i = 0; i < count; ++i)
        targets.push_back(
            MakeTarget("t" + std::to_string(i), {0.0f, -40.0f + 25.0f * static_cast<float>(i)}));
    return targets;
}

class VibrationCounter : public IVibration {
public:
    VibrationCounter() { Vibration::Install(this); }
    ~VibrationCounter() override { Vibration::Install(nullptr); }
    void Vibrate(VibrationType type) override { types.push_back(type); }
    std::vector<VibrationType> types;
};

class FeatureSet : public IABFeatureSource {
public:
    explicit FeatureSet(std::set<std::string, std::less<>> active) : active(std::move(active)) {
        SetCurrentABFeatures(this);
    }
    ~FeatureSet() override { SetCurrentABFeatures(nullptr); }
    bool IsFeatureActive(std::string_view id) const override { return active.count(id) != 0; }
    std::set<std::string, std::less<>> active;
};

class MatchFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Random::SetClockSeedOverride(5);
        Random::SeedShared(5);
        def = GameDefinitions();
    }
    void TearDown() override { Random::SetClockSeedOverride(std::nullopt); }

    // The match scene over the current definitions; a new call starts a new scene.
    void Build() {
        match = MatchScene{};
        scene = std::make_unique<Scene>();
        feed = std::make_shared<TouchFeed>();
        match = BuildMatchScene(*scene, def, feed);
        c = match.controller;
    }

    void Frame() { scene->Tick(kFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Frames until pred holds (checked after each frame); false if it did not within maxSeconds.
    bool RunUntil(const std::function<bool()>& pred, float maxSeconds = 120.0f) {
        const int frames = static_cast<int>(maxSeconds * 60.0f);
        for (int i = 0; i < frames; ++i) {
            Frame();
            if (pred()) return true;
        }
        return false;
    }
    bool RunUntilState(const GameStateType& state, float maxSeconds = 120.0f) {
        return RunUntil([&] { return c->IsState(state); }, maxSeconds);
    }

    // Warm-up, pre-start, and the frames until the round is being played.
    void StartMatch(std::int64_t level = 0) {
        c->Warmup(level);
        c->PreStart();
        ASSERT_TRUE(RunUntilState(c->GS_STARTED, 10.0f));
    }

    Opponent* Ai(size_t i) const { return c->Ais.at(i)->Opponent(); }
    // Rivals' names are drawn; tests call them A1, A2, ... in creation order.
    void NameAis() {
        for (size_t i = 0; i < c->Ais.size(); ++i) Ai(i)->Name = "A" + std::to_string(i + 1);
    }

    // Puts a contestant `km` north of the round's target (south when that would cross the pole), on the
    // globe, and stops its brain so that it stays there.
    void PlaceAt(Opponent& op, float km) {
        const glm::vec2 t = c->CurrentTarget->Def()->coordinates;
        const float degrees = km / GeoMath::EarthCirc * 360.0f;
        PlaceAtCoord(op, {t.x + degrees <= 89.0f ? t.x + degrees : t.x - degrees, t.y});
    }
    void PlaceAtCoord(Opponent& op, glm::vec2 coord) {
        for (const Ref<AI>& ai : c->Ais)
            if (ai && ai->Opponent() == &op) ai->Stop();
        op.marker->PinToEarth(c->CurrentEarth.Get());
        op.marker->Setup(coord);
    }
    // Everyone validates where it stands; the round ends at once.
    void EndRoundWithDistances(const std::vector<float>& kmInOpponentsOrder) {
        std::vector<Opponent*> ops;
        for (const Ref<Opponent>& op : c->Opponents) ops.push_back(op.Get());
        ASSERT_EQ(ops.size(), kmInOpponentsOrder.size());
        for (size_t i = 0; i < ops.size(); ++i) PlaceAt(*ops[i], kmInOpponentsOrder[i]);
        c->DebugEndRound();
    }

    std::shared_ptr<CoreDef> def;
    std::unique_ptr<Scene> scene;
    std::shared_ptr<TouchFeed> feed;
    MatchScene match;
    CoreController* c = nullptr;
};

// Records the inner steps of round resolutions as "confirm Name", "eliminate Name", "flag Name", ...
class StepRecorder {
public:
    explicit StepRecorder(CoreController& c) {
        subs.push_back(
            c.onOpponentConfirmed.Subscribe([this](Opponent& op) { steps.push_back("confirm " + op.Name); }));
        subs.push_back(c.onOpponentEliminating.Subscribe([this](Opponent& op, bool pending) {
            steps.push_back((pending ? "pending " : "eliminate ") + op.Name);
        }));
        subs.push_back(
            c.onFlagPlanted.Subscribe([this](Opponent& op) { steps.push_back("flag " + op.Name); }));
        subs.push_back(c.onOpponentEliminated.Subscribe([this](const std::vector<Opponent*>& list) {
            std::string line = "eliminated";
            for (const Opponent* op : list) line += " " + op->Name;
            steps.push_back(line);
        }));
        subs.push_back(c.onFinalBattleStart.Subscribe([this] { steps.push_back("battle"); }));
        subs.push_back(c.onGameWon.Subscribe([this] { steps.push_back("won"); }));
        subs.push_back(c.onGameOver.Subscribe([this] { steps.push_back("game over"); }));
        subs.push_back(c.onRevive.Subscribe([this] { steps.push_back("revive"); }));
    }
    std::vector<std::string> steps;

private:
    std::vector<Subscription> subs;
};

}  // namespace gr::testing
