/*
 * Gives analytics events their text form: enum values become lower-case names, and ToJson writes
 * the type first, then only the fields that belong to that type. ordered_json keeps keys in
 * insertion order, so the order of the assignments is the order in the output.
 */
#include "platform/analytics/AnalyticsService.h"

#include <cmath>
#include <cstdlib>

#include "platform/engine/Log.h"

namespace gr {

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "unknown";
}

const char* AnalyticsEvent::TypeName(Type type) {
    switch (type) {
        case Type::Build:
            return "build";
        case Type::Progression:
            return "progression";
        case Type::Design:
            return "design";
    }
    return "unknown";
}

namespace {
// The float's shortest decimal form read back as a double, so 120.5f prints "120.5" and 0.1f "0.1".
nlohmann::ordered_json ShortFloat(float value) {
    if (!std::isfinite(value)) return nullptr;  // JSON has no NaN or infinity
    // Converting 0.1f straight to double would put 0.10000000149011612 in the JSON.
    return std::strtod(detail::FormatFloat(value, 9).c_str(), nullptr);
}
}  // namespace

nlohmann::ordered_json AnalyticsEvent::ToJson() const {
    nlohmann::ordered_json j;
    j["type"] = TypeName(type);
    switch (type) {
        case Type::Build:
            j["version"] = version;
            break;
        case Type::Progression:
            j["status"] = ProgressionStatusName(status);
            j["progression"] = progression;
            // Tests whether a score was given, not its value: a score of 0 is still written.
            if (score) j["score"] = *score;
            break;
        case Type::Design:
            j["name"] = name;
            if (value) j["value"] = ShortFloat(*value);
            break;
    }
    return j;
}

}  // namespace gr
