/*
 * Shows the currency counter and sends a coin flying to it for each unit won. The two follow
 * separate events: the counter moves when the balance changes, not when coins land. A win passes
 * through OnWinCurrency, which spaces the coins out in time, to Fly, which waits and then launches
 * a pooled coin. The coins aim at an invisible target that LateUpdate keeps over the counter's
 * icon.
 */
#include "ui/screens/UICoins.h"

#include <algorithm>

#include "match/CoreController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "ui/framework/UIBuild.h"
#include "ui/widgets/UIUtils.h"
#include "ui/widgets/UIWidgetBuild.h"

namespace gr {

namespace {
// The counter's coin and the flying ones (tools/make-meta-pictures.mjs draws it).
constexpr const char* kCoinPicture = "images/coin.png";
}  // namespace

using namespace uibuild;

UICoins* UICoins::Build(Transform* parent) {
    // The flying coins cross the whole screen; the counter sits in the content column.
    RectTransform* overlay = AddRect(parent, "UICoins", Full());
    auto* coins = overlay->gameObject()->AddComponent<UICoins>();
    coins->poppingCont = AddRect(overlay->transform(), "Popping", Full())->transform();
    RectTransform* area = AddSafeArea(overlay->transform());
    Image* back = AddImage(area->transform(), "Counter", Box({1, 1}, {-30, -16}, {300, 96}), Palette::Shade);
    RectTransform::Of(back->gameObject())->SetPivot({1, 1});
    back->raycastTarget = false;
    Image* icon = AddImage(back->transform(), "Coin", Box({0, 0.5f}, {16, 0}, {76, 76}), Palette::White);
    icon->sprite = kCoinPicture;
    icon->raycastTarget = false;
    // The number right of the coin, never over it: six digits fit.
    Text* count = AddText(back->transform(), "Count", {{0, 0}, {1, 1}, {1, 0.5f}, {-16, 0}, {-124, 0}}, "0",
                          52, Palette::White, TextAnchor::MiddleRight);
    coins->coinsCounter = AddCounter(count, 0.6f);
    // Where the coins land: kept over the counter's coin, in the flying coins' space.
    coins->currencyTargetPos =
        AddRect(coins->poppingCont.Get(), "Target", Box({0.5f, 0.5f}, {0, 0}, {10, 10}));
    coins->targetIcon = RectTransform::Of(icon->gameObject());
    return coins;
}

// minDT is the widest spacing, used for small groups; larger ones are squeezed to fit the
// duration. With minDT 0.1 and a duration of 1, 5 coins would get 0.2 and are held to 0.1, while
// 20 coins get 0.05. minDT must not be negative, or the clamp bounds would cross.
float UICoins::CoinSpacing(int count, float minDT, float maxGroupDuration) {
    if (count <= 1) return minDT;
    return std::clamp(maxGroupDuration / static_cast<float>(count), 0.0f, minDT);
}

void UICoins::OnSetup() {
    if (!appController) return;
    if (coinsCounter) coinsCounter->Init(appController->GetCurrencies());
    subscriptions.push_back(appController->onCurrenciesChanged.Subscribe([this] {
        if (coinsCounter) coinsCounter->SetTargetValue(appController->GetCurrencies());
    }));
    // Wins are followed only if the core game exists by the time of this call.
    if (CoreController* core = appController->coreGame.Get())
        subscriptions.push_back(core->currenciesController.onWinCurrencies.Subscribe(
            [this](std::int32_t count, Transform* from) { OnWinCurrency(count, from); }));
}

std::vector<float> UICoins::OnWinCurrency(int count, Transform* from) {
    std::vector<float> delays;
    const float s = CoinSpacing(count, minPoppinCoinDT, maxPoppingCoinGroupDuration);
    glm::vec3 d(0.0f);
    // The start, noted now: the contestant may be gone when the last coin leaves.
    glm::vec2 start(0.0f);
    if (from && poppingCont) {
        // Borrows the landing target to convert the world position: it is moved over the source,
        // read, and put back within this call, so coins already aiming at it are not led astray.
        // Without a source the coins start from the middle of the container.
        RectTransform* probe = currencyTargetPos.Get();
        const glm::vec2 kept = probe ? probe->anchoredPosition() : glm::vec2(0.0f);
        if (probe) {
            UIUtils::AlignToWorldObject(from, probe);
            start = probe->anchoredPosition();
            probe->SetAnchoredPosition(kept);
        }
    }
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int i = 0; i < count; ++i) {
        const float now = Time::time();
        // The earliest free time outlives the call, so a second win queues behind the first. With
        // a spacing of 0.1, three coins get delays 0, 0.1 and 0.2, and a group won at the same
        // moment begins at 0.3.
        const float delay = std::max(0.0f, nextPoppingCoinMinTime - now);
        delays.push_back(delay);
        Fly(delay, start, d);
        // Drawn after the launch, so the first coin of a group leaves from the exact start and
        // only the later ones are scattered. Each offset replaces the last; they do not add up.
        d = {unit(scatter) * maxPoppingCoinGroupDelta.x, unit(scatter) * maxPoppingCoinGroupDelta.y,
             unit(scatter) * maxPoppingCoinGroupDelta.z};
        nextPoppingCoinMinTime = now + delay + s;
    }
    return delays;
}

