/*
 * Shows the match result and lets the player collect multiplied coins for a rewarded video or
 * simply continue. Show reads the player's rank and score, then prepares and starts the gauge if
 * its feature is active. UIGaugeMultiply sweeps the cursor and holds the current multiplier, which
 * UIValueForGaugeMultiply turns into coins. A tap on the collect button stops the sweep and, after
 * a delay, raises OnStop, whose handler asks for the video, credits the coins and quits. The
 * leaving flag is shared by all the ways out, so the screen is left once per Show.
 */
#include "ui/screens/UIVictory.h"

#include <cmath>

#include "actors/contestants/Opponent.h"
#include "core/ABFeatures.h"
#include "core/TextKeys.h"
#include "match/CoreController.h"
#include "meta/screens/EndScreens.h"
#include "meta/services/AdPlacements.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/publisher/PublisherSdk.h"
#include "ui/framework/UIBuild.h"
#include "ui/screens/UIChallengeCode.h"
#include "ui/screens/UILevelRewardsPopup.h"
#include "ui/screens/UIRanking.h"
#include "ui/screens/UIReview.h"
#include "ui/widgets/UIUtil.h"
#include "ui/widgets/UIWidgetBuild.h"

namespace gr {

using namespace uibuild;

namespace {

// x2 at the ends, x3 on the way, x5 in the middle: flat steps with a quick change between them.
AnimationCurve MultiplierSteps() {
    AnimationCurve c;
    // Each zone's value up to its edge on the bar, the next from just past it: the cursor never stands on a
    // value (x4) that no zone shows.
    const float steps[][2] = {{0.0f, 2}, {0.2f, 2},    {0.2001f, 3}, {0.4f, 3},    {0.4001f, 5},
                              {0.6f, 5}, {0.6001f, 3}, {0.8f, 3},    {0.8001f, 2}, {1.0f, 2}};
    // Zero tangents keep the stretch between two equal keys flat: anywhere from 0.2001 to 0.4
    // reads exactly 3.
    for (const auto& s : steps) c.keys.push_back({s[0], s[1], 0.0f, 0.0f});
    return c;
}

// Sizes both the drawn zones and the cursor's travel, which have to span the same width for the
// cursor to point at the right zone.
constexpr float kMultiplierBarWidth = 820.0f;

}  // namespace

// Folds a growing time into a back and forth between 0 and length. With length 1.1 the period is
// 2.2, so 1.5 gives 0.7 on the way back. A negative x is first shifted by one period: -0.5 becomes
// 1.7, which gives 0.5.
float UIGaugeMultiply::PingPong(float x, float length) {
    // A zero length would make the period zero, and fmod has no result for that.
    if (length <= 0.0f) return 0.0f;
    const float period = 2.0f * length;
    float m = std::fmod(x, period);
    if (m < 0.0f) m += period;
    return m <= length ? m : period - m;
}

void UIGaugeMultiply::Awake() {
    if (cursor) resetRot = cursor->localRotation();
}

// Takes the start and end poses from where the cursor stands. It returns early on a running gauge,
// since a moving cursor would give a wrong start.
void UIGaugeMultiply::Setup() {
    if (Started || !cursor) return;
    cursor->SetLocalRotation(resetRot);
    Started = false;
    startTime = startTimeRotation = Time::time();
    p1 = cursor->localPosition();
    P2 = p1 + moveDelta;
    r1 = resetRot;
    // rotationDelta holds degrees around the three axes and is applied on top of the resting
    // rotation.
    R2 = r1 * glm::quat(glm::radians(rotationDelta));
}

void UIGaugeMultiply::Step(float now) {
    if (!Started || !cursor) return;
    auto clamp01 = [](float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); };
    if (moveDuration > 0.0f) {
        // t goes from 0 to 1 and back. With a duration of 1.1, 0.33 seconds gives 0.3 and 0.55
        // seconds gives 0.5.
        const float t = PingPong(now - startTime, moveDuration) / moveDuration;
        const float k = clamp01(moveCurve.Evaluate(t));
        cursor->SetLocalPosition(p1 + (P2 - p1) * k);
        // Read at t and not at the eased k, so the zones drawn on the bar agree with the value as
        // long as moveCurve maps t to itself.
        MultiplierValue = valueMultiplyWithTime.Evaluate(t);
    }
    if (moveRotationDuration > 0.0f) {
        const float u = PingPong(now - startTimeRotation, moveRotationDuration) / moveRotationDuration;
        const float k = clamp01(moveCurve.Evaluate(u));
        // A linear blend of two quaternions is shorter than unit length, hence the normalize; glm
        // also requires k within 0 and 1, which the clamp ensures.
        cursor->SetLocalRotation(glm::normalize(glm::lerp(r1, R2, k)));
        // When both motions are on, the rotation's multiplier replaces the one set by the move.
        MultiplierValue = valueMultiplyWithTime.Evaluate(u);
    }
}

