#pragma once

// The analytics service as the game sees it: the build's version, progression events (a level started,
// completed or failed, with a score) and design events (a name, with or without a value).
//
//   AnalyticsService& analytics = ...;     // chosen by the app (LocalAnalytics here)
//   analytics.SetBuildVersion("0.1");
//   analytics.ProgressionEvent(ProgressionStatus::Complete, "game", 41);
//   analytics.DesignEvent("target_Target_perfect");
//   analytics.DesignEvent("target_Target", 120.5f);

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace gr {

enum class ProgressionStatus { Start, Complete, Fail };
const char* ProgressionStatusName(ProgressionStatus status);  // "start", "complete", "fail"

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    virtual void SetBuildVersion(std::string_view version) = 0;
    virtual void ProgressionEvent(ProgressionStatus status, std::string_view progression) = 0;
    virtual void ProgressionEvent(ProgressionStatus status, std::string_view progression, int score) = 0;
    virtual void DesignEvent(std::string_view eventName) = 0;
    virtual void DesignEvent(std::string_view eventName, float value) = 0;
};

// One call of the service, as recorded and handed to listeners.
struct AnalyticsEvent {
    enum class Type { Build, Progression, Design };

    Type type = Type::Design;
    std::string version;                                  // Build
    ProgressionStatus status = ProgressionStatus::Start;  // Progression
    std::string progression;                              // Progression
    std::optional<int> score;                             // Progression, when given
    std::string name;                                     // Design
    std::optional<float> value;                           // Design, when given

    static const char* TypeName(Type type);  // "build", "progression", "design"

    // {"type": "build", "version": "0.1"}
    // {"type": "progression", "status": "complete", "progression": "game", "score": 41}
    // {"type": "design", "name": "target_Target", "value": 120.5}
    // Floats print in their shortest form ("120.5", not the double nearest to the float).
    nlohmann::ordered_json ToJson() const;

    bool operator==(const AnalyticsEvent&) const = default;
};

}  // namespace gr