void UICoins::Fly(float delay, glm::vec2 start, glm::vec3 offset) {
    // Counted before the wait, so coinsInFlight includes coins that have not appeared yet.
    ++coinsInFlight;
    std::uniform_real_distribution<float> tangent(0.0f, 5.0f);
    const float arrival = tangent(scatter);
    // The lambda captures nothing and takes its values as parameters: those are copied into the
    // coroutine, whereas captures would die with the temporary lambda at the first wait.
    StartRoutine([](UICoins* self, float wait, glm::vec2 from, glm::vec3 d, float inTangent) -> Routine {
        co_await Wait::Seconds(wait);
        UIMoveToTarget* coin = nullptr;
        // An inactive coin is a free one. The search runs after the wait, so coins that landed
        // meanwhile can be used again, and the pool grows only when none is free.
        for (const Ref<UIMoveToTarget>& c : self->pool)
            if (c && !c->gameObject()->activeSelf()) coin = c.Get();
        if (!coin) {
            Image* image = AddImage(self->poppingCont.Get(), "Coin", Box({0.5f, 0.5f}, {0, 0}, {70, 70}),
                                    Palette::White);
            image->sprite = kCoinPicture;
            image->raycastTarget = false;
            image->gameObject()->SetActive(false);
            coin = image->gameObject()->AddComponent<UIMoveToTarget>();
            coin->animDuration = 0.7f;
            coin->xCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
            coin->yCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
            // Subscribed once, when the coin is made. Doing it on each launch would count one
            // landing several times for a reused coin.
            self->coinSubscriptions.push_back(coin->onMoveDone.Subscribe([self, coin] {
                coin->gameObject()->SetActive(false);
                --self->coinsInFlight;
                ++self->coinsArrived;
            }));
            self->pool.emplace_back(coin);
        }
        // Only the x curve gets the random end slope, between 0 and 5, so coins reach the target
        // along different paths.
        coin->xCurve.keys.back().inTangent = inTangent;
        coin->target = self->currencyTargetPos;
        // Target and start are set while the coin is still inactive, so it does not show up where
        // its last flight ended. The z part of the offset is dropped here.
        RectTransform::Of(coin->gameObject())->SetAnchoredPosition(from + glm::vec2(d));
        coin->gameObject()->SetActive(true);
    }(this, delay, start, offset, arrival));
}

void UICoins::LateUpdate() {
    if (!targetIcon || !currencyTargetPos || !poppingCont) return;
    RectTransform* cont = RectTransform::Of(poppingCont->gameObject());
    // Goes through screen space because the icon and the target have different parents. Repeated
    // each frame, it keeps the target right when the layout changes.
    const Rect screen = targetIcon->ScreenRect();
    const glm::vec2 centre = screen.min() + screen.size() * 0.5f;
    currencyTargetPos->SetAnchoredPosition(cont->ScreenToLocal(centre));
}

}  // namespace gr
