/*
 * Lays out the daily challenge popup, then fills it from the statistics each time it is shown.
 * Build creates the texts, bars and buttons and keeps references to them. Show calls Refresh,
 * which gets the day's view from the ChallengeController and writes it through those references.
 * Build has to run before Refresh, because Refresh indexes the chart's rows without checking how
 * many there are. Share writes to the same status text as Refresh, so a later Refresh replaces its
 * message.
 */
#include "ui/screens/UIDailyStats.h"

#include <algorithm>
#include <cmath>

#include "core/TextKeys.h"
#include "meta/app/AppController.h"
#include "meta/app/DistanceUnits.h"
#include "meta/app/GuideMe.h"
#include "meta/challenge/ChallengeController.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/localization/LocalizedText.h"
#include "ui/framework/UIBuild.h"
#include "ui/widgets/UIInputBlocker.h"
#include "ui/widgets/UIUtil.h"

namespace gr {
namespace {

// Reached by the most frequent place once it has a result; the other bars are scaled against it.
constexpr float kBarMaxWidth = 560.0f;
constexpr float kBarMinWidth = 16.0f;  // a place never reached still shows a stub

// A number over its label, one of the four across the card.
Text* AddFigure(Transform* parent, const std::string& name, float x, std::string_view label) {
    using namespace uibuild;
    Text* value = AddText(parent, name, Box({0.5f, 1.0f}, {x, -265}, {220, 95}), "0", 80, Palette::Sun);
    AddLocalizedText(parent, name + "Label", Box({0.5f, 1.0f}, {x, -360}, {220, 60}), label, 30);
    return value;
}

}  // namespace

void UIDailyStats::Build() {
    using namespace uibuild;
    AddImage(transform(), "Shade", Full(), Palette::Shade)->gameObject()->AddComponent<UIInputBlocker>();
    Transform* area = AddSafeArea(transform())->transform();
    Transform* card =
        AddImage(area, "Card", Box({0.5f, 0.5f}, {0, 0}, {960, 1400}), Palette::Ink)->transform();
    title = AddText(card, "Title", Box({0.5f, 1.0f}, {0, -30}, {880, 150}), "", 56);
    status = AddText(card, "Status", Box({0.5f, 1.0f}, {0, -185}, {880, 70}), "", 38, Palette::White);
    played = AddFigure(card, "Played", -330, TextKeys::dailyStatPlayed);
    winRate = AddFigure(card, "WinRate", -110, TextKeys::dailyStatWinRate);
    streak = AddFigure(card, "Streak", 110, TextKeys::dailyStatStreak);
    bestStreak = AddFigure(card, "BestStreak", 330, TextKeys::dailyStatBestStreak);
    meanDistance = AddText(card, "MeanDistance", Box({0.5f, 1.0f}, {0, -430}, {880, 60}), "", 38);
    AddLocalizedText(card, "RanksTitle", Box({0.5f, 1.0f}, {0, -495}, {880, 55}), TextKeys::dailyRanks, 40,
                     Palette::Sun);
    // Rows step down by 62 and are 50 high, which leaves a gap of 12: the first sits at -560, the
    // sixth at -870.
    for (int i = 0; i < kRankRows; ++i) {
        const float y = -560.0f - 62.0f * static_cast<float>(i);
        AddText(card, "Place" + std::to_string(i + 1), Box({0.0f, 1.0f}, {30, y}, {150, 50}),
                UIUtil::AddOrdinal(i + 1), 36, Palette::White, TextAnchor::MiddleRight);
        Image* bar =
            AddImage(card, "Bar" + std::to_string(i + 1), Box({0.0f, 1.0f}, {200, y}, {kBarMinWidth, 50}),
                     i == 0 ? Palette::Grass : Palette::Sky);
        bar->raycastTarget = false;
        // With the pivot on the left edge, the width set in Refresh grows the bar to the right
        // while its start stays in line with the others.
        bar->rectTransform()->SetPivot({0.0f, 1.0f});
        // Bars and counts are pushed in place order, so index 0 is first place in both lists;
        // Refresh relies on this.
        rankBars.push_back(bar);
        rankCounts.push_back(AddText(card, "Count" + std::to_string(i + 1),
                                     Box({1.0f, 1.0f}, {-40, y}, {110, 50}), "0", 36, Palette::White,
                                     TextAnchor::MiddleRight));
    }
    playButton = AddLocalizedButton(card, "Play", Box({0.5f, 0.0f}, {-225, 230}, {410, 190}),
                                    TextKeys::buttonDailyPlay, Palette::Grass, 60);
    // Kept apart from the button so that Refresh can switch its text key between play and
    // practice.
    playLabel = playButton->GetComponentInChildren<LocalizedText>(true);
    shareButton = AddLocalizedButton(card, "Share", Box({0.5f, 0.0f}, {225, 230}, {410, 190}),
                                     TextKeys::buttonShare, Palette::Sky, 60);
    closeButton = AddLocalizedButton(card, "Close", Box({0.5f, 0.0f}, {0, 20}, {480, 190}),
                                     TextKeys::buttonClose, Palette::Coral, 56);

    subscriptions.push_back(playButton->onClick.Subscribe([this] { Play(); }));
    subscriptions.push_back(shareButton->onClick.Subscribe([this] { Share(); }));
    subscriptions.push_back(closeButton->onClick.Subscribe([this] { Hide(); }));
}

// Looked up on each call, not cached. The result is null when there is no AppController or no
// ChallengeController beside it, and callers check for that.
ChallengeController* UIDailyStats::Challenges() const {
    AppController* app = appController.Get();
    return app != nullptr ? app->gameObject()->GetComponent<ChallengeController>() : nullptr;
}

void UIDailyStats::Show() {
    UIMenu::Show();
    Refresh();
}

// Without a controller or its statistics, the popup keeps whatever it showed before.
void UIDailyStats::Refresh() {
    ChallengeController* challenges = Challenges();
    if (challenges == nullptr || challenges->stats == nullptr) return;
    // The day is read once, so the title and the statistics are about the same day.
    const UtcDay today = challenges->Today();
    const DailyStatsView v = challenges->stats->View(today);
    if (Text* t = title.Get()) t->text = UIUtil::LocalizedFormat(TextKeys::dailyTitle, today.ToString());
    // With Guide me on, the day's match can only be practice (ChallengeController): said before it starts.
    const bool practice = v.playedToday || GuideMe::Enabled();
    // The order decides when several cases hold: an assisted match comes before a played one, and
    // a played one before Guide me. The third case is reached only when today has not been played,
    // so there practice means that Guide me is on.
    if (Text* t = status.Get())
        t->text = UIUtil::Localized(v.assistedToday ? TextKeys::dailyAssistedToday
                                    : v.playedToday ? TextKeys::dailyPracticeOnly
                                    : practice      ? TextKeys::dailyGuidePractice
                                                    : TextKeys::dailyWaiting);
    if (Text* t = played.Get()) t->text = std::to_string(v.played);
    if (Text* t = winRate.Get()) t->text = std::to_string(v.winPercent);
    if (Text* t = streak.Get()) t->text = std::to_string(v.currentStreak);
    if (Text* t = bestStreak.Get()) t->text = std::to_string(v.bestStreak);
    if (Text* t = meanDistance.Get())
        t->text = v.hasGuesses
                      ? UIUtil::LocalizedFormat(TextKeys::dailyMeanDistance, DistanceText(v.meanDistanceKm))
                      : UIUtil::Localized(TextKeys::dailyNoGuess);
    // Starting at 1 keeps the division below defined when no place has a result yet.
    int most = 1;
    for (int count : v.ranks) most = std::max(most, count);
    for (int i = 0; i < kRankRows; ++i) {
        // The statistics may hold fewer places than the chart has rows; the missing ones count as
        // 0.
        const int count = i < static_cast<int>(v.ranks.size()) ? v.ranks[static_cast<size_t>(i)] : 0;
        if (Image* bar = rankBars[static_cast<size_t>(i)].Get()) {
            // With a highest count of 8, a place reached twice gets 560 * 2 / 8 = 140, and a place
            // never reached computes to 0 and is raised to 16.
            const float width = std::max(kBarMinWidth, kBarMaxWidth * static_cast<float>(count) / most);
            // Only the width changes; the height given in Build is kept.
            bar->rectTransform()->SetSizeDelta({width, bar->rectTransform()->sizeDelta().y});
        }
        if (Text* t = rankCounts[static_cast<size_t>(i)].Get()) t->text = std::to_string(count);
    }
    if (LocalizedText* label = playLabel.Get())
        label->ChangeKey(std::string(practice ? TextKeys::buttonDailyPractice : TextKeys::buttonDailyPlay));
    // An empty last day means there is no result to share yet, so the button is disabled.
    if (Button* b = shareButton.Get()) b->interactable = !challenges->stats->SavedData().last.day.empty();
}

// Both controllers are checked before anything happens, so a missing one leaves the popup and the
// main menu as they were. The daily match is set up before the app is told to go.
void UIDailyStats::Play() {
    ChallengeController* challenges = Challenges();
    AppController* app = appController.Get();
    if (challenges == nullptr || app == nullptr) return;
    challenges->WarmupDaily();
    Hide();
    if (UIMenuBase* menu = mainMenu.Get()) menu->Hide();
    app->Go();
}

void UIDailyStats::Share() {
    ChallengeController* challenges = Challenges();
    if (challenges == nullptr) return;
    const bool copied = challenges->CopyShareText(LocalizationManager::Instance());
    // The status line says how it went, until the popup is shown again.
    if (Text* t = status.Get())
        t->text = UIUtil::Localized(copied ? TextKeys::dailyShared : TextKeys::dailyShareFailed);
}

}  // namespace gr
