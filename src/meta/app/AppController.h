#pragma once

// AppController: the one object that ties the meta game to the match. It moves the application between the
// menu and a match, records every match's result in the saved record, banks coins the moment they are won,
// pays costs for the shop, and owns the meta sub-controllers (created on first use, kept for the run).
//
//   auto* app = go->AddComponent<AppController>();
//   app->coreGame = core;  app->savedDataController = &saves;  app->metaDef = meta;
//   app->publisher = &sdk;                        // optional: pacing and the cohort switch need it
//   app->Setup();                                 // subscribes to the match (once)
//   ... the scene runs: Start() quits to the menu (warms up level GetPlayerLevel()) and sends the pacing
//   app->Go();                                    // the menu's play
//   ... onGameWon / onGameOver: LEVEL_IDX + 1, best score, save ...
//   app->Quit();                                  // the end screens, when they are done
//
// Quit(): onGameExited; categories missed silently unlocked; the current skin applied; the match's AI
// skins = the catalogue; the match warmed up at the player level; the bought props shown on the new globe.
//
// Coins: every change of the count raises onCurrenciesChanged and, for the event log and the figures,
// onCoinsChanged(delta, reason, total) with one of the CoinReason texts. Payments (TryPayCost) do not save:
// the caller saves once it has granted what was paid for.
//
// The match's list of unlocked categories is refreshed when the category controller raises onChanged (a
// category made current, a reset) and also when it unlocks one (onPurchased): otherwise a category unlocked
// by the level reward would not be drawn until some other category was made current or the game restarted.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ABFeatures.h"
#include "core/CoreDef.h"
#include "meta/categories/CategoryUnlockController.h"
#include "meta/categories/LevelRewardsController.h"
#include "meta/customizables/CustomizableController.h"
#include "meta/customizables/MetaDef.h"
#include "meta/customizables/PlayerSkinController.h"
#include "meta/customizables/PlayerSkinGacha.h"
#include "meta/props/UnlockablePropsController.h"
#include "meta/save/SavedDataController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"

namespace gr {

class CoreController;
class PublisherSdk;

// Why the coin count changed (the "reason" of the coins event).
struct CoinReason {
    static constexpr std::string_view Match = "match";          // won in a match (pickups, score, multiplier)
    static constexpr std::string_view FreeCoins = "freeCoins";  // the shop's rewarded video
    static constexpr std::string_view Skin = "skin";            // a skin bought in the shop
    static constexpr std::string_view Gacha = "gacha";
    static constexpr std::string_view Category = "category";
    static constexpr std::string_view Prop = "prop";
    static constexpr std::string_view Purchase = "purchase";  // TryPayCost from anywhere else
    static constexpr std::string_view DebugRich = "debugRich";
    static constexpr std::string_view DebugPoor = "debugPoor";
    static constexpr std::string_view Reset = "reset";
};

class AppController : public Component {
public:
    static constexpr int kTargetFrameRate = 60;  // what the platform loop is asked for

    // ---- Scene references (set before Setup) ------------------------------------------------------------
    Ref<CoreController> coreGame;
    SavedDataController* savedDataController = nullptr;  // outlives the controller
    std::shared_ptr<const MetaDef> metaDef;
    PublisherSdk* publisher = nullptr;           // outlives the controller; unset: no pacing, no cohort
    const IABFeatureSource* features = nullptr;  // unset: CurrentABFeatures()
    // The A/B features in use: `features`, else the current ones.
    const IABFeatureSource& Features() const;

    // ---- Events -------------------------------------------------------------------------------------------
    Event<> onGameExited;
    Event<> onCurrenciesChanged;
    Event<> onLevelChanged;
    Event<> onLevelCleared;
    Event<> onBestScoreChanged;
    Event<> onCohortChanged;
    // delta, reason (a CoinReason), total after the change.
    Event<std::int64_t, std::string_view, std::int64_t> onCoinsChanged;
    // A purchase paid and granted: what ("skin:<name>", "category:<id>", "prop:<id>") and the coins paid.
    Event<const std::string&, std::int64_t> onPurchase;
    // A category unlocked, by the level rewards or bought.
    Event<const CategoryDef&> onCategoryUnlocked;

    // ---- Debug requests, handled each frame -------------------------------------------------------------
    bool needRestart = false;
    bool showTarget = false;

