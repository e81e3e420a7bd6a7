// The daily popup and "Play a code" on the real application: what each shows before and after the day's
// try, the share button's clipboard, the bar chart of places, the message a code that cannot be played
// gets, and the match a good code starts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "match/CoreController.h"
#include "meta/AppTestKit.h"
#include "meta/app/GuideMe.h"
#include "meta/challenge/ChallengeController.h"
#include "meta/challenge/DailyStats.h"
#include "platform/engine/Clipboard.h"
#include "platform/ui/RectTransform.h"
#include "toolkit/localization/LocalizedText.h"
#include "ui/framework/UIFramework.h"
#include "ui/screens/UIChallengeCode.h"
#include "ui/screens/UIDailyStats.h"
#include "ui/screens/UIMainMenu.h"

namespace gr {
namespace {

// Drives the main menu, the daily popup and the code popup through their buttons on a started app,
// then checks the labels, the sealed match the core holds and the day's record in the stats. SetUp
// only wires the objects; each test calls Start() itself, after any history it wants in the stats.
// Starting a match seals it in Core(), app->Quit() leads back to the menu, and showing the popup
// again reveals what the stats kept. The day and the data version are fixed here, so the expected
// matches and codes can be worked out in the tests.
constexpr const char* kDay = "2026-12-25";

class DailyScreensTest : public apptest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        if (HasFatalFailure()) return;
        Canvas::SetScreenSize({1080.0f, 1920.0f});
        Canvas* canvas = uibuild::CreateCanvas(*scene, "UI", 10);
        menu = uibuild::CreateMenu<UIMainMenu>(canvas->transform(), "UIMainMenu", {.animated = false});
        menu->Build();
        daily = uibuild::CreateMenu<UIDailyStats>(canvas->transform(), "UIDailyStats", {.animated = false});
        daily->Build();
        code =
            uibuild::CreateMenu<UIChallengeCode>(canvas->transform(), "UIChallengeCode", {.animated = false});
        code->Build();
        // The links go both ways: the menu's buttons open the popups, and the popups know the menu
        // they were opened from.
        menu->daily = daily;
        menu->playCode = code;
        daily->mainMenu = menu;
        code->mainMenu = menu;
        stats = std::make_unique<DailyStatsController>();
        challenges = app->gameObject()->AddComponent<ChallengeController>();
        challenges->coreGame = match.controller;
        challenges->app = app;
        // Only a raw pointer is handed over. The fixture owns the stats as a member, so they are
        // still alive while TearDown runs.
        challenges->stats = stats.get();
        // The tests encode their playable codes with this same version; a code whose version tag
        // differs is refused as stale.
        challenges->dataVersion = "0.1.1";
        challenges->day = UtcDay::Parse(kDay);
        Clipboard::Install(&clipboard);
    }
    // The installed clipboard is a member of this fixture, so it has to be uninstalled before the
    // fixture is destroyed.
    void TearDown() override {
        Clipboard::Install(nullptr);
        AppFixture::TearDown();
    }
    // The app starts first, then the challenge controller is set up, and the menus that receive
    // the app come last. It is kept apart from SetUp so that a test can fill the stats beforehand.
    void Start() {
        StartApp();
        challenges->Setup();
        menu->Setup(app);
        daily->Setup(app);
        code->Setup(app);
    }
    // Reads the localization key and not the shown text, so the check does not depend on a locale.
    // A button without a label gives an empty string, which fails the comparison instead of
    // dereferencing null.
    static std::string KeyOf(const Button& button) {
        const LocalizedText* label = button.GetComponentInChildren<LocalizedText>(true);
        return label ? label->key : std::string();
    }

    UIMainMenu* menu = nullptr;
    UIDailyStats* daily = nullptr;
    UIChallengeCode* code = nullptr;
    std::unique_ptr<DailyStatsController> stats;
    ChallengeController* challenges = nullptr;
    RecordingClipboard clipboard;
};

TEST_F(DailyScreensTest, TheDailyButtonPlaysTheDaysMatchOnceScoredThenAsPractice) {
    Start();
    menu->Show();
    menu->dailyButton->onClick.Invoke();
    ASSERT_TRUE(daily->gameObject()->activeSelf());
    EXPECT_EQ(daily->status->text, "DAILY_WAITING");  // no locale loaded here: the key shows
    EXPECT_EQ(KeyOf(*daily->playButton), "BTN_DAILY_PLAY");
    EXPECT_FALSE(daily->shareButton->interactable) << "nothing to share before a result";

    daily->playButton->onClick.Invoke();
    ASSERT_TRUE(Core().CurrentSealedMatch().has_value());
    // The daily match follows from the day and the data version alone, so computing it again here
    // must give an equal one.
    EXPECT_EQ(*Core().CurrentSealedMatch(), ChallengeController::DailyMatch(*UtcDay::Parse(kDay), "0.1.1"));
    EXPECT_TRUE(challenges->CurrentIsScoredDaily());
    EXPECT_FALSE(daily->gameObject()->activeSelf());
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    EXPECT_TRUE(stats->Attempted(*UtcDay::Parse(kDay))) << "the try counts from its start";

    // Back at the menu, the same day: the popup says the rest is practice, and so does its button.
    app->Quit();
    EXPECT_FALSE(Core().CurrentSealedMatch().has_value()) << "the menu is back on the player's own level";
    daily->Show();
    EXPECT_EQ(daily->status->text, "DAILY_PRACTICE_ONLY");
    EXPECT_EQ(KeyOf(*daily->playButton), "BTN_DAILY_PRACTICE");
    // The match was quit without a final place, yet it counts as played, because the try is
    // recorded when it starts.
    EXPECT_EQ(daily->played->text, "1");
    daily->playButton->onClick.Invoke();
    EXPECT_TRUE(challenges->CurrentIsPractice());
}

