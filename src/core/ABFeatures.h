#pragma once

// The A/B feature ids and the one question the match asks about them: "is this feature on for the player?".
// The cohort-aware answer lives in the meta layer; until it is installed, every feature answers inactive.

#include <array>
#include <string_view>

namespace gr {

struct ABFeatures {
    static constexpr std::string_view FS_ROUND_IS_NOT_GAME = "FS_Round_Is_Not_Game";
    static constexpr std::string_view FASTER_END_ROUND = "Faster_End_Round";
    static constexpr std::string_view PROPS_UNLOCK = "Props_Unlock";
    static constexpr std::string_view PROGRESSION_ALT_1 = "Progression_Alt_1";
    static constexpr std::string_view END_GAME_TAP = "End_Game_Tap";
    static constexpr std::string_view MULTIPLY_CURRENCY_GAUGE = "Multiply_Currency_Gauge";
    static constexpr std::string_view UNLOCK_CATEGORIES = "Unlock_Categories";
    static constexpr std::string_view CHANGE_CATEGORY = "Change_Category";
    static constexpr std::string_view CHANGE_CATEGORY_RV_AFTER = "Change_Category_RV_After";
    static constexpr std::string_view EJECTION_STRONGER = "Ejection_Stronger";
    static constexpr std::string_view REWARDED_VIDEO_POWER_UP = "Rewarded_Video_Power_Up";
    static constexpr std::string_view MAX_1_ROUNDS = "Max_1_Rounds";
    static constexpr std::string_view MAX_2_ROUNDS = "Max_2_Rounds";
    static constexpr std::string_view MAX_1_FS_PER_LEVEL = "Max_1_FS_Per_Level";
    static constexpr std::string_view FS_60S = "FS_60s";
    static constexpr std::string_view FS_AT_END = "Fs_At_End";

    // Every id, in table order (the authored feature table must use exactly these).
    static constexpr std::array<std::string_view, 16> All() {
        return {FS_ROUND_IS_NOT_GAME,
                FASTER_END_ROUND,
                PROPS_UNLOCK,
                PROGRESSION_ALT_1,
                END_GAME_TAP,
                MULTIPLY_CURRENCY_GAUGE,
                UNLOCK_CATEGORIES,
                CHANGE_CATEGORY,
                CHANGE_CATEGORY_RV_AFTER,
                EJECTION_STRONGER,
                REWARDED_VIDEO_POWER_UP,
                MAX_1_ROUNDS,
                MAX_2_ROUNDS,
                MAX_1_FS_PER_LEVEL,
                FS_60S,
                FS_AT_END};
    }
};

class IABFeatureSource {
public:
    virtual ~IABFeatureSource() = default;
    // Ids compare exactly (case-sensitive).
    virtual bool IsFeatureActive(std::string_view id) const = 0;
};

// Answers inactive for every feature.
class NoABFeatures final : public IABFeatureSource {
public:
    bool IsFeatureActive(std::string_view) const override { return false; }
};

// The source the match asks when it is not handed one. The meta layer installs its controller at start-up
// (and uninstalls it, with nullptr, before destroying it); with nothing installed every feature is inactive.
const IABFeatureSource& CurrentABFeatures();
void SetCurrentABFeatures(const IABFeatureSource* source);

}  // namespace gr