void UIGaugeMultiply::FixedUpdate() {
    // The same clock as the start times taken in Setup; another one would shift the sweep.
    Step(Time::time());
}

std::int64_t UIValueForGaugeMultiply::MultipliedCoins(std::int64_t initial, float multiplierValue) {
    // The multiplier loses its fraction before the product: 120 coins at 2.9 give 240.
    // CurrentMultiplier truncates the same way, so the label and the amount agree.
    return initial * static_cast<std::int64_t>(multiplierValue);
}

std::int64_t UIValueForGaugeMultiply::CurrentCoins() const {
    return MultipliedCoins(initialValue, gaugeMultiply ? gaugeMultiply->MultiplierValue : 1.0f);
}

int UIValueForGaugeMultiply::CurrentMultiplier() const {
    return static_cast<int>(gaugeMultiply ? gaugeMultiply->MultiplierValue : 1.0f);
}

// Can run at each Show: the values are refreshed, but clickBound lets the button be subscribed
// only once, so one tap does not raise OnStop several times.
void UIValueForGaugeMultiply::Setup(std::int64_t initial) {
    initialValue = initial;
    if (gaugeMultiply) gaugeMultiply->Setup();
    if (multiplier) multiplier->SetTargetValue(CurrentMultiplier());
    if (button) {
        button->interactable = true;
        if (!clickBound) {
            clickBound = true;
            click = button->onClick.Subscribe([this] { ButtonTapped(); });
        }
    }
}

void UIValueForGaugeMultiply::StartGauge() {
    if (gaugeMultiply) gaugeMultiply->StartGauge();
    if (button) button->interactable = true;
}

void UIValueForGaugeMultiply::ButtonTapped() {
    // Stopped first, so the value the player saw when tapping is the one shown during the delay
    // and credited later.
    if (gaugeMultiply) gaugeMultiply->StopGauge();
    // Disabled until the next Setup or StartGauge, so a second tap cannot start a second routine.
    if (button) button->interactable = false;
    const float delay = delayStayMultiply;
    // The lambda captures nothing and takes its values as parameters: these are copied into the
    // coroutine's frame, while captures would die with the temporary lambda at the first wait.
    StartRoutine([](UIValueForGaugeMultiply* self, float seconds) -> Routine {
        co_await Wait::RealSeconds(seconds);
        self->OnStop.Invoke(self);
    }(this, delay));
}

void UIValueForGaugeMultiply::Update() {
    if (counter) counter->SetTargetValue(CurrentCoins());
    if (multiplier) multiplier->SetTargetValue(CurrentMultiplier());
}