// Guide me on: the popup says the day's match will be practice, and it is; the day's try stays open for
// later. Switched on during the try, the popup says the day went to Guide me.
TEST_F(DailyScreensTest, WithGuideMeTheDaysMatchIsPracticeAndSaysSo) {
    const UtcDay day = *UtcDay::Parse(kDay);
    // Ticks until the round has started, for at most 600 frames of 1/60 s, which is 10 s of game
    // time. Returning the state makes a round that never starts fail the caller's assertion
    // instead of looping forever.
    auto roundUnderWay = [this] {
        for (int frame = 0; frame < 600 && !Core().IsState(Core().GS_STARTED); ++frame)
            scene->Tick(1.0f / 60.0f);
        return Core().IsState(Core().GS_STARTED);
    };
    Start();
    menu->Show();
    GuideMe::SetEnabled(true);
    menu->dailyButton->onClick.Invoke();
    EXPECT_EQ(daily->status->text, "DAILY_GUIDE_PRACTICE");
    EXPECT_EQ(KeyOf(*daily->playButton), "BTN_DAILY_PRACTICE");
    daily->playButton->onClick.Invoke();
    ASSERT_TRUE(roundUnderWay());
    EXPECT_TRUE(challenges->CurrentIsPractice());
    EXPECT_TRUE(challenges->CurrentIsAssisted());
    // The guided match goes into the assisted count but does not use up the day's try, so the
    // popup offers the scored match again further down.
    EXPECT_FALSE(stats->Attempted(day));
    EXPECT_EQ(stats->SavedData().assisted, 1);

    app->Quit();
    GuideMe::SetEnabled(false);
    daily->Show();
    EXPECT_EQ(daily->status->text, "DAILY_WAITING");
    EXPECT_EQ(KeyOf(*daily->playButton), "BTN_DAILY_PLAY");
    daily->playButton->onClick.Invoke();
    ASSERT_TRUE(roundUnderWay());
    EXPECT_TRUE(challenges->CurrentIsScoredDaily());
    EXPECT_TRUE(stats->Attempted(day));

    GuideMe::SetEnabled(true);  // mid-try
    // The switch is flipped during a scored round, and one frame runs before the checks. From then
    // on the same match is both assisted and practice, although it began as the scored daily.
    scene->Tick(1.0f / 60.0f);
    EXPECT_TRUE(challenges->CurrentIsAssisted());
    EXPECT_TRUE(challenges->CurrentIsPractice());
    app->Quit();
    GuideMe::SetEnabled(false);
    daily->Show();
    EXPECT_EQ(daily->status->text, "DAILY_ASSISTED_TODAY");
    EXPECT_EQ(KeyOf(*daily->playButton), "BTN_DAILY_PRACTICE");
    // The first test reads 1 after quitting a plain try; a try that turned into an assisted one is
    // not counted as played.
    EXPECT_EQ(daily->played->text, "0");
}

