#include "app/headless/AppEventLog.h"

#include <string>

#include "app/AppScene.h"
#include "app/headless/EventLog.h"
#include "meta/app/AppController.h"
#include "meta/save/SavedDataController.h"
#include "platform/analytics/LocalAnalytics.h"
#include "platform/publisher/HousePublisher.h"

namespace gr {

void AppEventLog::Attach(EventLog& log, AppScene& scene) {
    Detach();
    EventLog* out = &log;
    AppController* app = scene.app;
    SavedDataController* saves = scene.saves.get();

    subscriptions.push_back(saves->onSaved.Subscribe([out, saves] {
        const SavedDataInventory& inventory = saves->SavedData().inventory;
        out->Write("save", {{"coins", inventory.GetCount(SavedDataTUType::CURRENCY)},
                            {"level", inventory.GetCount(SavedDataTUType::LEVEL_IDX)},
                            {"bestScore", inventory.GetCount(SavedDataTUType::BEST_SCORE_DEFAULT)}});
    }));
    subscriptions.push_back(
        app->onCoinsChanged.Subscribe([out](std::int64_t delta, std::string_view reason, std::int64_t total) {
            out->Write("coins", {{"delta", delta}, {"reason", std::string(reason)}, {"total", total}});
        }));
    subscriptions.push_back(app->onPurchase.Subscribe([out](const std::string& what, std::int64_t cost) {
        out->Write("purchase", {{"what", what}, {"cost", cost}});
    }));
    subscriptions.push_back(app->Gacha().onGachaUnlockSkin.Subscribe([out](const PlayerSkinDef& skin) {
        out->Write("gacha", {{"rarity", PlayerSkinRarityName(skin.rarity)}, {"skin", skin.name}});
    }));
    subscriptions.push_back(app->onCategoryUnlocked.Subscribe([out](const CategoryDef& category) {
        out->Write("unlock", {{"category", category.id}});
    }));

    if (HousePublisher* publisher = scene.publisher) {
        subscriptions.push_back(
            publisher->onAdRequested.Subscribe([out](HouseVideoKind kind, const std::string& placement) {
                out->Write("adRequest", {{"kind", HouseVideoKindName(kind)}, {"placement", placement}});
            }));
        subscriptions.push_back(publisher->onAdCompleted.Subscribe(
            [out](HouseVideoKind kind, const std::string& placement, AdOutcome outcome) {
                out->Write("adResult", {{"kind", HouseVideoKindName(kind)},
                                        {"placement", placement},
                                        {"result", AdOutcomeName(outcome)}});
            }));
    }
    if (LocalAnalytics* analytics = scene.analytics.get()) {
        subscriptions.push_back(analytics->onEvent.Subscribe(
            [out](const AnalyticsEvent& event) { out->Write("analytics", event.ToJson()); }));
    }
}

}  // namespace gr
