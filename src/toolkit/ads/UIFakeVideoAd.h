#pragma once

// A full-screen panel that stands in for a video ad: a gauge fills over `duration` seconds of real time
// (the unscaled clock, so a paused game still plays it), then the finish button appears. Finish() answers
// AdResult::Finished, Skip() answers AdResult::Skipped when skipping is allowed; both hide the panel.
//
//   auto* ad = panel->AddComponent<UIFakeVideoAd>();   // on the panel's own object
//   ad->duration = 3; ad->canSkip = true;
//   ad->gaugeImage = gauge;                            // a Filled Image, optional
//   ad->finishButton = finish;                         // optional; its click calls Finish()
//   ad->Show([](AdResult r) { ... });
//
// A callback is answered at most once: it is let go before it is called, so a second Finish() or a
// Skip() after Finish() does nothing, and a callback that shows the panel again is not undone. Showing
// while an earlier request is still pending answers that one AdResult::Failed first.

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "toolkit/ads/AdResult.h"

namespace gr {

class UIFakeVideoAd : public Component {
public:
    AdCallback callback;
    float duration = 5.0f;  // seconds; zero or less: over as soon as it is shown
    bool canSkip = false;
    Ref<Image> gaugeImage;
    Ref<Button> finishButton;
    float startTime = 0.0f;  // Time::unscaledTime() at Show

    void Show(AdCallback onDone);
    void Finish();
    void Skip();

    // How far the video has run, 0 at Show, 1 or more once over.
    float Progress() const;

    void Update() override;

private:
    void Refresh();
    void BindFinishButton();
    void Close(AdResult result);

    Ref<Button> boundButton;  // the button whose click is listened to
    Subscription finishClick;
};

}  // namespace gr