TEST_F(DailyScreensTest, TheBarsShowTheFinalPlacesAndShareCopiesTheResult) {
    const UtcDay day = *UtcDay::Parse(kDay);
    // Place 1 comes three times, place 4 twice, place 2 once and place 3 not at all. Three wins in
    // six days give the win rate of 50.
    const int ranks[] = {1, 1, 4, 1, 2, 4};
    for (int i = 0; i < 6; ++i) {
        // Runs over the six days before kDay, from number - 6 to number - 1, so the day itself
        // stays without an attempt.
        const UtcDay d{day.number - 6 + i};
        const int rank = ranks[i];
        stats->BeginAttempt(d);
        stats->FinishAttempt(d, rank == 1, rank, {200.0f}, {2});
    }
    Start();
    daily->Show();
    // Places count from 1 and the bars from 0. A bar is scaled by the highest count: place 4 has 2
    // of 3, so 560 * 2 / 3, about 373.
    auto width = [this](int place) { return daily->rankBars[place - 1]->rectTransform()->sizeDelta().x; };
    EXPECT_FLOAT_EQ(width(1), 560.0f) << "the most frequent place fills the bar";
    EXPECT_FLOAT_EQ(width(4), 560.0f * 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(width(2), 560.0f / 3.0f);
    EXPECT_FLOAT_EQ(width(3), 16.0f) << "a place never reached keeps a stub";
    EXPECT_EQ(daily->rankCounts[0]->text, "3");
    EXPECT_EQ(daily->rankCounts[2]->text, "0");
    EXPECT_EQ(daily->winRate->text, "50");
    // With no locale loaded the key stands in for the sentence, so the distance itself is not
    // checked here.
    EXPECT_EQ(daily->meanDistance->text, "DAILY_MEAN_DISTANCE");

    // The day has no attempt yet, but the earlier results are enough to open sharing.
    ASSERT_TRUE(daily->shareButton->interactable);
    daily->shareButton->onClick.Invoke();
    ASSERT_EQ(clipboard.texts.size(), 1u);
    EXPECT_EQ(clipboard.texts[0], challenges->ShareText(nullptr));
    EXPECT_EQ(clipboard.texts[0].find("capital"), std::string::npos);
    EXPECT_EQ(daily->status->text, "DAILY_SHARED");
    // This is what the recording clipboard answers to a copy; with false, the same press has to
    // report the failure.
    clipboard.answer = false;
    daily->shareButton->onClick.Invoke();
    EXPECT_EQ(daily->status->text, "DAILY_SHARE_FAILED");
}

TEST_F(DailyScreensTest, ACodeThatCannotBePlayedSaysWhyAndAGoodOneStartsItsMatch) {
    Start();
    menu->Show();
    menu->playCodeButton->onClick.Invoke();
    ASSERT_TRUE(code->gameObject()->activeSelf());
    // The three numbers are the seed, the level and the category index, as the checks at the end
    // of this test read them back.
    const std::string good = ChallengeCode::Encode({987654, 3, 2}, "0.1.1");
    // A code carries only a tag made from the version, and two versions may share a tag. The loop
    // appends "x" until the tags differ; otherwise the code would not be stale.
    std::string otherVersion = "0.1.2";
    while (ChallengeCode::VersionTag(otherVersion) == ChallengeCode::VersionTag("0.1.1")) otherVersion += "x";
    const std::string stale = ChallengeCode::Encode({987654, 3, 2}, otherVersion);
    const std::int64_t levelBefore = Core().CurrentLevelIdx;
    // Text that is no code at all is foreign. The third row keeps nine characters and swaps the
    // tenth for A, or for B if it was A already, so it always differs from the good code and
    // counts as mistyped.
    const struct {
        std::string typed;
        const char* message;
    } bad[] = {
        {"", "CODE_FOREIGN"},
        {"GLOBERUSH!", "CODE_FOREIGN"},
        {good.substr(0, 9) + (good[9] == 'A' ? "B" : "A"), "CODE_MISTYPED"},
        {stale, "CODE_STALE"},
    };
    // A refused code must leave the popup open and the game's level untouched, which also lets the
    // rows follow one another on the same popup.
    for (const auto& b : bad) {
        code->input->SetText(b.typed);
        code->playButton->onClick.Invoke();
        EXPECT_EQ(code->message->text, b.message) << b.typed;
        EXPECT_TRUE(code->gameObject()->activeSelf()) << b.typed;
        EXPECT_FALSE(Core().CurrentSealedMatch().has_value()) << "no other match for " << b.typed;
        EXPECT_EQ(Core().CurrentLevelIdx, levelBefore);
    }

    // A dash after the fifth character is ignored when the code is read, so the grouped form
    // starts the same match.
    code->input->SetText(good.substr(0, 5) + "-" + good.substr(5));
    code->playButton->onClick.Invoke();
    ASSERT_TRUE(Core().CurrentSealedMatch().has_value());
    EXPECT_EQ(Core().CurrentSealedMatch()->seed, 987654u);
    EXPECT_EQ(Core().CurrentSealedMatch()->level, 3);
    // Index 2 is the third category. The pointers are compared, so it has to be that very entry
    // and not one that looks like it.
    EXPECT_EQ(Core().CurrentCategoryDef, &Core().def->categories[2]);
    EXPECT_FALSE(code->gameObject()->activeSelf());
    // The end screens name the same code.
    EXPECT_EQ(UIChallengeCode::MatchCodeLine(app), good);
}

TEST_F(DailyScreensTest, ACodeHandedOverIsOfferedWithItsProblemAndPlaysOnlyOnPlay) {
    Start();
    // Offer opens the popup, fills the field and shows the problem at once, with no press on play.
    code->Offer("R8A531YS7");  // one character short
    EXPECT_TRUE(code->gameObject()->activeSelf());
    EXPECT_EQ(code->message->text, "CODE_FOREIGN");
    EXPECT_EQ(code->input->text(), "R8A531YS7");

    const std::string good = ChallengeCode::Encode({4242, 5, 1}, "0.1.1");
    // The popup is still open with the earlier message, so this also checks that a good code
    // clears it.
    code->Offer(good);
    EXPECT_EQ(code->message->text, "") << "a good code says nothing";
    EXPECT_FALSE(Core().CurrentSealedMatch().has_value()) << "offered, not started";
    code->playButton->onClick.Invoke();
    ASSERT_TRUE(Core().CurrentSealedMatch().has_value());
    EXPECT_EQ(Core().CurrentSealedMatch()->seed, 4242u);
}

}  // namespace
}  // namespace gr
