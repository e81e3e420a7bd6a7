#pragma once

// UIDailyStats: the daily challenge's popup over the main menu. The day, whether today's scored try is
// still to come, the statistics (played, win rate, current and best streak, the mean distance of the
// player's guesses), a bar chart of the final places, and three buttons: play the day's match (named
// "Practice" once today's try has started, or while Guide me is on), share the last result (the clipboard),
// close.
//
//   auto* daily = uibuild::CreateMenu<UIDailyStats>(root, "UIDailyStats", {.style = ..., .hideOnBack =
//   true}); daily->Build();   // the ChallengeController is found beside the AppController, at Show

#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/framework/UIMenu.h"

namespace gr {

class ChallengeController;
class LocalizedText;

class UIDailyStats : public UIMenu {
public:
    static constexpr int kRankRows = 6;  // the player and at most five rivals

    Ref<Text> title;
    Ref<Text> status;  // today's try to come or done; after Share, whether the result was copied
    Ref<Text> played;
    Ref<Text> winRate;
    Ref<Text> streak;
    Ref<Text> bestStreak;
    Ref<Text> meanDistance;
    Ref<Button> playButton;
    Ref<LocalizedText> playLabel;  // "Play", or "Practice" once today's try has started
    Ref<Button> shareButton;
    Ref<Button> closeButton;
    std::vector<Ref<Image>> rankBars;  // one per place, its width the share of the most frequent place
    std::vector<Ref<Text>> rankCounts;
    Ref<UIMenuBase> mainMenu;  // hidden when the day's match starts

    void Build();
    void Show() override;
    // Refills every text and bar from the statistics.
    void Refresh();
    void Play();
    void Share();

private:
    ChallengeController* Challenges() const;
    std::vector<Subscription> subscriptions;
};

}  // namespace gr
