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
//
// So the coins in the save file are the sum of the coins deltas of every run that wrote it.

#include <vector>

#include "platform/engine/Event.h"

namespace gr {

class AppScene;
class EventLog;

class AppEventLog {
public:
    // Both outlive this object (or Detach is called first).
    void Attach(EventLog& log, AppScene& app);
    void Detach() { subscriptions.clear(); }

private:
    std::vector<Subscription> subscriptions;
};

}  // namespace gr
