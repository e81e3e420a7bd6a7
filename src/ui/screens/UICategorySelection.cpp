/*
 * Shows a two-column grid of choices and carries the chosen one to the core game. Show rebuilds
 * the grid each time from the game's definition. A press goes through OnSlotClicked or
 * OnRandomClicked to DoWithRV, which runs the choice at once or after a watched video; the choice
 * then sets the category, quits and hides the screen. The slots hold plain pointers to buttons and
 * categories, so a copy of one must not be kept past the next rebuild.
 */
#include "ui/screens/UICategorySelection.h"

#include <algorithm>
#include <memory>

#include "core/ABFeatures.h"
#include "core/TextKeys.h"
#include "match/CoreController.h"
#include "platform/engine/GameObject.h"
#include "platform/publisher/PublisherSdk.h"
#include "toolkit/localization/LocalizationManager.h"
#include "ui/framework/UIBuild.h"
#include "ui/widgets/UIUtil.h"

namespace gr {
namespace {

constexpr float kSlotWidth = 460.0f;
constexpr float kSlotMaxHeight = 300.0f;
constexpr float kSlotGap = 20.0f;
constexpr float kThumbMargin = 16.0f;
constexpr float kThumbMax = 140.0f;
// The grid's height on the shortest safe area (a landscape window): the slots share it.
constexpr float kGridHeight = 860.0f;

}  // namespace

void UICategorySelection::Build() {
    using namespace uibuild;
    // The backdrop hangs on the screen itself and covers it whole, while the controls below stay
    // inside the safe area.
    AddImage(transform(), "Backdrop", Full(), glm::vec4(0.12f, 0.42f, 0.70f, 0.95f));
    Transform* area = AddSafeArea(transform())->transform();
    AddLocalizedText(area, "Title", Box({0.5f, 1.0f}, {0, -110}, {900, 190}),
                     TextKeys::categorySelectionTitle, 76);
    // Stretched over the area with 40 free at each side, 240 at the top for the title and 260 at
    // the bottom for Close.
    catCont = AddRect(area, "Slots",
                      {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -240.0f}, {-80.0f, -500.0f}});
    Button* close = AddLocalizedButton(area, "Close", Box({0.5f, 0.0f}, {0, 150}, {520, 190}),
                                       TextKeys::buttonClose, Palette::Coral);
    closeButton = close;
    // Kept apart from slotClicks, which is emptied on each rebuild; this subscription has to last
    // as long as the button.
    clicks.push_back(close->onClick.Subscribe([this] { Close(); }));
}

bool UICategorySelection::VideoPerChoice() const {
    const AppController* app = appController.Get();
    // Without an app controller choices count as free.
    return app != nullptr && app->Features().IsFeatureActive(ABFeatures::CHANGE_CATEGORY_RV_AFTER);
}

void UICategorySelection::Show() {
    UIMenu::Show();
    CreateSlots();
}