UIVictory* UIVictory::Build(Transform* parent) {
    auto* victory = CreateMenu<UIVictory>(parent, "UIVictory", {.style = UIMenuTween::Style::Pop});
    // Everything under one group, which the review hides while it shows the globe.
    RectTransform* content = AddRect(victory->transform(), "Content", Full());
    // OpenReview hands this group to the review.
    victory->content = content->gameObject()->AddComponent<CanvasGroup>();
    // The ranking stays readable over the globe behind a light veil.
    AddImage(content->transform(), "Veil", Full(), {0.05f, 0.10f, 0.25f, 0.35f})->raycastTarget = false;
    RectTransform* area = AddSafeArea(content->transform());
    Transform* a = area->transform();
    // The rounds of the match, top left, clear of the title and of the coin counter.
    victory->reviewButton = AddLocalizedButton(a, "Review", Box({0, 1}, {30, -20}, {300, 220}),
                                               TextKeys::buttonReview, Palette::Sky, 48);
    RectTransform::Of(victory->reviewButton->gameObject())->SetPivot({0, 1});

    // Above the ranking (which the victory shows large, UIRankingLook) the title, the place, the score and
    // the level; under it the multiplier and Continue.
    AddLocalizedText(a, "Title", Band(1.0f, -112, 140, 40), TextKeys::victoryTitle, 110, Palette::Sun);
    Image* crown = AddImage(a, "Winner", Box({0.5f, 1}, {0, -262}, {180, 118}), Palette::Sun);
    crown->raycastTarget = false;
    AddText(crown->transform(), "Label", Full(), "1", 96, Palette::Ink);
    // The crown and the rank text share one spot; Show makes one of them visible, the crown for
    // first place.
    victory->winObj = crown->gameObject();
    victory->rank = AddText(a, "Rank", Box({0.5f, 1}, {0, -262}, {400, 118}), "", 96, Palette::White);
    Text* score = AddText(a, "Score", Box({0.5f, 1}, {0, -385}, {600, 90}), "0", 80, Palette::White);
    victory->score = AddCounter(score, 1.0f);
    Text* level = AddText(a, "Level", Box({0.5f, 1}, {0, -478}, {600, 66}), "", 48, Palette::Sun);
    victory->levelCounter = AddCounter(level, 0.0f);
    // The format here is a text key, not a literal pattern like the coins' one below, so the
    // counter is marked as localized.
    victory->levelCounter->strFormat = std::string(TextKeys::levelShort);
    victory->levelCounter->localized = true;
    victory->matchCode =
        AddText(a, "MatchCode", Box({0.5f, 1}, {0, -540}, {800, 60}), "", 38, Palette::White);

    // The multiplier: a bar of x2 / x3 / x5 zones under a sweeping cursor; the button under it collects.
    RectTransform* block =
        AddRect(a, "Multiplier", Box({0.5f, 0}, {0, 250}, {kMultiplierBarWidth + 40, 440}));
    Transform* b = block->transform();
    // These edges repeat the steps in MultiplierSteps; change both together, or the cursor will
    // stand on one label while another value is paid.
    const struct {
        float from, to;
        glm::vec4 color;
        const char* label;
    } zones[] = {{0.0f, 0.2f, Palette::Sky, "x2"},
                 {0.2f, 0.4f, Palette::Grass, "x3"},
                 {0.4f, 0.6f, Palette::Coral, "x5"},
                 {0.6f, 0.8f, Palette::Grass, "x3"},
                 {0.8f, 1.0f, Palette::Sky, "x2"}};
    for (const auto& z : zones) {
        // Centre of the zone measured from the middle of the bar: for 0.2 to 0.4 it is -410 + 820
        // * 0.3 = -164, with a width of 164.
        const float x = -kMultiplierBarWidth / 2.0f + kMultiplierBarWidth * (z.from + z.to) / 2.0f;
        Image* zone = AddImage(
            b, z.label, Box({0.5f, 1}, {x, -60}, {kMultiplierBarWidth * (z.to - z.from), 110}), z.color);
        zone->raycastTarget = false;
        AddText(zone->transform(), "Label", Full(), z.label, 56, Palette::White);
    }
    Image* cursor =
        AddImage(b, "Cursor", Box({0.5f, 1}, {-kMultiplierBarWidth / 2.0f, -40}, {24, 170}), Palette::Ink);
    cursor->raycastTarget = false;
    auto* gauge = block->gameObject()->AddComponent<UIGaugeMultiply>();
    gauge->cursor = cursor->transform();
    // Set here because the cursor is assigned after the component was added, so Awake may have had
    // no cursor to read.
    gauge->resetRot = cursor->transform()->localRotation();
    gauge->valueMultiplyWithTime = MultiplierSteps();
    // From the left edge at -410 to the right edge at 410.
    gauge->moveDelta = {kMultiplierBarWidth, 0.0f, 0.0f};
    gauge->moveDuration = 1.1f;
    Button* collect = AddButton(b, "Collect", Box({0.5f, 0}, {0, 20}, {700, 220}), "", Palette::Grape);
    RectTransform::Of(collect->gameObject())->SetPivot({0.5f, 0});
    // The amount takes the left 60 percent of the button and the multiplier the rest.
    Text* coins = AddText(collect->transform(), "Coins", {{0, 0}, {0.6f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
                          "", 84, Palette::Sun);
    Text* mult = AddText(collect->transform(), "Multiplier",
                         {{0.6f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, "", 72, Palette::White);
    auto* value = block->gameObject()->AddComponent<UIValueForGaugeMultiply>();
    value->gaugeMultiply = gauge;
    value->button = collect;
    value->counter = AddCounter(coins, 0.15f);
    value->counter->strFormat = "+{0}";
    value->multiplier = AddCounter(mult, 0.0f);
    value->multiplier->strFormat = "x{0}";
    victory->currencyMultiplierGaugeButton = value;

    // Continue: with the base coins on it, or plainly when the match won none.
    Button* withCoins = AddLocalizedButton(a, "Continue", Box({0.5f, 0}, {0, 20}, {640, 220}),
                                           TextKeys::buttonContinue, Palette::Grass, 72);
    Button* noCoins = AddLocalizedButton(a, "ContinueNoCoins", Box({0.5f, 0}, {0, 20}, {640, 220}),
                                         TextKeys::buttonContinue, Palette::Sky, 72);
    victory->continueCoins = withCoins->gameObject();
    victory->continueNoCoins = noCoins->gameObject();
    victory->continueButton = withCoins;
    victory->continueNoCoinsButton = noCoins;
    return victory;
}

void UIVictory::OnSetup() {
    // Both Continue buttons lead to the same method, since they differ in look only and Show picks
    // which one is visible.
    if (currencyMultiplierGaugeButton)
        subscriptions.push_back(currencyMultiplierGaugeButton->OnStop.Subscribe(
            [this](UIValueForGaugeMultiply* gauge) { OnMultiplierStopped(gauge); }));
    if (continueButton) subscriptions.push_back(continueButton->onClick.Subscribe([this] { Continue(); }));
    if (continueNoCoinsButton)
        subscriptions.push_back(continueNoCoinsButton->onClick.Subscribe([this] { Continue(); }));
    if (reviewButton) subscriptions.push_back(reviewButton->onClick.Subscribe([this] { OpenReview(); }));
}

void UIVictory::OpenReview() {
    // Once an exit has begun the review stays shut, so it cannot open over a screen being left.
    if (leaving || !review) return;
    OnInteraction("Review");
    review->Open(content.Get());
}

void UIVictory::Show() {
    UIMenu::Show();
    // Reset here because the same screen object serves later matches; left true, it would block
    // every button.
    leaving = false;
    creditedByMultiplier = 0;
    if (Text* t = matchCode.Get()) t->text = UIChallengeCode::MatchCodeLine(appController.Get());
    CoreController* core = appController ? appController->coreGame.Get() : nullptr;
    const Opponent* player = core ? core->PlayerOpponent.Get() : nullptr;
    const float v = player && player->Rank ? player->Rank->RankingValue() : 0.0f;
    // The fraction of the score is dropped, and this one number serves as the shown score, the
    // coins to multiply and the choice of Continue button.
    const std::int64_t b = static_cast<std::int64_t>(v);
    const bool multiply =
        appController && appController->Features().IsFeatureActive(ABFeatures::MULTIPLY_CURRENCY_GAUGE);
    if (currencyMultiplierGaugeButton) {
        currencyMultiplierGaugeButton->gameObject()->SetActive(multiply);
        if (multiply) {
            // Setup comes before StartGauge, as it does nothing on a gauge already running.
            currencyMultiplierGaugeButton->Setup(b);
            currencyMultiplierGaugeButton->StartGauge();
        }
    }
    if (levelCounter && appController) levelCounter->Init(appController->GetPlayerLevel());
    if (score) {
        // Starting from 0 before setting the target makes the score count up; the level above is
        // given its value directly.
        score->Init(0);
        score->SetTargetValue(b);
    }
    // 0 stands for no known place: the crown stays hidden and the rank text is shown.
    const int place = player && player->Rank ? player->Rank->Rank : 0;
    if (rank) {
        rank->text = UIUtil::AddOrdinal(place);
        rank->gameObject()->SetActive(place != 1);
    }
    if (winObj) winObj->SetActive(place == 1);
    if (continueCoins) continueCoins->SetActive(b > 0);
    if (continueNoCoins) continueNoCoins->SetActive(b == 0);
    if (uiRanking) uiRanking->SetBig();
}

void UIVictory::Continue() {
    if (!appController || leaving) return;
    // Set before anything else, so a second press or a delayed Quit finds the exit already taken.
    leaving = true;
    OnInteraction("Continue");
    // The rewards popup opens only when the exit asks for it; this screen hides in either case.
    if (VictoryScreen::Continue(*appController) == VictoryScreen::Exit::LevelReward && levelRewards)
        levelRewards->Show({});
    Hide();
}

// The exit after a credited video. It differs from Continue in the VictoryScreen call it makes and
// in reporting no interaction.
void UIVictory::Quit() {
    if (!appController || leaving) return;
    leaving = true;
    if (VictoryScreen::Quit(*appController) == VictoryScreen::Exit::LevelReward && levelRewards)
        levelRewards->Show({});
    Hide();
}

void UIVictory::OnMultiplierStopped(UIValueForGaugeMultiply* gauge) {
    if (!appController || !appController->publisher || !gauge) return;
    // The video's answer can come much later, so the callback holds a Ref and tests it before
    // touching the screen.
    Ref<UIVictory> self = this;
    appController->publisher->ShowRewardedVideo(
        [self](bool watched) {
            // A video not watched to the end credits nothing and leaves the flag unset, so
            // Continue still works. If the player has already left, the answer is ignored.
            if (!watched || !self || !self->appController || self->leaving) return;
            CoreController* core = self->appController->coreGame.Get();
            // The gauge has stood still since the tap, so this is still the amount the player
            // stopped on.
            const std::int64_t coins = self->currencyMultiplierGaugeButton->CurrentCoins();
            if (core) core->WinCurrenciesRaw(static_cast<std::int32_t>(coins));
            self->creditedByMultiplier = coins;
            const float wait = self->collectDuration;
            // Leaves the credited amount on screen for collectDuration before quitting.
            self->StartRoutine([](UIVictory* victory, float seconds) -> Routine {
                co_await Wait::RealSeconds(seconds);
                victory->Quit();
            }(self.Get(), wait));
        },
        AdPlacements::MultiplyCoins);
}

}  // namespace gr
