/*
 * Writes what happens in the running app to an event log as named records with fields. Attach
 * subscribes to saves, coins, purchases, unlocks, ads, menus, clicks and analytics, and each
 * callback writes straight to the log. Two panels are polled by AfterFrame instead, which compares
 * their visibility with the last known state. Attach starts with Detach, so the object follows one
 * log and scene at a time.
 */
#include "app/headless/AppEventLog.h"

#include <string>

#include "app/AppScene.h"
#include "app/headless/EventLog.h"
#include "meta/app/AppController.h"
#include "meta/save/SavedDataController.h"
#include "platform/analytics/LocalAnalytics.h"
#include "platform/publisher/HousePublisher.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/Toggle.h"
#include "ui/framework/UIMenusController.h"
#include "ui/screens/UICoreGame.h"
#include "ui/screens/UIDebug.h"
#include "ui/screens/UIRanking.h"
#include "ui/screens/UITapGame.h"

namespace gr {

// Drops the subscriptions along with the state their callbacks point at. With panelLog null,
// AfterFrame does nothing until the next Attach.
void AppEventLog::Detach() {
    subscriptions.clear();
    panels.clear();
    shownMenus.clear();
    panelLog = nullptr;
}

void AppEventLog::AfterFrame() {
    if (panelLog == nullptr) return;
    for (Panel& panel : panels) {
        // A panel whose object is gone counts as hidden, so losing a visible one writes a single
        // "shown": false. Being active in the hierarchy also covers a panel hidden through its
        // parent.
        const bool shown = panel.object && panel.object->activeInHierarchy();
        // Just the state at the time of the call counts: a panel opened and closed between two
        // calls leaves no record.
        if (shown == panel.shown) continue;
        panel.shown = shown;
        panelLog->Write("screen", {{"name", panel.name}, {"shown", shown}});
    }
}

void AppEventLog::Attach(EventLog& log, AppScene& scene) {
    Detach();
    panelLog = &log;
    // The callbacks outlive this function, so they capture the pointer by value. The log must stay
    // alive for as long as they can fire.
    EventLog* out = &log;
    AppController* app = scene.app;
    SavedDataController* saves = scene.saves.get();

    subscriptions.push_back(saves->onSaved.Subscribe([out, saves] {
        // Read when the save happens, not at attach, so the record carries the counts of that
        // moment.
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

    // The publisher is optional; without one the ad records are simply absent.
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
    // The screens. A menu hidden while already hidden (the routing hides every other one) is no news.
    std::vector<UIMenuBase*> menus;
    if (const UIMenusController* controller = scene.screens.menus)
        for (const Ref<UIMenuBase>& menu : controller->AllSubMenus)
            if (menu) menus.push_back(menu.Get());
    // The debug menu is added separately from the controller's list and then treated like the
    // others.
    if (scene.screens.debug) menus.push_back(scene.screens.debug);
    // The callbacks share this set, which holds the names of the menus now shown. It is a member
    // rather than a local because they use it after Attach returns.
    std::set<std::string>* shown = &shownMenus;
    for (UIMenuBase* menu : menus) {
        // A menu already open will not announce itself, so it is recorded here. Putting its name
        // in the set also keeps a repeated onShow for it quiet.
        if (menu->IsShown()) {
            shown->insert(menu->gameObject()->name());
            out->Write("screen", {{"name", menu->gameObject()->name()}, {"shown", true}});
        }
        subscriptions.push_back(menu->onShow.Subscribe([out, shown](const std::string& name) {
            // The insert succeeds just for a name not yet in the set. Showing a menu twice and
            // then hiding it twice gives two records, one of each kind.
            if (shown->insert(name).second) out->Write("screen", {{"name", name}, {"shown", true}});
        }));
        subscriptions.push_back(menu->onHide.Subscribe([out, shown](const std::string& name) {
            if (shown->erase(name) > 0) out->Write("screen", {{"name", name}, {"shown", false}});
        }));
    }
    if (scene.screens.ranking) panels.push_back({scene.screens.ranking->gameObject(), "UIRanking"});
    if (scene.screens.coreGame && scene.screens.coreGame->finalBattleTapGame)
        panels.push_back({scene.screens.coreGame->finalBattleTapGame->gameObject(), "UITapGame"});
    // Takes a first reading at once, so a panel that is already open is logged without waiting for
    // a frame to finish.
    AfterFrame();
    if (PointerInput* pointer = scene.screens.pointer) {
        subscriptions.push_back(pointer->onClick.Subscribe([out](GameObject& clicked) {
            // A click counts when it lands on a Button or, failing that, a Toggle, and the control
            // is interactable. Clicks on anything else are dropped.
            Selectable* control = clicked.GetComponent<Button>();
            if (control == nullptr) control = clicked.GetComponent<Toggle>();
            if (control == nullptr || !control->IsInteractable()) return;
            std::string screen;
            // The screen is named after the menu above the control, or else after its root canvas.
            // With neither, the name stays empty and the click is still written.
            if (const UIMenuBase* menu = clicked.GetComponentInParent<UIMenuBase>(true))
                screen = menu->gameObject()->name();
            else if (const Canvas* canvas = Canvas::RootOf(&clicked))
                screen = canvas->gameObject()->name();
            out->Write("click", {{"screen", screen}, {"button", clicked.name()}});
        }));
    }

    if (LocalAnalytics* analytics = scene.analytics.get()) {
        // The event's own JSON is the whole record, so its fields are not picked out here as they
        // are for the others.
        subscriptions.push_back(analytics->onEvent.Subscribe(
            [out](const AnalyticsEvent& event) { out->Write("analytics", event.ToJson()); }));
    }
}

}  // namespace gr
