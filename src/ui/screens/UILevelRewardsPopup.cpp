/*
 * Shows the progress towards the next unlock after a win and leads out of the screen by one of two
 * buttons. Show takes the reward data once and keeps it in currentRewardData, then sets the gauges
 * and the percent counter to the old ratio and lets them run to the new one. The same data goes to
 * the LevelRewardsPopup rules when a button is pressed. Both button paths pass through Close,
 * whose closing flag lets only one of them act per show.
 */
#include "ui/screens/UILevelRewardsPopup.h"

#include "core/CoreDef.h"
#include "core/TextKeys.h"
#include "meta/screens/EndScreens.h"
#include "platform/engine/GameObject.h"
#include "toolkit/localization/LocalizationManager.h"
#include "ui/framework/UIBuild.h"
#include "ui/widgets/UIWidgetBuild.h"

namespace gr {

using namespace uibuild;

namespace {}  // namespace

UILevelRewardsPopup* UILevelRewardsPopup::Build(Transform* parent) {
    auto* popup =
        CreateMenu<UILevelRewardsPopup>(parent, "UILevelRewardsPopup", {.style = UIMenuTween::Style::Pop});
    // Declared here because Show sets it by this name.
    popup->animator->AddParameter("Win", AnimatorParameterType::Bool);
    AddImage(popup->transform(), "Shade", Full(), Palette::Shade);  // catches the touches around the card
    RectTransform* area = AddSafeArea(popup->transform());
    Image* card = AddImage(area->transform(), "Card", Box({0.5f, 0.5f}, {0, 0}, {920, 1400}), Palette::White);
    Transform* c = card->transform();
    AddLocalizedText(c, "Title", Band(1.0f, -50, 110, 40), TextKeys::levelRewardProgress, 72, Palette::Grape);
    // Child 0 is the title, as it is the first thing added to the card; adding anything before it
    // would move this pivot to the wrong element.
    RectTransform::Of(c->GetChild(0)->gameObject())->SetPivot({0.5f, 1});

    // The next category, behind a frame that fills with the progress.
    popup->gaugeImage = AddGaugeBar(c, "Frame", Box({0.5f, 1}, {0, -420}, {420, 420}),
                                    {0.85f, 0.88f, 0.95f, 1}, Palette::Sun, FillMethod::Vertical);
    // The gauge component and the frame's own picture sit on the same object, so the background is
    // fetched from there.
    popup->backgroundTeaserImage = popup->gaugeImage->gameObject()->GetComponent<Image>();
    popup->teaserImage = AddImage(popup->gaugeImage->transform(), "Teaser",
                                  Box({0.5f, 0.5f}, {0, 0}, {340, 340}), Palette::White);
    popup->teaserImage->preserveAspect = true;
    popup->teaserImage->raycastTarget = false;
    popup->titleTeaser = AddText(c, "Name", Box({0.5f, 1}, {0, -690}, {800, 100}), "", 72, Palette::Ink);
    popup->gaugeImage->incSpeed = 0.5f;
    popup->unlockGauge =
        AddGaugeBar(c, "Progress", Box({0.5f, 1}, {-70, -800}, {620, 70}), Palette::Shade, Palette::Grass);
    Text* percent = AddText(c, "Percent", Box({1, 1}, {-110, -800}, {180, 90}), "", 64, Palette::Grass);
    // Same speed as the frame's gauge above, so both bars advance together.
    popup->unlockGauge->incSpeed = 0.5f;
    popup->unlockCounter = AddCounter(percent, 1.0f);
    popup->unlockCounter->strFormat = "{0}%";
    Image* banner = AddImage(c, "Unlocked", Box({0.5f, 1}, {0, -180}, {760, 100}), Palette::Coral);
    banner->raycastTarget = false;
    AddLocalizedText(banner->transform(), "Text", Full(), TextKeys::levelRewardUnlocked, 56, Palette::White);
    popup->unlockedBanner = banner->gameObject();

    popup->continueButton = AddLocalizedButton(c, "Continue", Box({0.5f, 0}, {0, 60}, {600, 220}),
                                               TextKeys::buttonContinue, Palette::Sky, 68);
    popup->equipButton = AddLocalizedButton(c, "Equip", Box({0.5f, 0}, {0, 300}, {600, 220}),
                                            TextKeys::buttonEquip, Palette::Grass, 68);
    return popup;
}

void UILevelRewardsPopup::OnSetup() {
    // Handlers capture the popup and are kept in its clicks list, which is only appended to; set
    // up once.
    if (continueButton) clicks.push_back(continueButton->onClick.Subscribe([this] { Continue(); }));
    if (equipButton) clicks.push_back(equipButton->onClick.Subscribe([this] { EquipAndContinue(); }));
}

// onClosed may be empty; Close tests it before calling.
void UILevelRewardsPopup::Show(std::function<void()> onClosed) {
    UIMenu::Show();
    closing = false;
    callback = std::move(onClosed);
    // Without an application the popup still opens, on a default reward.
    currentRewardData =
        appController ? appController->LevelRewardsController().GetNextUnlock() : LevelRewardData{};
    const LevelRewardData& data = currentRewardData;
    for (UIIncrementableGauge* gauge : {unlockGauge.Get(), gaugeImage.Get()}) {
        if (!gauge) continue;
        // The reset has to come before the target: from 0.25 to 0.5 the bar jumps to a quarter,
        // then grows to half. In the other order the reset would come on top of the new target.
        gauge->QuickResetToLevel(0, data.previousUnlockRatio);
        gauge->SetTargetValue(data.unlockRatio, 0);
    }
    if (unlockCounter) {
        // The cast drops the fraction, so a ratio of 0.375 starts the count at 37.
        unlockCounter->Init(static_cast<std::int64_t>(data.previousUnlockRatio * 100.0f));
        unlockCounter->SetTargetValue(static_cast<std::int64_t>(data.unlockRatio * 100.0f));
    }
    // Reaching 1 decides the banner, the Equip button and the animation together; below it only
    // Continue is offered.
    const bool won = data.unlockRatio >= 1.0f;
    if (animator) animator->SetBool("Win", won);
    if (unlockedBanner) unlockedBanner->SetActive(won);
    if (equipButton) equipButton->gameObject()->SetActive(won);
    // The locked element may be of another kind than a category; the cast then gives null and the
    // picture and name stay as they were.
    const auto* category = dynamic_cast<const CategoryDef*>(data.levelLockedElem);
    if (category) {
        if (teaserImage) uibuild::SetPicture(*teaserImage, category->thumbnail);
        if (backgroundTeaserImage) backgroundTeaserImage->sprite = "";
        const LocalizationManager* l10n = LocalizationManager::Instance();
        if (titleTeaser)
            titleTeaser->text = l10n ? l10n->Localize(category->displayName) : category->displayName;
    }
}

void UILevelRewardsPopup::Continue() {
    // Guards against a second press, or a press on the other button, while the popup is on its way
    // out.
    if (closing || !appController) return;
    OnInteraction("Continue");
    Close();
    LevelRewardsPopup::Continue(*appController, currentRewardData);
}

void UILevelRewardsPopup::EquipAndContinue() {
    if (closing || !appController) return;
    OnInteraction("EquipAndContinue");
    Close();
    LevelRewardsPopup::EquipAndContinue(*appController, currentRewardData);
}

// The flag goes up first, so a button call made from inside the callback returns at once. The
// callback runs before Hide, while the popup is still shown, and before the reward rule its caller
// applies next.
void UILevelRewardsPopup::Close() {
    closing = true;
    if (callback) callback();
    Hide();
}

}  // namespace gr
