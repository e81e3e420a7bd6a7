/*
 * Lays out a panel of three switches and one cycling button and ties them to static preferences.
 * The component holds no copy of a choice: a handler writes straight to the preference, and Open
 * reads the stored values back into the controls. Build has to run first, since Open skips a
 * control that does not exist yet.
 */
#include "ui/screens/UIAccessibility.h"

#include <algorithm>
#include <string>

#include "actors/contestants/ContestantPalette.h"
#include "core/TextKeys.h"
#include "meta/app/GuideMe.h"
#include "platform/engine/GameObject.h"
#include "toolkit/localization/LocalizationManager.h"
#include "ui/framework/UIBuild.h"
#include "ui/screens/UISwitchRow.h"

namespace gr {
namespace {

// Without a localization manager the label falls back to the bare number and sign, such as "125%".
std::string PercentLabel(int percent) {
    LocalizationManager* l10n = LocalizationManager::Instance();
    return l10n ? l10n->LocalizeFormat(TextKeys::settingsTextSizePercent, percent)
                : std::to_string(percent) + "%";
}

}  // namespace

void UIAccessibility::Build() {
    using namespace uibuild;
    Transform* panel = transform();
    AddLocalizedText(panel, "Title", Box({0.5f, 1.0f}, {0, -20}, {800, 150}), TextKeys::settingsAccessibility,
                     80);
    colourBlindToggle = AddSwitchRow(panel, "ColourBlind", RowTop(0), TextKeys::settingsColourBlind);

    // The text size: a row like a switch's, its size in use where the switch's track would be.
    Button* size = AddButton(panel, "TextSize", Box({0.5f, 1.0f}, {0, RowTop(1)}, {760, kSwitchRowHeight}),
                             "", Palette::Sky);
    AddLocalizedText(size->transform(), "Label", Box({0.0f, 0.5f}, {40, 0}, {460, kSwitchRowHeight}),
                     TextKeys::settingsTextSize, 60, Palette::White, TextAnchor::MiddleLeft);
    Image* pill = AddImage(size->transform(), "Value", Box({1.0f, 0.5f}, {-40, 0}, {200, 100}), Palette::Sun);
    // The pill lies over the button, so it lets presses through to it.
    pill->raycastTarget = false;
    textSizeValue = AddText(pill->transform(), "Label", Full(), "", 52, Palette::Ink);
    textSizeButton = size;
    subscriptions.push_back(size->onClick.Subscribe([this] { NextTextSize(); }));
    reduceMotionToggle = AddSwitchRow(panel, "ReduceMotion", RowTop(2), TextKeys::settingsReduceMotion);
    guideMeToggle = AddSwitchRow(panel, "GuideMe", RowTop(3), TextKeys::settingsGuideMe);

    backButton = AddLocalizedButton(panel, "Back", Box({0.5f, 0.0f}, {0, 80}, {480, 190}),
                                    TextKeys::buttonBack, Palette::Coral);

    subscriptions.push_back(
        colourBlindToggle->onValueChanged.Subscribe([this](bool on) { ToggleColourBlind(on); }));
    subscriptions.push_back(
        reduceMotionToggle->onValueChanged.Subscribe([this](bool on) { ToggleReduceMotion(on); }));
    subscriptions.push_back(guideMeToggle->onValueChanged.Subscribe([this](bool on) { ToggleGuideMe(on); }));
}

void UIAccessibility::Open() {
    // Set without notifying: otherwise showing a stored choice would fire onValueChanged and run
    // the handler that writes the preference again.
    if (Toggle* t = colourBlindToggle.Get()) t->SetIsOnWithoutNotify(ContestantPalette::Enabled());
    if (Toggle* t = reduceMotionToggle.Get()) t->SetIsOnWithoutNotify(Accessibility::ReduceMotion());
    if (Toggle* t = guideMeToggle.Get()) t->SetIsOnWithoutNotify(GuideMe::Enabled());
    RefreshTextSize();
}

void UIAccessibility::ToggleColourBlind(bool on) {
    ContestantPalette::SetEnabled(on);
}

void UIAccessibility::SetTextSize(int percent) {
    Accessibility::SetTextSizePercent(percent);
    // Runs after the store, because the label is read back from the preference and not from the
    // argument.
    RefreshTextSize();
}

void UIAccessibility::ToggleReduceMotion(bool on) {
    Accessibility::SetReduceMotion(on);
}

void UIAccessibility::ToggleGuideMe(bool on) {
    GuideMe::SetEnabled(on);
}

void UIAccessibility::NextTextSize() {
    const auto& sizes = Accessibility::kTextSizes;
    const auto at = std::find(sizes.begin(), sizes.end(), Accessibility::TextSizePercent());
    // 100 gives 125, and 150, the last entry, wraps to the first. A stored size that is not in the
    // list also restarts at the first; that test comes first, so the iterator is not moved past
    // the end.
    SetTextSize(at == sizes.end() || at + 1 == sizes.end() ? sizes.front() : *(at + 1));
}

void UIAccessibility::RefreshTextSize() {
    if (Text* value = textSizeValue.Get()) value->text = PercentLabel(Accessibility::TextSizePercent());
}

}  // namespace gr
