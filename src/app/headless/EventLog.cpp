/*
 * Turns a match controller's events into lines of JSON on a stream. Attach keeps the controller
 * and registers the handlers; they gather fields from the event's arguments and the controller's
 * state at that moment, then pass them to Write, which puts frame, time and event name in front.
 * The warm-up handler also rebuilds the map of contestant names that NameOf consults, so namesakes
 * are told apart only once a match has gone through its warm-up. Detach drops the handlers and
 * forgets the controller, and Attach begins with it.
 */
#include "app/headless/EventLog.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "actors/ai/AI.h"
#include "actors/contestants/Opponent.h"
#include "actors/globe/GeoTargetMarker.h"
#include "actors/pickups/Pickup.h"
#include "actors/pickups/PowerUpController.h"
#include "actors/ranking/RankingController.h"
#include "match/CoreController.h"
#include "meta/challenge/ChallengeController.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "toolkit/util/VersionUtils.h"

namespace gr {

// Only the stream's address is kept, so the stream must outlive the log. The data version is read
// once here and serves for each later challenge code.
EventLog::EventLog(std::ostream& out)
    : out(&out), dataVersion(VersionUtils::GetVersionData().GetVersionLongName()) {}

double EventLog::Number(float value) {
    // JSON has no NaN or infinity: these skip the trip through text, and dump prints them as null.
    if (!std::isfinite(value)) return static_cast<double>(value);
    // A plain cast would show the float's binary error: 0.1f widened to double prints as
    // 0.10000000149011612, while reading its short decimal text back gives the double that prints
    // as 0.1.
    return std::strtod(detail::FormatFloat(value, 9).c_str(), nullptr);
}

// The fields must be an object (or null, which adds nothing), because key() throws on an array's
// elements.
void EventLog::Write(std::string_view event, const Fields& fields) {
    Fields line = Fields::object();
    line["frame"] = Time::frameCount();
    line["t"] = Number(Time::time());
    line["event"] = event;
    // Keys stay in insertion order, after the three above. A field named like one of those
    // replaces its value without moving it.
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    *out << line.dump() << '\n';
    ++lines;
}

// A null contestant gives an empty string, and one the last warm-up did not see gives its plain
// Name.
std::string EventLog::NameOf(const Opponent* op) const {
    if (op == nullptr) return {};
    const auto found = names.find(op);
    return found != names.end() ? found->second : op->Name;
}

// Numbers namesakes in the order of Opponents: two called Bob become "Bob" and "Bob#2". The
// distances and armies objects use these names as keys, so without the suffix the second Bob would
// overwrite the first.
void EventLog::NameContestants() {
    names.clear();
    std::unordered_map<std::string, int> seen;
    for (const Ref<Opponent>& op : controller->Opponents) {
        if (!op) continue;
        const int n = ++seen[op->Name];
        names[op.Get()] = n == 1 ? op->Name : op->Name + "#" + std::to_string(n);
    }
}

EventLog::Fields EventLog::RankFields() const {
    const Opponent* player = controller->PlayerOpponent.Get();
    Fields fields = Fields::object();
    fields["rankingValue"] = player ? Number(player->Rank->RankingValue()) : 0.0;
    // The place as the ranking would sort it now (its last sort may predate the final blow).
    int rank = 0;
    // The ranking is worked out on a local vector, which leaves the controller's own list alone.
    // Places count from 1 (index 2 gives rank 3); 0 means no player, no ranking controller or no
    // entry for the player.
    if (player && controller->rankingController) {
        std::vector<RankDataPtr> entries = controller->rankingController->Ranked();
        RankingController::GetRanking(entries, player->Rank.get());
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i] == player->Rank) rank = static_cast<int>(i) + 1;
    }
    fields["rank"] = rank;
    return fields;
}

