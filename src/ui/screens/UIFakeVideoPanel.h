#pragma once

// UIFakeVideoPanel: the house publisher's videos on screen. While HousePublisher shows a video, a full-screen
// "house ad" covers the game (touches stop on it): a countdown gauge fills over the video's length with the
// seconds left written on it, interstitials can be skipped, and the finish button appears once the video
// has run its course. Finish or skip closes the video through the publisher, which answers the caller
// exactly once (watched / shown at the end, closed before it).
//
//   auto* panel = UIFakeVideoPanel::Create(adCanvas->transform(), publisher);  // its own top canvas
//
// With the panel present the publisher waits for the finish button (SetAutoComplete(false)); the panel's
// destruction gives the publisher back its own ending. Without a panel (headless runs) nothing changes.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/publisher/HousePublisher.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace gr {

class UIFakeVideoPanel : public Component {
public:
    // Builds the panel full-screen under `parent` (hidden until a video starts) and hooks it to the
    // publisher.
    static UIFakeVideoPanel* Create(Transform* parent, HousePublisher* publisher);

    explicit UIFakeVideoPanel(HousePublisher* publisher = nullptr) : publisher(publisher) {}

    Ref<HousePublisher> publisher;
    Ref<GameObject> content;  // shown while a video plays
    Ref<Image> gaugeImage;    // filled 0 .. 1 over the video
    Ref<Text> countdown;      // whole seconds left
    Ref<Text> kindLabel;      // what the video is for
    Ref<Button> finishButton;
    Ref<Button> skipButton;
    float fadeSeconds = 0.15f;

    // Interstitials may be skipped; a rewarded video must run its course for its reward.
    static bool CanSkip(const HouseVideo& video) { return video.kind == HouseVideoKind::Interstitial; }

    void Finish();  // the finish button: only once the video has run its course
    void Skip();    // the skip button: only where skipping is allowed
    bool IsShown() const;

    void Update() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Refresh(const HouseVideo& video);
    std::vector<Subscription> clicks;
    int shownSeconds = -1;
};

}  // namespace gr
