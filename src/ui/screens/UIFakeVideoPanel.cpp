#include "ui/screens/UIFakeVideoPanel.h"

#include <algorithm>
#include <cmath>

#include "core/TextKeys.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "toolkit/localization/LocalizationManager.h"
#include "ui/framework/UIBuild.h"
#include "ui/widgets/UIInputBlocker.h"
#include "ui/widgets/UIUtil.h"

namespace gr {
namespace {}  // namespace

UIFakeVideoPanel* UIFakeVideoPanel::Create(Transform* parent, HousePublisher* publisher) {
    using namespace uibuild;
    Scene* scene = parent->scene();
    GameObject* root = scene->CreateObject("UIFakeVideoAd", parent);
    RectTransform::Of(root)->SetLayout(Full());

    // Content is a child of the object that carries the component, so Refresh can deactivate it
    // while Update keeps running on the root and notices the next video.
    GameObject* content = AddRect(root->transform(), "Content", Full())->gameObject();
    content->AddComponent<CanvasGroup>();
    // The backdrop takes every touch: nothing under the ad reacts while it plays.
    AddImage(content->transform(), "Backdrop", Full(), Palette::Ink)
        ->gameObject()
        ->AddComponent<UIInputBlocker>();
    Transform* area = AddSafeArea(content->transform())->transform();
    AddImage(area, "Poster", Box({0.5f, 0.5f}, {0, 220}, {900, 900}), Palette::Sky);
    AddLocalizedText(area, "Title", Box({0.5f, 0.5f}, {0, 520}, {860, 160}), TextKeys::adTitle, 84,
                     Palette::White);
    Text* kind = AddText(area, "Kind", Box({0.5f, 0.5f}, {0, 220}, {860, 200}), "", 60, Palette::White);

    // The countdown gauge: a track and its fill, the seconds left over it.
    AddImage(area, "GaugeTrack", Box({0.5f, 0.5f}, {0, -340}, {860, 70}), Palette::Shade);
    Image* gauge = AddImage(area, "Gauge", Box({0.5f, 0.5f}, {0, -340}, {860, 70}), Palette::Sun);
    gauge->type = ImageType::Filled;
    gauge->fillMethod = FillMethod::Horizontal;
    gauge->fillAmount = 0.0f;
    gauge->raycastTarget = false;
    Text* seconds =
        AddText(area, "Countdown", Box({0.5f, 0.5f}, {0, -440}, {860, 110}), "", 52, Palette::White);

    Button* finish = AddLocalizedButton(area, "Finish", Box({0.5f, 0.0f}, {0, 220}, {640, 200}),
                                        TextKeys::buttonContinue, Palette::Grass);
    Button* skip = AddLocalizedButton(area, "Skip", Box({1.0f, 1.0f}, {-40, -40}, {300, 140}),
                                      TextKeys::adSkip, Palette::Coral, 52);

    // The publisher goes in through the constructor because Awake already uses it, unlike the
    // fields set below.
    auto* panel = root->AddComponent<UIFakeVideoPanel>(publisher);
    panel->content = content;
    panel->gaugeImage = gauge;
    panel->countdown = seconds;
    panel->kindLabel = kind;
    panel->finishButton = finish;
    panel->skipButton = skip;
    panel->clicks.push_back(finish->onClick.Subscribe([panel] { panel->Finish(); }));
    panel->clicks.push_back(skip->onClick.Subscribe([panel] { panel->Skip(); }));
    // Needs the references above: Refresh returns at once without content. Calling it here sets
    // the right state before the first Update.
    panel->Refresh(publisher ? publisher->Video() : HouseVideo{});
    return panel;
}

// Turns off the publisher's automatic completion while this panel exists; OnDestroy turns it on
// again, whatever it was before.
void UIFakeVideoPanel::Awake() {
    if (HousePublisher* sdk = publisher.Get()) sdk->SetAutoComplete(false);
}

void UIFakeVideoPanel::OnDestroy() {
    if (HousePublisher* sdk = publisher.Get()) sdk->SetAutoComplete(true);
}

bool UIFakeVideoPanel::IsShown() const {
    const GameObject* go = content.Get();
    return go != nullptr && go->activeSelf();
}

// Reads the video afresh and closes it only if it is showing and its time has run out, so a late
// or repeated press does nothing.
void UIFakeVideoPanel::Finish() {
    HousePublisher* sdk = publisher.Get();
    if (sdk == nullptr) return;
    const HouseVideo video = sdk->Video();
    if (!video.showing || video.remaining > 0.0f) return;
    sdk->CloseVideo();
    Refresh(sdk->Video());
}

// Closes the video before its time is up, but only where CanSkip allows it.
void UIFakeVideoPanel::Skip() {
    HousePublisher* sdk = publisher.Get();
    if (sdk == nullptr) return;
    const HouseVideo video = sdk->Video();
    if (!video.showing || !CanSkip(video)) return;
    sdk->CloseVideo();
    Refresh(sdk->Video());
}

void UIFakeVideoPanel::Update() {
    HousePublisher* sdk = publisher.Get();
    Refresh(sdk ? sdk->Video() : HouseVideo{});
}

void UIFakeVideoPanel::Refresh(const HouseVideo& video) {
    GameObject* go = content.Get();
    if (go == nullptr) return;
    if (!video.showing) {
        go->SetActive(false);
        // No count from zero up equals -1, so the next video writes its countdown even if it
        // starts on the number last shown.
        shownSeconds = -1;
        return;
    }
    if (!go->activeSelf()) {
        go->SetActive(true);
        // Each showing starts transparent. With fadeSeconds at 0.2, a frame of 0.02 seconds adds
        // 0.1 to the opacity; at zero or below, the content is opaque at once.
        if (CanvasGroup* group = go->GetComponent<CanvasGroup>()) group->alpha = 0.0f;
    }
    // A short fade in, on the real clock like the video itself.
    if (CanvasGroup* group = go->GetComponent<CanvasGroup>())
        group->alpha = fadeSeconds > 0.0f
                           ? std::min(1.0f, group->alpha + Time::unscaledDeltaTime() / fadeSeconds)
                           : 1.0f;
    if (Image* gauge = gaugeImage.Get()) gauge->fillAmount = std::clamp(video.Progress(), 0.0f, 1.0f);
    // Decides between the buttons: Finish appears only when the time is up and Skip only before
    // that, so the two are never shown together.
    const bool over = video.remaining <= 0.0f;
    if (Text* label = kindLabel.Get())
        label->text =
            over && video.kind == HouseVideoKind::Rewarded ? UIUtil::Localized(TextKeys::adRewardEarned) : "";
    if (Button* finish = finishButton.Get()) finish->gameObject()->SetActive(over);
    if (Button* skip = skipButton.Get()) skip->gameObject()->SetActive(!over && CanSkip(video));
    // Rounded up, so 4.2 seconds left reads 5, and 0 is reached only when the video is over.
    const int seconds = static_cast<int>(std::ceil(video.remaining));
    // The text is rebuilt only when the whole second changes, not on every frame. The step to 0 is
    // such a change and clears it.
    if (Text* text = countdown.Get(); text != nullptr && seconds != shownSeconds) {
        shownSeconds = seconds;
        if (LocalizationManager* l10n = LocalizationManager::Instance())
            text->text = over ? "" : l10n->LocalizeFormat(TextKeys::adCountdown, seconds);
        else
            text->text = over ? "" : std::to_string(seconds);
    }
}

}  // namespace gr
