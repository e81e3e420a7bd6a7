#pragma once

// What the house publisher is told by data/publisher.json: the cohort a new player gets, the A/B tests it
// reports as running, and its house videos.
//
//   {
//     "newPlayerCohort": "",                       // a player without a stored cohort gets this one
//     "runningTests": ["NoTapBattle", "Fs60s"],
//     "rewardedVideo": {"available": true, "duration": 5},
//     "interstitial": {"available": true, "duration": 3},
//     "consentApplies": true
//   }
//
// Every key may be left out (the defaults below stay); unknown keys are refused as typos, except keys
// starting with "_" (comments).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gr {

struct HouseVideoConfig {
    bool available = true;
    float duration = 3.0f;  // seconds of real time

    bool operator==(const HouseVideoConfig&) const = default;
};

struct PublisherConfig {
    std::string newPlayerCohort;
    std::vector<std::string> runningTests;
    HouseVideoConfig rewardedVideo{true, 5.0f};
    HouseVideoConfig interstitial{true, 3.0f};
    bool consentApplies = true;

    bool operator==(const PublisherConfig&) const = default;
};

struct PublisherConfigResult {
    std::optional<PublisherConfig> config;
    std::string error;  // "publisher.json: /interstitial/duration: expected a number of at least 0"
};

class PublisherConfigLoader {
public:
    static constexpr const char* kFile = "publisher.json";

    static PublisherConfigResult Parse(std::string_view json, std::string_view fileName = kFile);
    // The shipped file, or why it cannot be used.
    static PublisherConfigResult Read();
    // The shipped file; the defaults (the reason logged as an error) when it is missing or damaged.
    static PublisherConfig Load();
};

}  // namespace gr
