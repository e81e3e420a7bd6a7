#pragma once

// The headless event log: one JSON object per line, {"frame": n, "t": game seconds, "event": name, ...},
// for every event of the match. Keys keep their written order and numbers print in their shortest exact
// form, so the same seed gives the same file byte for byte.
//
//   std::ofstream file("events.jsonl");
//   EventLog log(file);
//   log.Attach(controller);           // subscribes to every event of the match (and its objects)
//   log.Write("custom", {{"x", 1}});  // any other line
//
// The match's lines (contestants by their Name, distances in km as measured, band = index in distancesSteps):
//   onWarmup {level, seed, category, forced, targets [{name, lat, lon, difficulty}], contestants [{name,
//   isPlayer}]}, onGameStarted, onRoundStart {round}, pickup {type, lat, lon} (one per pickup put on the
//   globe; a level's come just before its onWarmup), catch {type, contestant}, validate {contestant, lat,
//   lon, distanceKm, band}, unvalidate {contestant}, onPlayerValidatePosition {distanceKm, band},
//   onRoundCompleted {round, eliminee (null on the last round), distances {contestant: km}},
//   confirm {contestant, gained, score, army}, flag {contestant}, eliminate {contestant, pending},
//   onOpponentEliminated {contestants}, onSectionChanged {round}, onFinalBattleStart {armies {contestant:
//   size}}, battleKill {army (0 the player's), remaining}, onGameWon / onGameOver {rankingValue, rank},
//   onRevive, onPowerUpStart / onPowerUpEnd {type}, onWinCurrencies {count}.
// onWarmup ends with code, the match's challenge code (meta/challenge/ChallengeCode.h).

#include <iosfwd>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Event.h"

namespace gr {

class CoreController;
class Opponent;

class EventLog {
public:
    using Fields = nlohmann::ordered_json;

    explicit EventLog(std::ostream& out);

    void Attach(CoreController& controller);
    void Detach();

    void Write(std::string_view event, const Fields& fields = Fields::object());
    long long LineCount() const { return lines; }

    // The contestant's name as the log writes it: its Name, with "#2", "#3"... for a later contestant of
    // the same match that has the same name.
    std::string NameOf(const Opponent* op) const;
    // A float as the shortest decimal that reads back the same float (so 0.1f prints 0.1).
    static double Number(float value);

private:
    std::ostream* out;
    CoreController* controller = nullptr;
    std::string dataVersion;  // named by the challenge codes
    void NameContestants();
    Fields RankFields() const;

    std::vector<Subscription> subscriptions;
    std::unordered_map<const Opponent*, std::string> names;
    long long lines = 0;
};

}  // namespace gr
