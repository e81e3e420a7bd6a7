/*
 * The panel runs off the clock: Show records the start, Update redraws the gauge and finish button
 * from Progress, and Finish and Skip both end in Close, which hides the panel and answers the
 * caller.
 */
#include "toolkit/ads/UIFakeVideoAd.h"

#include <algorithm>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace gr {

void UIFakeVideoAd::Show(AdCallback onDone) {
    if (callback) {
        AdCallback interrupted = std::move(callback);
        callback = nullptr;
        interrupted(AdResult::Failed);
    }
    gameObject()->SetActive(true);
    callback = std::move(onDone);
    startTime = Time::unscaledTime();
    BindFinishButton();
    Refresh();
}

float UIFakeVideoAd::Progress() const {
    if (duration <= 0.0f) return 1.0f;
    return (Time::unscaledTime() - startTime) / duration;
}

void UIFakeVideoAd::Update() {
    BindFinishButton();
    Refresh();
}

void UIFakeVideoAd::Refresh() {
    const float t = Progress();
    // Progress keeps growing after the end, so it is clamped: 6 s into a 5 s video it is 1.2 and
    // the gauge stays at 1.
    if (Image* gauge = gaugeImage.Get()) gauge->fillAmount = std::clamp(t, 0.0f, 1.0f);
    if (Button* finish = finishButton.Get()) finish->gameObject()->SetActive(t >= 1.0f);
}

void UIFakeVideoAd::Finish() {
    Close(AdResult::Finished);
}

void UIFakeVideoAd::Skip() {
    if (canSkip) Close(AdResult::Skipped);
}

void UIFakeVideoAd::Close(AdResult result) {
    AdCallback done = std::move(callback);
    // The member is emptied and the panel hidden before the call, so a callback that calls Show
    // keeps its new request and its visible panel.
    callback = nullptr;
    gameObject()->SetActive(false);
    if (done) done(result);
}

void UIFakeVideoAd::BindFinishButton() {
    Button* button = finishButton.Get();
    // A destroyed button reads as null here, so one created later (even at the same address) gets bound.
    if (button == boundButton.Get()) return;
    finishClick.Unsubscribe();
    boundButton = button;
    if (button != nullptr) finishClick = button->onClick.Subscribe([this] { Finish(); });
}

}  // namespace gr
