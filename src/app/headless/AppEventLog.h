#pragma once

// The application's lines of the headless event log (EventLog.h), next to the match's:
//
//   save       {coins, level, bestScore}      each document that reached the save folder
//   coins      {delta, reason, total}         every change of the coin count (AppController::onCoinsChanged)
//   purchase   {what, cost}                   a shop purchase paid and granted ("skin:Hiker", 300)
//   gacha      {rarity, skin}                 a gacha draw confirmed
//   unlock     {category}                     a category unlocked (level reward, silent unlock, purchase)
//   adRequest  {kind, placement}              a video asked of the publisher ("rewarded"/"interstitial")
//   adResult   {kind, placement, result}      how it ended ("watched", "shown", "closed", "unavailable"...)
//   analytics  {type, ...}                    every call of the analytics service, its fields as in
//                                             analytics.jsonl (AnalyticsEvent::ToJson)
//   screen     {name, shown}                  a screen shown (true) or hidden (false), named after its type
//                                             ("UIMainMenu"): the menus as they show and hide, the ranking
//                                             panel and the final battle's tap view (not menus) as found
//                                             after each frame
//   click      {screen, button}               a press that reached a button or a switch that takes it (a
//                                             player's or the bot's), told before the button acts: the menu
//                                             it is on (else its canvas) and the button's object name
//
// So the coins in the save file are the sum of the coins deltas of every run that wrote it.

#include <set>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace gr {

class AppScene;
class EventLog;
class GameObject;

class AppEventLog {
public:
    // Both outlive this object (or Detach is called first).
    void Attach(EventLog& log, AppScene& app);
    void Detach();
    // After each frame: the panels that show by being active rather than as menus.
    void AfterFrame();

private:
    struct Panel {
        Ref<GameObject> object;
        std::string name;
        bool shown = false;
    };
    std::vector<Subscription> subscriptions;
    EventLog* panelLog = nullptr;  // where the panels' lines go
    std::set<std::string> shownMenus;
    std::vector<Panel> panels;
};

}  // namespace gr
