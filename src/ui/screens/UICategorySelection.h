#pragma once

// UICategorySelection: the screen where the player picks the category of the next level. One slot per
// category (all of them, in their authored order; the current one cannot be pressed), and after them a
// random button when the count is odd, so the grid of two columns stays full. With the feature
// CHANGE_CATEGORY_RV_AFTER every choice costs a rewarded video (the slots wear a video badge); otherwise
// the video was watched before the screen opened and choices are free. A choice forces the category for
// the next level and quits to the menu, which prepares that level; Close keeps the current category.

#include <functional>
#include <string>
#include <vector>

#include "core/CoreDef.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/framework/UIMenu.h"

namespace gr {

struct UICategorySlot {
    const CategoryDef* category = nullptr;  // none: the random button
    Button* button = nullptr;
    Image* thumb = nullptr;
    bool current = false;
    bool withVideo = false;
};

class UICategorySelection : public UIMenu {
public:
    Ref<RectTransform> catCont;
    Ref<Button> closeButton;

    void Build();
    void Show() override;
    void Close();
    void OnSlotClicked(const CategoryDef* category);
    void OnRandomClicked();

    const std::vector<UICategorySlot>& Slots() const { return slots; }
    bool VideoPerChoice() const;

private:
    void CreateSlots();
    // Runs the action at once, or after a rewarded video watched to the end when choices cost one.
    void DoWithRV(std::function<void()> action);

    std::vector<UICategorySlot> slots;
    std::vector<Subscription> slotClicks;
    std::vector<Subscription> clicks;
};

}  // namespace gr
