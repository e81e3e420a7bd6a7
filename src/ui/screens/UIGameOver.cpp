/*
 * Builds the screen shown after a lost match and runs its revive countdown. Build creates two
 * groups at the bottom, the offer and the retry, and Show makes just one of them active, after
 * storing the start time and length of the countdown. While the offer group is active, Update
 * works out the time left from the clock and fills the gauge and number with it; at zero it swaps
 * the groups. That active flag is the countdown's only on/off state, so hiding the offer also
 * stops the clock. The buttons are wired in OnSetup, which therefore has to follow Build.
 */
#include "ui/screens/UIGameOver.h"

#include <cmath>

#include "core/CoreDef.h"
#include "core/TextKeys.h"
#include "match/CoreController.h"
#include "meta/screens/EndScreens.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "ui/framework/UIBuild.h"
#include "ui/screens/UIChallengeCode.h"
#include "ui/screens/UIReview.h"
#include "ui/widgets/UIWidgetBuild.h"

namespace gr {

using namespace uibuild;

UIGameOver* UIGameOver::Build(Transform* parent) {
    auto* screen = CreateMenu<UIGameOver>(parent, "UIGameOver", {.style = UIMenuTween::Style::Pop});
    // Everything under one group, which the review hides while it shows the globe.
    RectTransform* content = AddRect(screen->transform(), "Content", Full());
    // The review takes this group in OpenReview, so whatever has to vanish behind the globe must
    // be a child of Content.
    screen->content = content->gameObject()->AddComponent<CanvasGroup>();
    AddImage(content->transform(), "Veil", Full(), {0.12f, 0.04f, 0.10f, 0.55f})->raycastTarget = false;
    RectTransform* area = AddSafeArea(content->transform());
    Transform* a = area->transform();
    AddLocalizedText(a, "Title", Band(1.0f, -120, 170, 40), TextKeys::gameOverTitle, 120, Palette::Coral);
    Text* level = AddText(a, "Level", Box({0.5f, 1}, {0, -300}, {600, 100}), "", 64, Palette::Sun);
    screen->levelCounter = AddCounter(level, 0.1f);
    // The format is a text key here, not a literal pattern, hence the localized flag on the next
    // line.
    screen->levelCounter->strFormat = std::string(TextKeys::levelShort);
    screen->levelCounter->localized = true;
    screen->matchCode = AddText(a, "MatchCode", Box({0.5f, 1}, {0, -430}, {800, 60}), "", 38, Palette::White);
    // The rounds of the match, under the code and left of the ranking panel.
    screen->reviewButton = AddLocalizedButton(a, "Review", Box({0.5f, 1}, {-120, -560}, {360, 220}),
                                              TextKeys::buttonReview, Palette::Sky, 48);

    // The revive offer, in the lower part of the screen, under the ranking the round's end left on the
    // right. A round clock of seconds, the video button and no thanks.
    RectTransform* respawn = AddRect(a, "Respawn", Box({0.5f, 0.0f}, {0, 10}, {900, 760}));
    Transform* r = respawn->transform();
    AddLocalizedText(r, "Offer", Band(1.0f, 0, 100), TextKeys::reviveOffer, 72, Palette::White);
    Image* clock = AddImage(r, "Clock", Box({0.5f, 1}, {0, -105}, {150, 150}), Palette::Shade);
    clock->raycastTarget = false;
    Image* ring = AddImage(clock->transform(), "Ring", Full(), Palette::Sun);
    ring->raycastTarget = false;
    ring->type = ImageType::Filled;
    ring->fillMethod = FillMethod::Radial360;
    ring->fillOrigin = 2;
    screen->respawnGauge = clock->gameObject()->AddComponent<UIIncrementableGauge>();
    screen->respawnGauge->gaugeImage = ring;
    screen->respawnGauge->incSpeed = screen->respawnGauge->decSpeed = 2.0f;
    // At 116 across inside a 150 clock, the face leaves a band of 17 units of the ring visible
    // around it.
    Image* face = AddImage(clock->transform(), "Face", Box({0.5f, 0.5f}, {0, 0}, {116, 116}), Palette::Coral);
    face->raycastTarget = false;
    screen->countdown = AddText(face->transform(), "Seconds", Full(), "", 72, Palette::White);
    screen->reviveButton = AddLocalizedButton(r, "Revive", Box({0.5f, 0}, {0, 250}, {680, 220}),
                                              TextKeys::buttonRevive, Palette::Grass, 76);
    screen->noThanksButton = AddLocalizedButton(r, "NoThanks", Box({0.5f, 0}, {0, 20}, {520, 220}),
                                                TextKeys::buttonNoThanks, {0.35f, 0.35f, 0.45f, 0.9f}, 52);
    screen->respawnCont = respawn->gameObject();

    // Takes up the same part of the screen as the offer, which is why the two groups are never
    // meant to be active together.
    RectTransform* retry = AddRect(a, "Retry", Box({0.5f, 0}, {0, 260}, {700, 220}));
    screen->retryButton =
        AddLocalizedButton(retry->transform(), "Retry", Full(), TextKeys::buttonRetry, Palette::Sky, 80);
    screen->retryCont = retry->gameObject();
    return screen;
}

// With a duration of 5 and a show at 10, a `now` of 12 gives 1 - 2/5 = 0.6. The result is not
// clamped, and a duration of zero or less counts as already over, which also avoids the division.
float UIGameOver::RemainingRatio(float now) const {
    if (duration <= 0.0f) return 0.0f;
    return 1.0f - (now - showTime) / duration;
}

// Each button is optional. Clicks are appended without clearing the list, so one call per screen
// is expected.
void UIGameOver::OnSetup() {
    if (reviveButton) clicks.push_back(reviveButton->onClick.Subscribe([this] { Revive(); }));
    if (noThanksButton) clicks.push_back(noThanksButton->onClick.Subscribe([this] { NoThanks(); }));
    if (retryButton) clicks.push_back(retryButton->onClick.Subscribe([this] { Quit(); }));
    if (reviewButton) clicks.push_back(reviewButton->onClick.Subscribe([this] { OpenReview(); }));
}

// Does nothing once Quit has begun or when no review was assigned. showTime stays untouched, so
// the offer can run out behind the globe.
void UIGameOver::OpenReview() {
    if (leaving || !review) return;
    OnInteraction("Review");
    review->Open(content.Get());
}

void UIGameOver::Show() {
    UIMenu::Show();
    // The screen is reused between matches; without this reset Quit and OpenReview would stay
    // blocked after the first exit.
    leaving = false;
    if (levelCounter && appController) levelCounter->Init(appController->GetPlayerLevel() + 1);
    if (Text* t = matchCode.Get()) t->text = UIChallengeCode::MatchCodeLine(appController.Get());
    // Update reads the same unscaled clock, so a changed time scale does not stretch the offer.
    showTime = Time::unscaledTime();
    const CoreController* core = appController ? appController->coreGame.Get() : nullptr;
    // Without a game or its definition the duration is 0, and an offer would end on the first
    // Update.
    duration = core && core->def ? core->def->maxRespawnDuration : 0.0f;
    const bool offered = appController && GameOverScreen::ReviveOffered(*appController);
    if (retryCont) retryCont->SetActive(!offered);
    if (respawnCont) respawnCont->SetActive(offered);
    // Starts the ring full at once, so that it doesn't have to climb from the last show's value.
    if (respawnGauge) respawnGauge->QuickResetToLevel(0, 1.0f);
    if (countdown) countdown->text = std::to_string(static_cast<int>(std::ceil(duration)));
}

void UIGameOver::Update() {
    if (!ReviveShown()) return;
    const float r = RemainingRatio(Time::unscaledTime());
    // Leaving here keeps the code below to positive ratios, so the countdown never writes 0.
    if (r <= 0.0f) {
        ShowRetry();
        return;
    }
    if (respawnGauge) respawnGauge->SetTargetValue(r, 0);
    // Rounded up: a ratio of 0.55 over 5 seconds is 2.75 and reads 3, and the last second reads 1.
    if (countdown) countdown->text = std::to_string(static_cast<int>(std::ceil(r * duration)));
}

void UIGameOver::ShowRetry() {
    if (respawnCont) respawnCont->SetActive(false);
    if (retryCont) retryCont->SetActive(true);
}

// Changes neither the groups nor the clock itself; the outcome is left to GameOverScreen.
void UIGameOver::Revive() {
    OnInteraction("Revive");
    if (appController) GameOverScreen::Revive(*appController);
}

void UIGameOver::NoThanks() {
    OnInteraction("NoThanks");
    ShowRetry();
}

void UIGameOver::Quit() {
    if (!appController || leaving) return;
    // Set before the exit starts, so a second press during it is ignored.
    leaving = true;
    OnInteraction("Quit");
    GameOverScreen::Quit(*appController);
}

}  // namespace gr
