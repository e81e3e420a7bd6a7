#pragma once

// UIAccessibility: the accessibility panel of the settings popup, laid over the settings card in the
// card's own look. The colour-blind palette, the text size (100 / 125 / 150 %: each press of its row moves
// to the next size, the size in use written on the right), reduced motion and Guide me (a tone and pulses
// that lead to the target); every choice is a preference (ContestantPalette, Accessibility, GuideMe), so it
// outlives a restart and, on the web, a reload. Back returns to the card.
//
// Rows run top down under the title, RowTop(0) to RowTop(kRowCount - 1); the rows from kFirstFreeRow on
// are free for more choices (a switch is uibuild::AddSwitchRow(panel, name, RowTop(row), key)), and the
// Back button stays clear of every one of them.
//
//   UIAccessibility* view = panel->AddComponent<UIAccessibility>();
//   view->Build();
//   view->Open();          // shows the stored choices

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "toolkit/util/Accessibility.h"

namespace gr {

class UIAccessibility : public Component {
public:
    static constexpr int kRowCount = 5;
    static constexpr int kFirstFreeRow = 4;
    // Top of a row from the panel's top, reference pixels (the rows are uibuild::kSwitchRowHeight high).
    static constexpr float RowTop(int row) { return -180.0f - 200.0f * static_cast<float>(row); }

    Ref<Toggle> colourBlindToggle;
    Ref<Button> textSizeButton;
    Ref<Text> textSizeValue;  // "125 %", the size in use
    Ref<Toggle> reduceMotionToggle;
    Ref<Toggle> guideMeToggle;
    Ref<Button> backButton;

    // Builds the panel's content on this object (a rect the size of the card).
    void Build();
    // Shows the stored choices.
    void Open();
    void ToggleColourBlind(bool on);
    void SetTextSize(int percent);
    void NextTextSize();  // 100, 125, 150, then 100 again
    void ToggleReduceMotion(bool on);
    void ToggleGuideMe(bool on);

private:
    void RefreshTextSize();
    std::vector<Subscription> subscriptions;
};

}  // namespace gr
