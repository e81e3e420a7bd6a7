#pragma once

// The localization keys of the game's texts. Two kinds:
// - keys the code builds or names (screens, HUD, ordinals): the table below, the one place they are
//   written. Screens use the constants (TextKeys::roundTextFormat); the locales' data check walks the
//   same table, so a key added here and missing from a locale fails the build's tests.
// - keys the definitions name (category names and questions, target names and answers, distance
//   messages): DataTextKeys(def). Skin names are "skin_" + the lower-cased skin name (PlayerSkinLocKey).
//
// Each code key says how many arguments its formatted lookup passes (0: a plain lookup), so the check can
// also refuse a translation whose placeholders do not fit ("{2}" where two arguments come).

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gr {

struct CoreDef;

// X(constant, key, formatArguments)
#define GR_CODE_TEXT_KEYS(X)                                                                          \
    /* Ordinals: 1st, 2nd, 3rd, then by the last digits ({0}: the number). */                         \
    X(rank_1, "rank_1", 0)                                                                            \
    X(rank_2, "rank_2", 0)                                                                            \
    X(rank_3, "rank_3", 0)                                                                            \
    X(rank_mod_100__11_12_13, "rank_mod_100__11_12_13", 1)                                            \
    X(rank_end_with_1, "rank_end_with_1", 1)                                                          \
    X(rank_end_with_2, "rank_end_with_2", 1)                                                          \
    X(rank_end_with_3, "rank_end_with_3", 1)                                                          \
    X(rank_x, "rank_x", 1)                                                                            \
    /* In-match HUD. Round: {0} this round (from 1), {1} the rounds of the level. Elimination: {0} */ \
    /* the contestant's colour as RRGGBB, {1} the eliminated contestant's name. */                    \
    X(roundTextFormat, "HUD_ROUND", 2)                                                                \
    X(eliminationMsgPlayer, "HUD_ELIMINATED_PLAYER", 1)                                               \
    X(eliminationMsgOpponent, "HUD_ELIMINATED_OPPONENT", 2)                                           \
    /* The level counters of the HUD and end screens: {0} the level. */                               \
    X(levelShort, "HUD_LEVEL_SHORT", 1)                                                               \
    X(powerUpradarText, "HUD_POWER_UP_RADAR", 0)                                                      \
    X(powerUpfireText, "HUD_POWER_UP_FIRE", 0)                                                        \
    X(hudTurnGlobe, "HUD_TURN_GLOBE", 0)                                                              \
    X(hudWaitingForOthers, "HUD_WAITING_FOR_OTHERS", 0)                                               \
    X(hudFinalBattle, "HUD_FINAL_BATTLE", 0)                                                          \
    X(hudTapFast, "HUD_TAP_FAST", 0)                                                                  \
    X(hudPowerUpVideo, "HUD_POWER_UP_VIDEO", 0)                                                       \
    X(buttonValidate, "BTN_VALIDATE", 0)                                                              \
    X(buttonNextRound, "BTN_NEXT_ROUND", 0)                                                           \
    /* End of the match. Multiplier: {0} the multiplier. */                                           \
    X(victoryTitle, "END_VICTORY", 0)                                                                 \
    X(gameOverTitle, "END_GAME_OVER", 0)                                                              \
    X(reviveOffer, "END_REVIVE_OFFER", 0)                                                             \
    X(multiplierCollect, "END_COLLECT_MULTIPLIED", 1)                                                 \
    X(buttonContinue, "BTN_CONTINUE", 0)                                                              \
    X(buttonNoThanks, "BTN_NO_THANKS", 0)                                                             \
    X(buttonRevive, "BTN_REVIVE", 0)                                                                  \
    X(buttonRetry, "BTN_RETRY", 0)                                                                    \
    X(levelRewardProgress, "REWARD_NEXT_CATEGORY", 0)                                                 \
    X(levelRewardUnlocked, "REWARD_CATEGORY_UNLOCKED", 0)                                             \
    X(quitConfirm, "POPUP_QUIT_MATCH", 0)                                                             \
    X(buttonYes, "BTN_YES", 0)                                                                        \
    X(buttonNo, "BTN_NO", 0)                                                                          \
    /* Main menu and progression. Level: {0} the level (from 1); best: {0} the best score. */         \
    X(menuLevel, "MENU_LEVEL", 1)                                                                     \
    X(menuBestScore, "MENU_BEST_SCORE", 1)                                                            \
    X(menuNextCategory, "MENU_NEXT_CATEGORY", 0)                                                      \
    X(menuNewLook, "MENU_NEW_LOOK", 0)                                                                \
    X(menuProps, "MENU_PROPS", 0)                                                                     \
    X(buttonPlay, "BTN_PLAY", 0)                                                                      \
    X(buttonShop, "BTN_SHOP", 0)                                                                      \
    X(buttonSettings, "BTN_SETTINGS", 0)                                                              \
    X(buttonChangeCategory, "BTN_CHANGE_CATEGORY", 0)                                                 \
    X(buttonBuy, "BTN_BUY", 0)                                                                        \
    X(categorySelectionTitle, "CATEGORY_SELECTION_TITLE", 0)                                          \
    X(buttonRandom, "BTN_RANDOM", 0)                                                                  \
    X(buttonClose, "BTN_CLOSE", 0)                                                                    \
    X(buttonBack, "BTN_BACK", 0)                                                                      \
    /* The day's match and challenge codes. Title: {0} the day (YYYY-MM-DD); mean: {0} a distance; */ \
    /* share: {0} the day, {1} the place; code: {0} the match's code. */                              \
    X(buttonDaily, "MENU_DAILY", 0)                                                                   \
    X(buttonPlayCode, "MENU_PLAY_CODE", 0)                                                            \
    X(dailyTitle, "DAILY_TITLE", 1)                                                                   \
    X(dailyWaiting, "DAILY_WAITING", 0)                                                               \
    X(dailyPracticeOnly, "DAILY_PRACTICE_ONLY", 0)                                                    \
    X(dailyGuidePractice, "DAILY_GUIDE_PRACTICE", 0)                                                  \
    X(dailyAssistedToday, "DAILY_ASSISTED_TODAY", 0)                                                  \
    X(dailyStatPlayed, "DAILY_STAT_PLAYED", 0)                                                        \
    X(dailyStatWinRate, "DAILY_STAT_WIN_RATE", 0)                                                     \
    X(dailyStatStreak, "DAILY_STAT_STREAK", 0)                                                        \
    X(dailyStatBestStreak, "DAILY_STAT_BEST_STREAK", 0)                                               \
    X(dailyMeanDistance, "DAILY_MEAN_DISTANCE", 1)                                                    \
    X(dailyNoGuess, "DAILY_NO_GUESS", 0)                                                              \
    X(dailyRanks, "DAILY_RANKS", 0)                                                                   \
    X(buttonDailyPlay, "BTN_DAILY_PLAY", 0)                                                           \
    X(buttonDailyPractice, "BTN_DAILY_PRACTICE", 0)                                                   \
    X(buttonShare, "BTN_SHARE", 0)                                                                    \
    X(dailyShared, "DAILY_SHARED", 0)                                                                 \
    X(dailyShareFailed, "DAILY_SHARE_FAILED", 0)                                                      \
    X(dailyShareText, "DAILY_SHARE", 2)                                                               \
    X(codeTitle, "CODE_TITLE", 0)                                                                     \
    X(codeHint, "CODE_HINT", 0)                                                                       \
    X(codeForeign, "CODE_FOREIGN", 0)                                                                 \
    X(codeMistyped, "CODE_MISTYPED", 0)                                                               \
    X(codeStale, "CODE_STALE", 0)                                                                     \
    X(matchCode, "MATCH_CODE", 1)                                                                     \
    X(matchNoCode, "MATCH_NO_CODE", 0)                                                                \
    /* The review of a match. Eliminated: {0} the names of who went out that round. */                \
    X(buttonReview, "BTN_REVIEW", 0)                                                                  \
    X(reviewTitle, "REVIEW_TITLE", 0)                                                                 \
    X(reviewHint, "REVIEW_HINT", 0)                                                                   \
    X(reviewEliminated, "REVIEW_ELIMINATED", 1)                                                       \
    X(reviewFinalBattle, "REVIEW_FINAL_BATTLE", 0)                                                    \
    /* Distances: decimal mark, thousands separator, units ({0} the number). */                       \
    X(numberDecimal, "NUMBER_DECIMAL", 0)                                                             \
    X(numberGroup, "NUMBER_GROUP", 0)                                                                 \
    X(unitKilometres, "UNIT_KM", 1)                                                                   \
    X(unitMiles, "UNIT_MI", 1)                                                                        \
    /* Shop: the tab of each skin rarity. */                                                          \
    X(shopTitle, "SHOP_TITLE", 0)                                                                     \
    X(shopTabCommon, "SHOP_TAB_COMMON", 0)                                                            \
    X(shopTabRare, "SHOP_TAB_RARE", 0)                                                                \
    X(shopTabLegendary, "SHOP_TAB_LEGENDARY", 0)                                                      \
    X(shopTabChestRoom, "SHOP_TAB_CHEST_ROOM", 0)                                                     \
    X(shopRandomSkin, "SHOP_RANDOM_SKIN", 0)                                                          \
    X(buttonEquip, "BTN_EQUIP", 0)                                                                    \
    X(buttonFreeCoins, "BTN_FREE_COINS", 0)                                                           \
    /* Settings. Version: {0} the version's long name. */                                             \
    X(settingsTitle, "SETTINGS_TITLE", 0)                                                             \
    X(settingsSound, "SETTINGS_SOUND", 0)                                                             \
    X(settingsVibration, "SETTINGS_VIBRATION", 0)                                                     \
    X(settingsPrivacy, "SETTINGS_PRIVACY", 0)                                                         \
    X(settingsVersion, "SETTINGS_VERSION", 1)                                                         \
    X(settingsLanguage, "SETTINGS_LANGUAGE", 0)                                                       \
    X(settingsCredits, "SETTINGS_CREDITS", 0)                                                         \
    X(settingsColourBlind, "SETTINGS_COLOUR_BLIND", 0)                                                \
    /* The accessibility panel. Text size percent: {0} the percentage. */                           \
    X(settingsAccessibility, "SETTINGS_ACCESSIBILITY", 0)                                             \
    X(settingsTextSize, "SETTINGS_TEXT_SIZE", 0)                                                      \
    X(settingsTextSizePercent, "SETTINGS_TEXT_SIZE_PERCENT", 1)                                       \
    X(settingsReduceMotion, "SETTINGS_REDUCE_MOTION", 0)                                              \
    X(settingsGuideMe, "SETTINGS_GUIDE_ME", 0)                                                        \
    X(creditsText, "CREDITS_TEXT", 0)                                                                 \
    /* The house ad shown for videos. Countdown: {0} whole seconds left. */                           \
    X(adTitle, "AD_TITLE", 0)                                                                         \
    X(adCountdown, "AD_COUNTDOWN", 1)                                                                 \
    X(adSkip, "AD_SKIP", 0)                                                                           \
    X(adRewardEarned, "AD_REWARD_EARNED", 0)

namespace TextKeys {
#define GR_TEXT_KEY_CONSTANT(name, key, args) inline constexpr std::string_view name = key;
GR_CODE_TEXT_KEYS(GR_TEXT_KEY_CONSTANT)
#undef GR_TEXT_KEY_CONSTANT
}  // namespace TextKeys

struct CodeTextKey {
    std::string_view key;
    int formatArguments = 0;  // 0: looked up as it is; n: formatted with n arguments
};

// Every key of the table above, in its order.
std::span<const CodeTextKey> CodeTextKeys();

// The keys the definitions name, each once, in the order met: categories (name, question), distance
// messages, then targets (name, answer). Empty fields name no key.
std::vector<std::string> DataTextKeys(const CoreDef& def);

}  // namespace gr