// Detaching first keeps a second Attach from writing each line twice. The handlers capture this,
// so the log must stay at the same address while attached.
void EventLog::Attach(CoreController& c) {
    Detach();
    controller = &c;

    subscriptions.push_back(c.onWarmup.Subscribe([this] {
        // Must come before the contestants are listed below, or NameOf would answer from the
        // previous match's map.
        NameContestants();
        CoreController& cc = *controller;
        Fields targets = Fields::array();
        for (const GeoTargetDefPtr& t : cc.currentLevelTargets) {
            if (!t) continue;
            targets.push_back({{"name", t->name},
                               {"lat", Number(t->coordinates.x)},
                               {"lon", Number(t->coordinates.y)},
                               {"difficulty", t->difficulty}});
        }
        Fields contestants = Fields::array();
        for (const Ref<Opponent>& op : cc.Opponents)
            if (op) contestants.push_back({{"name", NameOf(op.Get())}, {"isPlayer", op->IsPlayer}});
        Write("onWarmup", {{"level", cc.CurrentLevelIdx},
                           {"seed", cc.currentSeed},
                           {"category", cc.CurrentCategoryDef ? cc.CurrentCategoryDef->id : std::string()},
                           {"forced", cc.CurrentCategoryWasForced},
                           {"targets", targets},
                           {"contestants", contestants},
                           {"code", ChallengeController::CodeOf(cc, dataVersion)},
                           {"codeReplays", ChallengeController::CodeReplays(cc, dataVersion)}});
    }));
    subscriptions.push_back(c.onGameStarted.Subscribe([this] { Write("onGameStarted"); }));
    subscriptions.push_back(c.onRoundStart.Subscribe([this] {
        Write("onRoundStart", {{"round", controller->CurrentRoundIndex}});
    }));
    subscriptions.push_back(c.onOpponentValidated.Subscribe([this](Opponent& op, const DistanceStep* step) {
        const glm::vec2 coord = op.marker ? op.marker->GetCoord() : glm::vec2(0.0f);
        // Taken by reference because the band is a pointer difference: step must point into this
        // very array, and a copy would have another data(). A step at the third element gives 2,
        // no step gives -1.
        const auto& steps = controller->def->distancesSteps;
        const int band = step ? static_cast<int>(step - steps.data()) : -1;
        Write("validate", {{"contestant", NameOf(&op)},
                           {"lat", Number(coord.x)},
                           {"lon", Number(coord.y)},
                           {"distanceKm", Number(op.LastGuessDistance)},
                           {"band", band}});
    }));
    subscriptions.push_back(c.onOpponentUnvalidated.Subscribe([this](Opponent& op) {
        Write("unvalidate", {{"contestant", NameOf(&op)}});
    }));
    subscriptions.push_back(c.onPlayerValidatePosition.Subscribe([this] {
        const Opponent* player = controller->PlayerOpponent.Get();
        const auto& steps = controller->def->distancesSteps;
        const float km = player ? player->LastGuessDistance : 0.0f;
        // This event carries no step, so the band is looked up again from the distance; without a
        // player that distance is 0.
        const DistanceStep* step = controller->def->GetDistanceStep(km);
        Write("onPlayerValidatePosition",
              {{"distanceKm", Number(km)}, {"band", step ? static_cast<int>(step - steps.data()) : -1}});
    }));
    subscriptions.push_back(c.onRoundCompleted.Subscribe([this] {
        Fields distances = Fields::object();
        for (const Ref<Opponent>& op : controller->Opponents)
            if (op) distances[NameOf(op.Get())] = Number(op->LastGuessDistance);
        const Opponent* eliminee = controller->RoundEliminee.Get();
        // Both branches are wrapped in Fields to share one type, and no eliminee is written as
        // null rather than as the empty string NameOf would give.
        Write("onRoundCompleted", {{"round", controller->CurrentRoundIndex},
                                   {"eliminee", eliminee ? Fields(NameOf(eliminee)) : Fields(nullptr)},
                                   {"distances", distances}});
    }));
    subscriptions.push_back(c.onOpponentConfirmed.Subscribe([this](Opponent& op) {
        Write("confirm", {{"contestant", NameOf(&op)},
                          {"gained", op.CurrentPositionStep.score},
                          {"score", op.Score},
                          {"army", static_cast<int>(op.army.size())}});
    }));
    subscriptions.push_back(c.onFlagPlanted.Subscribe([this](Opponent& op) {
        Write("flag", {{"contestant", NameOf(&op)}});
    }));
    subscriptions.push_back(c.onOpponentEliminating.Subscribe([this](Opponent& op, bool pending) {
        Write("eliminate", {{"contestant", NameOf(&op)}, {"pending", pending}});
    }));
    subscriptions.push_back(c.onOpponentEliminated.Subscribe([this](const std::vector<Opponent*>& list) {
        // This local array hides the member map of the same name; NameOf still reads the member.
        Fields names = Fields::array();
        for (const Opponent* op : list) names.push_back(NameOf(op));
        Write("onOpponentEliminated", {{"contestants", names}});
    }));
    subscriptions.push_back(c.onSectionChanged.Subscribe([this] {
        Write("onSectionChanged", {{"round", controller->CurrentRoundIndex}});
    }));
    subscriptions.push_back(c.onFinalBattleStart.Subscribe([this] {
        Fields armies = Fields::object();
        for (const Ref<Opponent>& op : controller->Opponents)
            if (op) armies[NameOf(op.Get())] = static_cast<int>(op->army.size());
        Write("onFinalBattleStart", {{"armies", armies}});
    }));
    subscriptions.push_back(c.onBattleKill.Subscribe([this](int army, int remaining) {
        Write("battleKill", {{"army", army}, {"remaining", remaining}});
    }));
    subscriptions.push_back(c.onGameWon.Subscribe([this] { Write("onGameWon", RankFields()); }));
    subscriptions.push_back(c.onGameOver.Subscribe([this] { Write("onGameOver", RankFields()); }));
    subscriptions.push_back(c.onRevive.Subscribe([this] { Write("onRevive"); }));
    subscriptions.push_back(c.onPickupAdded.Subscribe([this](Pickup& pickup, glm::vec2 coord) {
        Write("pickup",
              {{"type", PickupTypeName(pickup.type)}, {"lat", Number(coord.x)}, {"lon", Number(coord.y)}});
    }));
    // The catcher comes as a pointer, and a null one is logged with an empty contestant.
    subscriptions.push_back(c.onPickupCaught.Subscribe([this](Pickup& pickup, Opponent* catcher) {
        Write("catch", {{"type", PickupTypeName(pickup.type)}, {"contestant", NameOf(catcher)}});
    }));
    // Looked up once, at Attach: a power-up controller set on the match afterwards is not heard
    // until the next Attach.
    if (PowerUpController* powers = c.powerUpController.Get()) {
        subscriptions.push_back(powers->onPowerUpStart.Subscribe([this](PickupType type) {
            Write("onPowerUpStart", {{"type", PickupTypeName(type)}});
        }));
        subscriptions.push_back(powers->onPowerUpEnd.Subscribe([this](PickupType type) {
            Write("onPowerUpEnd", {{"type", PickupTypeName(type)}});
        }));
    }
    subscriptions.push_back(
        c.currenciesController.onWinCurrencies.Subscribe([this](std::int32_t count, Transform*) {
            Write("onWinCurrencies", {{"count", count}});
        }));
}

// Subscriptions go before the pointer is cleared, since the handlers use controller without
// testing it. The names are kept, so NameOf still answers for the last match until another
// warm-up.
void EventLog::Detach() {
    subscriptions.clear();
    controller = nullptr;
}

}  // namespace gr