    // The gacha's draws.
    Random random;

    // Once, after the references are set: the match's events, the categories' refresh, the first list.
    void Setup();

    // ---- Progress
    // -------------------------------------------------------------------------------------------
    std::int64_t GetPlayerLevel() const;
    std::int64_t GetBestScore() const;
    std::int64_t GetCurrencies() const;

    // ---- Flow ---------------------------------------------------------------------------------------------
    void Quit();
    void Go();
    void Restart();

    // ---- Match results ------------------------------------------------------------------------------------
    void OnGameStarted() { gameOverCounted = false; }
    // False while a sealed match plays (CoreController::CurrentSealedMatch): its result moves no level.
    bool PlayingOwnLevel() const;
    void OnGameEnded();
    void OnGameOver();
    // A revive takes back the level that the game over counted: the match goes on and is counted once,
    // when it ends for good (the player level is the number of matches finished).
    void OnRevive();
    void RegisterBestScore();

    // ---- Coins --------------------------------------------------------------------------------------------
    // Banks count coins at once: CURRENCY + count, save, onCurrenciesChanged.
    void WinCurrencies(std::int64_t count, std::string_view reason = CoinReason::Match);
    // Pays from the saved inventory; true (and onCurrenciesChanged) when paid. Does not save.
    bool TryPayCost(const SavedDataTUCost& cost);
    bool TryPayCost(const SavedDataTUCost& cost, std::string_view reason);

    // ---- Categories -------------------------------------------------------------------------------------
    void RefreshCategoriesListForCoreGame();

    // ---- Sub-controllers, created on first use ------------------------------------------------------------
    gr::LevelRewardsController& LevelRewardsController();
    gr::CategoryUnlockController& CategoryUnlockController();
    gr::PlayerSkinController& PlayerSkinController();
    UnlockablePropsController& PropsController();
    PlayerSkinGacha& Gacha();

    // ---- Gacha --------------------------------------------------------------------------------------------
    std::int32_t GetGachaCost(PlayerSkinRarity rarity) { return Gacha().GetGachaCost(rarity); }
    bool CanDrawGacha(PlayerSkinRarity rarity) { return Gacha().CanDrawGacha(rarity); }
    std::vector<const PlayerSkinDef*> GetGachaPool(PlayerSkinRarity rarity) {
        return Gacha().GetGachaPool(rarity);
    }
    const PlayerSkinDef* DrawGacha(PlayerSkinRarity rarity) { return Gacha().DrawGacha(rarity); }
    bool ConfirmGacha(const PlayerSkinDef& skin) { return Gacha().ConfirmGacha(skin); }

    // ---- Shop entry points that also report what was bought (onPurchase) ---------------------------------
    bool PurchaseSkin(const PlayerSkinDef& skin);
    // The prop bought, or nullptr.
    PlanetProp* UnlockNextProp();

    // ---- Data and debug -----------------------------------------------------------------------------------
    void ResetData();
    void DebugNextLevel();
    void DebugRich();
    void DebugPoor();
    // No cohort (nullopt or empty) clears the player's.
    void SetPlayerCohort(std::optional<std::string_view> cohort);

    // ---- Ads pacing ---------------------------------------------------------------------------------------
    void SetInterstitialAdsDisplayConditions();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    SavedData& Data() const;
    void SaveData();
    void SetCoins(std::int64_t total, std::string_view reason);
    void ReportCoins(std::int64_t before, std::string_view reason);
    bool PayFor(const SavedDataTUCost& cost, std::string_view reason);

    bool setupDone = false;
    bool gameOverCounted = false;  // this match's game over has advanced the player level
    std::vector<Subscription> subscriptions;

    // The last payment through a sub-controller, so that the grant that follows can report it.
    struct Payment {
        std::string_view reason;
        std::int64_t cost = 0;
    };
    std::optional<Payment> lastPayment;

    std::unique_ptr<gr::CategoryUnlockController> categoryUnlockController;
    std::unique_ptr<gr::LevelRewardsController> levelRewardsController;
    std::unique_ptr<gr::PlayerSkinController> playerSkinController;
    std::unique_ptr<UnlockablePropsController> propsController;
    std::unique_ptr<PlayerSkinGacha> gacha;
};

}  // namespace gr