void UICategorySelection::CreateSlots() {
    // The click subscriptions go before the buttons they belong to are destroyed.
    slotClicks.clear();
    if (RectTransform* cont = catCont.Get()) {
        const std::vector<Transform*> old = cont->transform()->Children();
        for (Transform* child : old) Object::Destroy(child->gameObject());
    }
    slots.clear();
    AppController* app = appController.Get();
    // Without a game definition the grid stays empty, the old slots being gone already; Close
    // still works.
    if (app == nullptr || app->coreGame == nullptr || app->coreGame->def == nullptr) return;
    CoreController& core = *app->coreGame;
    const bool video = VideoPerChoice();
    const std::vector<CategoryDef>& categories = core.def->categories;
    // Seven categories make eight slots, and the eighth, with no category, is the random button.
    // Six stay six, without a random button.
    const std::size_t count = categories.size() + (categories.size() % 2 == 1 ? 1 : 0);
    const int rows = static_cast<int>((count + 1) / 2);
    // Four rows share the height as (860 - 3 * 20) / 4 = 200 each, two rows would get 420 and are
    // held to 300. The lower bound keeps slots large enough to press, even if many rows then
    // outgrow the grid height. The max avoids a division by zero when there are no categories.
    const float slotHeight = std::clamp((kGridHeight - (rows - 1) * kSlotGap) / std::max(rows, 1),
                                        uibuild::kMinTouchTarget * 1.6f, kSlotMaxHeight);
    for (std::size_t i = 0; i < count; ++i) {
        UICategorySlot slot;
        // Points into the definition's own list, and the current category is recognised by
        // address, not by id. The definition must therefore stay in place while the slots are in
        // use.
        slot.category = i < categories.size() ? &categories[i] : nullptr;
        slot.current = slot.category != nullptr && slot.category == core.CurrentCategoryDef;
        slot.withVideo = video;
        if (RectTransform* cont = catCont.Get()) {
            const int column = static_cast<int>(i % 2), row = static_cast<int>(i / 2);
            // The two columns are centred at -240 and 240, which leaves the gap of 20 between
            // slots 460 wide.
            const float x = (column == 0 ? -1.0f : 1.0f) * (kSlotWidth + kSlotGap) / 2.0f;
            const float y = -row * (slotHeight + kSlotGap) - slotHeight / 2.0f;
            const std::string label = slot.category ? UIUtil::Localized(slot.category->displayName)
                                                    : UIUtil::Localized(TextKeys::buttonRandom);
            const glm::vec4 colour = slot.current    ? uibuild::Palette::Sun
                                     : slot.category ? uibuild::Palette::Sky
                                                     : uibuild::Palette::Grape;
            slot.button =
                uibuild::AddButton(cont->transform(), slot.category ? "Slot_" + slot.category->id : "Random",
                                   uibuild::Box({0.5f, 1.0f}, {x, y}, {kSlotWidth, slotHeight}),
                                   (video ? "\xE2\x96\xB6 " : "") + label, colour, 42);
            slot.button->interactable = !slot.current;
            if (slot.category != nullptr && !slot.category->thumbnail.empty()) {
                // The picture at the slot's left end, the name beside it: neither covers the other.
                const float side = std::min(slotHeight - 2.0f * kThumbMargin, kThumbMax);
                slot.thumb = uibuild::AddImage(slot.button->transform(), "Thumb",
                                               uibuild::Box({0.0f, 0.5f}, {kThumbMargin, 0}, {side, side}),
                                               uibuild::Palette::White);
                // With a picture 140 wide the label is narrowed by 172 and shifted right by 78, so
                // in a slot of 460 it runs from 164 to 452.
                if (Transform* label = slot.button->transform()->Find("Label"))
                    RectTransform::Of(label->gameObject())
                        ->SetLayout({{0.0f, 0.0f},
                                     {1.0f, 1.0f},
                                     {0.5f, 0.5f},
                                     {(side + kThumbMargin) / 2.0f, 0.0f},
                                     {-(side + 2.0f * kThumbMargin), 0.0f}});
                uibuild::SetPicture(*slot.thumb, slot.category->thumbnail);
                slot.thumb->preserveAspect = true;
                slot.thumb->raycastTarget = false;
            }
            // The callback takes a copy of the pointer, since the local slot is gone by the time
            // of a press.
            const CategoryDef* category = slot.category;
            slotClicks.push_back(slot.button->onClick.Subscribe([this, category] {
                if (category)
                    OnSlotClicked(category);
                else
                    OnRandomClicked();
            }));
        }
        slots.push_back(slot);
    }
}

void UICategorySelection::DoWithRV(std::function<void()> action) {
    AppController* app = appController.Get();
    if (!VideoPerChoice()) {
        action();
        return;
    }
    if (app == nullptr || app->publisher == nullptr) return;
    // A video that is not watched to its end drops the action: nothing changes and the screen
    // stays open for another try.
    app->publisher->ShowRewardedVideo([action = std::move(action)](bool watched) {
        if (watched) action();
    });
}

void UICategorySelection::OnSlotClicked(const CategoryDef* category) {
    AppController* app = appController.Get();
    if (app == nullptr || category == nullptr) return;
    if (app->coreGame && category == app->coreGame->CurrentCategoryDef)
        return;  // the current one is not a choice
    Ref<AppController> owner = app;
    Ref<UICategorySelection> self = this;  // a video's answer may come after the screen is gone
    // The game is checked again inside, because time may have passed since the press. The category
    // is set before Quit, as the menu prepares the next level on the way out. Hiding comes last
    // and is skipped if the screen no longer exists.
    DoWithRV([self, owner, category] {
        AppController* a = owner.Get();
        if (a == nullptr || a->coreGame == nullptr) return;
        a->coreGame->ForceCategory(category);
        a->Quit();
        if (UICategorySelection* screen = self.Get()) screen->Hide();
    });
}

void UICategorySelection::OnRandomClicked() {
    // No null check is needed here: the callback tests the controller when it runs.
    Ref<AppController> owner = appController.Get();
    Ref<UICategorySelection> self = this;
    DoWithRV([self, owner] {
        AppController* a = owner.Get();
        if (a == nullptr || a->coreGame == nullptr) return;
        a->coreGame->RandomizeCategory();
        a->Quit();
        if (UICategorySelection* screen = self.Get()) screen->Hide();
    });
}

void UICategorySelection::Close() {
    AppController* app = appController.Get();
    if (app != nullptr && app->coreGame != nullptr) {
        // Forces the category in play, so the level prepared after Quit keeps it. Closing never
        // goes through DoWithRV and so costs no video.
        app->coreGame->ForceCategory(app->coreGame->CurrentCategoryDef);
        app->Quit();
    }
    Hide();
}

}  // namespace gr
