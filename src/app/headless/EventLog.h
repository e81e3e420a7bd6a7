#pragma once

// The headless event log: one JSON object per line, {"frame": n, "t": game seconds, "event": name, ...},
// for every event of the match. Keys keep their written order and numbers print in their shortest exact
// form, so the same seed gives the same file byte for byte.
//
//   std::ofstream file("events.jsonl");
//   EventLog log(file);
//   log.Attach(controller);           // subscribes to every event of the match (and its objects)
//   log.Write("custom", {{"x", 1}});  // any other line

#include <iosfwd>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Event.h"

namespace gr {

class CoreController;
class Opponent;

class EventLog {
public:
    using Fields = nlohmann::ordered_json;

    explicit EventLog(std::ostream& out) : out(&out) {}

    void Attach(CoreController& controller);
    void Detach();

    void Write(std::string_view event, const Fields& fields = Fields::object());
    long long LineCount() const { return lines; }

    // The contestant's name as the log writes it.
    static std::string NameOf(const Opponent* op);

private:
    std::ostream* out;
    CoreController* controller = nullptr;
    std::vector<Subscription> subscriptions;
    long long lines = 0;
};

}  // namespace gr
