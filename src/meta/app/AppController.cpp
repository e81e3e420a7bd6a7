/*
 * Joins the match to the saved record: match events move the level and best score, coin changes go
 * to the saved inventory, and results are announced through events. Setup must succeed before Quit
 * does anything; Quit then prepares the next match from the current level, skins, categories and
 * props, and Go starts it. Sub-controllers are built lazily and call back into this object to pay,
 * so a payment is remembered in lastPayment until the matching grant reports it. Paying changes
 * the inventory without saving, while winning coins and recording results save at once.
 */
#include "meta/app/AppController.h"

#include <cmath>
#include <limits>

#include "actors/contestants/Opponent.h"
#include "actors/globe/PlanetProp.h"
#include "actors/ranking/RankData.h"
#include "match/CoreController.h"
#include "meta/abtest/ABFeaturesController.h"
#include "meta/app/AppSettings.h"
#include "meta/services/AdsPacing.h"
#include "meta/services/CohortSwitch.h"
#include "platform/engine/Log.h"
#include "platform/engine/Preferences.h"
#include "platform/publisher/PublisherSdk.h"
#include "toolkit/util/Accessibility.h"

namespace gr {

namespace {

// A ranking value as the integer the record stores: truncated toward zero, NaN as 0, kept in range.
std::int64_t TruncatedScore(float value) {
    if (std::isnan(value)) return 0;
    const double truncated = std::trunc(static_cast<double>(value));
    // The bound sits just under the 64-bit limit of about 9.223e18, because casting a double
    // outside the range is undefined. So 1e19 gives the maximum, while 130.7 gives 130 and -2.9
    // gives -2.
    if (truncated >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (truncated <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(truncated);
}

}  // namespace

void AppController::Setup() {
    if (setupDone) return;
    CoreController* core = coreGame.Get();
    // Returns before setupDone is set, so a later call can still complete once both references are
    // there. A missing meta definition is only logged, and setup goes on without it.
    if (core == nullptr || savedDataController == nullptr) {
        Log::Error(this, "AppController needs its match controller and saved-data controller");
        return;
    }
    if (!metaDef) Log::Error(this, "AppController has no meta definition");
    setupDone = true;
    subscriptions.push_back(core->onGameStarted.Subscribe([this] { OnGameStarted(); }));
    subscriptions.push_back(core->onGameOver.Subscribe([this] { OnGameOver(); }));
    subscriptions.push_back(core->onGameWon.Subscribe([this] { OnGameEnded(); }));
    subscriptions.push_back(core->onRevive.Subscribe([this] { OnRevive(); }));
    subscriptions.push_back(core->currenciesController.onWinCurrencies.Subscribe(
        [this](std::int32_t count, Transform*) { WinCurrencies(count, CoinReason::Match); }));
    // The authored props go on every new globe, before anything gathers the globe's props.
    subscriptions.push_back(core->onWarmup.Subscribe([this] {
        // The globe is looked up when the event fires, not when subscribing, since each warmup may
        // bring another one.
        CoreController* c = coreGame.Get();
        Earth* earth = c ? c->CurrentEarth.Get() : nullptr;
        if (earth != nullptr && metaDef && !metaDef->planetProps.empty() && scene() != nullptr)
            PlacePlanetProps(*scene(), *earth, metaDef->planetProps);
    }));
    // Creating the category controller subscribes the refresh.
    core->unlockedCategories = CategoryUnlockController().GetUnlockedList();
}

// ---- Progress ---------------------------------------------------------------------------------------------

SavedData& AppController::Data() const {
    return savedDataController->SavedData();
}

void AppController::SaveData() {
    savedDataController->SaveData();
}

std::int64_t AppController::GetPlayerLevel() const {
    return Data().inventory.GetCount(SavedDataTUType::LEVEL_IDX);
}

std::int64_t AppController::GetBestScore() const {
    return Data().inventory.GetCount(SavedDataTUType::BEST_SCORE_DEFAULT);
}

std::int64_t AppController::GetCurrencies() const {
    return Data().inventory.GetCount(SavedDataTUType::CURRENCY);
}

const IABFeatureSource& AppController::Features() const {
    return features ? *features : CurrentABFeatures();
}

// ---- Flow -------------------------------------------------------------------------------------------------

void AppController::Quit() {
    Setup();
    CoreController* core = coreGame.Get();
    // Setup may just have failed, so the flag is tested again: nothing below can work without the
    // match and the saved data.
    if (!setupDone || core == nullptr) return;
    onGameExited.Invoke();
    // Runs before the warmup so that categories unlocked here have already reached the match's
    // list, through onPurchased, when the next match is prepared.
    LevelRewardsController().UnlockAllPreviouslyMissed();
    if (metaDef) {
        PlayerSkinController().ApplyCurrent();
        core->allSkins = metaDef->SkinPointers();
    }
    // Skins are handed over before this call and props after it, because the props are applied to
    // the globe that is current once the warmup is done.
    core->Warmup(GetPlayerLevel());
    if (metaDef) PropsController().ApplyUnlockedProps(core->CurrentEarth.Get());
}

void AppController::Go() {
    if (CoreController* core = coreGame.Get()) core->PreStart();
}

void AppController::Restart() {
    Quit();
    if (CoreController* core = coreGame.Get()) core->PreStart();
}

// ---- Match results ----------------------------------------------------------------------------------------

// A sealed match (the day's, a challenge code's) is not the player's level: it does not move it.
bool AppController::PlayingOwnLevel() const {
    const CoreController* core = coreGame.Get();
    // Without a match controller the answer is true, so the level would count.
    return core == nullptr || !core->CurrentSealedMatch();
}

void AppController::OnGameEnded() {
    // The level moves before onLevelCleared is raised, so listeners already read the new one: a
    // win at level 4 announces with GetPlayerLevel() at 5.
    if (PlayingOwnLevel()) Data().inventory.AddReward(SavedDataTUType::LEVEL_IDX, 1);
    RegisterBestScore();
    // Needed even though RegisterBestScore saves too, since that one saves only when the record is
    // beaten.
    SaveData();
    onLevelCleared.Invoke();
}

void AppController::OnGameOver() {
    if (PlayingOwnLevel()) {
        Data().inventory.AddReward(SavedDataTUType::LEVEL_IDX, 1);
        // Set only when the level really moved, so reviving in a sealed match takes nothing back.
        gameOverCounted = true;
    }
    RegisterBestScore();
    SaveData();
}

void AppController::OnRevive() {
    // Undoes one counted game over at most. From level 7, a game over gives 8, the revive returns
    // to 7, and the final win or game over gives 8 again. Clearing the flag lets a second game
    // over in the same match count anew.
    if (!gameOverCounted) return;
    gameOverCounted = false;
    Data().inventory.AddReward(SavedDataTUType::LEVEL_IDX, -1);
    SaveData();
}

void AppController::RegisterBestScore() {
    CoreController* core = coreGame.Get();
    const Opponent* player = core ? core->PlayerOpponent.Get() : nullptr;
    if (player == nullptr || !player->Rank) return;
    const float score = player->Rank->RankingValue();
    // Written as a negated "greater than" so that a NaN score, for which every comparison is
    // false, also leaves here. An equal score is no record either.
    if (!(static_cast<double>(score) > static_cast<double>(GetBestScore()))) return;
    Data().inventory.SetCount(SavedDataTUType::BEST_SCORE_DEFAULT, TruncatedScore(score));
    SaveData();
    onBestScoreChanged.Invoke();
}

// ---- Coins ------------------------------------------------------------------------------------------------

void AppController::ReportCoins(std::int64_t before, std::string_view reason) {
    // Callers read the count before their change and pass it in, so the delta is what the
    // inventory really did: 250 before and 200 after reports -50 with total 200. No difference
    // raises no event.
    const std::int64_t after = GetCurrencies();
    if (after != before) onCoinsChanged.Invoke(after - before, reason, after);
}

void AppController::WinCurrencies(std::int64_t count, std::string_view reason) {
    const std::int64_t before = GetCurrencies();
    Data().inventory.AddReward(SavedDataTUType::CURRENCY, count);
    ReportCoins(before, reason);
    SaveData();
    onCurrenciesChanged.Invoke();
}

bool AppController::TryPayCost(const SavedDataTUCost& cost) {
    return TryPayCost(cost, CoinReason::Purchase);
}

bool AppController::TryPayCost(const SavedDataTUCost& cost, std::string_view reason) {
    const std::int64_t before = GetCurrencies();
    // A refused payment leaves before any event. On success the caller still has to save, after
    // granting what was paid for.
    if (!Data().inventory.PayCost(cost)) return false;
    ReportCoins(before, reason);
    onCurrenciesChanged.Invoke();
    return true;
}

bool AppController::PayFor(const SavedDataTUCost& cost, std::string_view reason) {
    // Cleared first, so a refused payment can't leave an earlier one behind to be reported with
    // the wrong grant.
    lastPayment.reset();
    if (!TryPayCost(cost, reason)) return false;
    lastPayment = Payment{reason, cost.count};
    return true;
}

void AppController::SetCoins(std::int64_t total, std::string_view reason) {
    const std::int64_t before = GetCurrencies();
    Data().inventory.SetCount(SavedDataTUType::CURRENCY, total);
    ReportCoins(before, reason);
    SaveData();
    onCurrenciesChanged.Invoke();
}

// ---- Categories -------------------------------------------------------------------------------------------

void AppController::RefreshCategoriesListForCoreGame() {
    CoreController* core = coreGame.Get();
    if (core == nullptr) return;
    if (Features().IsFeatureActive(ABFeatures::UNLOCK_CATEGORIES)) {
        // With the feature active the match gets the unlocked categories only; otherwise it gets
        // all of its definition's categories, and with no definition the list stays untouched.
        core->unlockedCategories = CategoryUnlockController().GetUnlockedList();
    } else if (core->def) {
        core->unlockedCategories.clear();
        // The list holds pointers into the definition's own vector, so they stay valid only as
        // long as that definition does.
        for (const CategoryDef& category : core->def->categories)
            core->unlockedCategories.push_back(&category);
    }
}

// ---- Sub-controllers --------------------------------------------------------------------------------------

gr::CategoryUnlockController& AppController::CategoryUnlockController() {
    if (!categoryUnlockController) {
        CoreController* core = coreGame.Get();
        std::shared_ptr<const CoreDef> coreDef = core ? core->def : nullptr;
        categoryUnlockController = std::make_unique<gr::CategoryUnlockController>(
            *savedDataController, coreDef,
            [this](const SavedDataTUCost& cost) { return PayFor(cost, CoinReason::Category); });
        // Subscribed once, at creation, so every later change reaches the match without the
        // callers having to refresh it.
        categoryUnlockController->onChanged += [this] { RefreshCategoriesListForCoreGame(); };
        categoryUnlockController->onPurchased += [this](const CategoryDef& category) {
            // Level rewards also unlock categories, without paying. Only an unlock preceded by a
            // category payment is reported as a purchase, and the payment is then consumed so it
            // is reported once.
            if (lastPayment && lastPayment->reason == CoinReason::Category) {
                onPurchase.Invoke("category:" + category.id, lastPayment->cost);
                lastPayment.reset();
            }
            onCategoryUnlocked.Invoke(category);
            RefreshCategoriesListForCoreGame();
        };
    }
    return *categoryUnlockController;
}

gr::LevelRewardsController& AppController::LevelRewardsController() {
    if (!levelRewardsController) {
        CoreController* core = coreGame.Get();
        // Takes the category controller by reference, creating it first if needed, and a callback
        // for the level so that the value is read when asked for, not frozen here.
        levelRewardsController = std::make_unique<gr::LevelRewardsController>(
            CategoryUnlockController(), core ? core->def : nullptr, [this] { return GetPlayerLevel(); },
            features);
    }
    return *levelRewardsController;
}

gr::PlayerSkinController& AppController::PlayerSkinController() {
    if (!playerSkinController) {
        playerSkinController = std::make_unique<gr::PlayerSkinController>(
            *savedDataController, metaDef,
            [this](const PlayerSkinDef& skin) {
                // The match is looked up on each call, and a skin applied while there is none is
                // simply not passed on.
                if (CoreController* core = coreGame.Get()) core->SetPlayerSkin(&skin);
            },
            [this](const SavedDataTUCost& cost) { return PayFor(cost, CoinReason::Skin); });
        playerSkinController->onPurchased += [this](const PlayerSkinDef& skin) {
            // The reason must be Skin, so a skin granted after a gacha payment is not announced as
            // a shop purchase.
            if (lastPayment && lastPayment->reason == CoinReason::Skin) {
                onPurchase.Invoke("skin:" + skin.name, lastPayment->cost);
                lastPayment.reset();
            }
        };
    }
    return *playerSkinController;
}

UnlockablePropsController& AppController::PropsController() {
    if (!propsController) {
        // The props definition is picked once, on first use: a metaDef set afterwards does not
        // reach this controller.
        propsController = std::make_unique<UnlockablePropsController>(
            *savedDataController, metaDef ? metaDef->props : UnlockPropMetaDef{}, coreGame.Get(),
            [this](const SavedDataTUCost& cost) { return PayFor(cost, CoinReason::Prop); }, features);
    }
    return *propsController;
}

PlayerSkinGacha& AppController::Gacha() {
    if (!gacha) {
        // Draws use this object's own random, and payments carry the Gacha reason, which no
        // purchase report here matches.
        gacha = std::make_unique<PlayerSkinGacha>(
            metaDef, PlayerSkinController(), *savedDataController, random,
            [this](const SavedDataTUCost& cost) { return PayFor(cost, CoinReason::Gacha); });
    }
    return *gacha;
}

// ---- Shop -------------------------------------------------------------------------------------------------

bool AppController::PurchaseSkin(const PlayerSkinDef& skin) {
    return PlayerSkinController().Purchase(skin);
}

PlanetProp* AppController::UnlockNextProp() {
    PlanetProp* prop = PropsController().UnlockNextProp();
    // Props are reported here from the returned pointer, not from a purchase event as skins and
    // categories are. A null result reports nothing.
    if (prop != nullptr && lastPayment && lastPayment->reason == CoinReason::Prop) {
        onPurchase.Invoke("prop:" + prop->id, lastPayment->cost);
        lastPayment.reset();
    }
    return prop;
}

// ---- Data and debug ---------------------------------------------------------------------------------------

void AppController::ResetData() {
    // Read before the record is wiped, so the reset can report the coins lost.
    const std::int64_t before = GetCurrencies();
    Preferences::DeleteAll();
    // The text size and reduced motion went with the preferences: the engine drops them at once too.
    Accessibility::Apply();
    savedDataController->ResetData();
    ReportCoins(before, CoinReason::Reset);
    // Raised by hand to rebuild the match's category list from the reset record; the refresh was
    // subscribed when the controller was created.
    CategoryUnlockController().onChanged.Invoke();
    if (AppSettings* settings = AppSettings::Instance()) settings->Init();
    onCurrenciesChanged.Invoke();
    onLevelChanged.Invoke();
    Quit();
}

void AppController::DebugNextLevel() {
    Data().inventory.AddReward(SavedDataTUType::LEVEL_IDX, 1);
    SaveData();
    onLevelChanged.Invoke();
    // Warms the match up again, as the level is passed to it only there.
    Quit();
}

void AppController::DebugRich() {
    WinCurrencies(100000, CoinReason::DebugRich);
}

void AppController::DebugPoor() {
    SetCoins(0, CoinReason::DebugPoor);
}

void AppController::SetPlayerCohort(std::optional<std::string_view> cohort) {
    if (publisher != nullptr) CohortSwitch::Apply(*publisher, cohort);
    // The cached features go before the event and the pacing, so both see the new cohort's values.
    // Quit comes last, to prepare the next match under them.
    if (ABFeaturesController* ab = ABFeaturesController::Instance()) ab->ClearCache();
    onCohortChanged.Invoke();
    SetInterstitialAdsDisplayConditions();
    Quit();
}

void AppController::SetInterstitialAdsDisplayConditions() {
    if (publisher != nullptr) AdsPacing::SetInterstitialAdsDisplayConditions(*publisher, Features());
}

// ---- Frame ------------------------------------------------------------------------------------------------

void AppController::Start() {
    Setup();
    Quit();
    SetInterstitialAdsDisplayConditions();
}

void AppController::Update() {
    // showTarget has no effect alone: it waits until a restart is requested too.
    if (!needRestart) return;
    Restart();
    if (showTarget) {
        if (CoreController* core = coreGame.Get()) {
            // Restart has only reached the pre-start, so the round is started before it can be
            // ended at once.
            core->Go();
            core->DebugEndRound();
        }
    }
    needRestart = false;
    showTarget = false;
}

void AppController::OnDestroy() {
    // The match's handlers capture this object, so they must not outlive it.
    subscriptions.clear();
}

}  // namespace gr
