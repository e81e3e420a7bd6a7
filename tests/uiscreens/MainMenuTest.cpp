// The main menu on the real application: the category shuffle and what it lands on, the buttons the A/B
// features switch, the props button's count and price, and the category selection's slots, random button,
// video rule and Close.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ABFeatures.h"
#include "meta/AppTestKit.h"
#include "meta/props/UnlockablePropsController.h"
#include "platform/engine/ImageHeader.h"
#include "platform/engine/Resources.h"
#include "ui/framework/UIFramework.h"
#include "ui/screens/UICategorySelection.h"
#include "ui/screens/UIMainMenu.h"

namespace gr {
namespace {

class MainMenuTest : public apptest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        if (HasFatalFailure()) return;
        Canvas::SetScreenSize({1080.0f, 1920.0f});
        Canvas* canvas = uibuild::CreateCanvas(*scene, "UI", 10);
        menu = uibuild::CreateMenu<UIMainMenu>(canvas->transform(), "UIMainMenu", {.animated = false});
        menu->Build();
        selection = uibuild::CreateMenu<UICategorySelection>(canvas->transform(), "UICategorySelection",
                                                             {.animated = false});
        selection->Build();
        menu->catSelection = selection;
        publisher->SetAutoComplete(true);
    }
    void Start() {
        StartApp();
        menu->Setup(app);
        selection->Setup(app);
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.05f) scene->Tick(0.05f);
    }
    // The category the next level asks, after the menu's Quit.
    const CategoryDef* Current() { return Core().CurrentCategoryDef; }

    UIMainMenu* menu = nullptr;
    UICategorySelection* selection = nullptr;
};

TEST_F(MainMenuTest, ShuffleShowsRandomPicturesThenTheCategory) {
    features.Set(ABFeatures::CHANGE_CATEGORY, true);
    Start();
    menu->shuffleCatCount = 2.5f;
    menu->shuffleCatDt = 0.1f;
    app->Quit();  // a new level is prepared: the shuffle runs
    EXPECT_TRUE(menu->shuffling);
    EXPECT_TRUE(menu->categoryAnim->GetBool("Shuffle"));
    // Each picture turns in like a card over its step: edge-on when it comes, square when the next comes.
    const Transform* picture = menu->categoryImg->transform();
    EXPECT_FLOAT_EQ(picture->localScale().x, 0.0f);
    float narrowest = 1.0f;
    for (int i = 0; i < 20; ++i) {
        scene->Tick(0.01f);
        if (menu->shuffling) narrowest = std::min(narrowest, picture->localScale().x);
    }
    EXPECT_LT(narrowest, 0.2f);
    Run(1.0f);
    EXPECT_FALSE(menu->shuffling);
    EXPECT_FALSE(menu->categoryAnim->GetBool("Shuffle"));
    EXPECT_FLOAT_EQ(picture->localScale().x, 1.0f);
    ASSERT_EQ(menu->shownCategories.size(), 4u);  // three random pictures, then the real one
    EXPECT_EQ(menu->shownCategories.back(), Current());
    EXPECT_EQ(menu->category->text, Current()->displayName);  // no locale loaded here: the key shows

    // A forced category is shown at once.
    Core().ForceCategory(&Core().def->categories[1]);
    app->Quit();
    EXPECT_FALSE(menu->shuffling);
    ASSERT_EQ(menu->shownCategories.size(), 1u);
    EXPECT_EQ(menu->shownCategories[0], &Core().def->categories[1]);
}

// The card's picture box is wider than high; each category's picture is drawn in it at its own shape,
// as large as the box allows and centred, not stretched to the box.
TEST_F(MainMenuTest, TheCategoryPictureKeepsItsShapeInTheWideCard) {
    Start();
    const Image& picture = *menu->categoryImg;
    const Rect box = RectTransform::Of(picture.gameObject())->rect();
    ASSERT_GT(box.width, box.height * 1.2f);
    for (const CategoryDef& category : Core().def->categories) {
        SCOPED_TRACE(category.id);
        Core().ForceCategory(&category);
        app->Quit();
        ASSERT_EQ(picture.sprite, category.thumbnail);
        const std::optional<std::string> bytes = Resources::ReadText(category.thumbnail);
        ASSERT_TRUE(bytes);
        const std::optional<ImageHeader> header = ReadImageHeader(*bytes);
        ASSERT_TRUE(header);
        const Rect drawn = picture.DrawRect();
        EXPECT_NEAR(drawn.width / drawn.height, static_cast<float>(header->width) / header->height, 1e-3f);
        EXPECT_NEAR(std::max(drawn.width / box.width, drawn.height / box.height), 1.0f, 1e-3f);
        EXPECT_NEAR(drawn.center().x, box.center().x, 1e-3f);
        EXPECT_NEAR(drawn.center().y, box.center().y, 1e-3f);
    }
}

TEST_F(MainMenuTest, WithoutTheFeatureNoShuffleAndNoSelectionButton) {
    Start();
    app->Quit();
    EXPECT_FALSE(menu->shuffling);
    ASSERT_EQ(menu->shownCategories.size(), 1u);
    menu->Show();
    EXPECT_FALSE(menu->catSelectionButton->gameObject()->activeSelf());
    EXPECT_FALSE(menu->catSelectionButtonNoRV->gameObject()->activeSelf());
    EXPECT_FALSE(menu->propsButton->gameObject()->activeSelf());

    features.Set(ABFeatures::CHANGE_CATEGORY, true);
    features.Set(ABFeatures::PROPS_UNLOCK, true);
    menu->Show();
    EXPECT_TRUE(menu->catSelectionButton->gameObject()->activeSelf());
    EXPECT_FALSE(menu->catSelectionButtonNoRV->gameObject()->activeSelf());
    EXPECT_TRUE(menu->propsButton->gameObject()->activeSelf());
    features.Set(ABFeatures::CHANGE_CATEGORY_RV_AFTER, true);
    menu->Show();
    EXPECT_FALSE(menu->catSelectionButton->gameObject()->activeSelf());
    EXPECT_TRUE(menu->catSelectionButtonNoRV->gameObject()->activeSelf());
}

TEST_F(MainMenuTest, PropsButtonCountsAndBuysTheNextProp) {
    features.Set(ABFeatures::PROPS_UNLOCK, true);
    Start();
    menu->Show();
    UIPropsButton& props = *menu->propsButton;
    const int all = static_cast<int>(app->PropsController().GetAllProps().size());
    ASSERT_GT(all, 1);
    EXPECT_EQ(props.count->text, "0/" + std::to_string(all));
    EXPECT_FALSE(props.full);
    const std::int64_t price = app->PropsController().GetPurchaseNextCost().count;
    EXPECT_EQ(props.cost->text, std::to_string(price));

    RectTransform* rect = RectTransform::Of(props.button->gameObject());
    const glm::vec2 rest = rect->anchoredPosition();
    props.button->onClick.Invoke();  // no coins: a shake, nothing bought
    EXPECT_EQ(props.notEnough, 1);
    EXPECT_EQ(app->PropsController().GetUnLockedProps().size(), 0u);
    float widest = 0.0f;
    for (int i = 0; i < 20; ++i) {
        scene->Tick(1.0f / 60.0f);
        widest = std::max(widest, std::abs(rect->anchoredPosition().x - rest.x));
    }
    EXPECT_GT(widest, 10.0f);
    Run(0.5f);
    EXPECT_EQ(rect->anchoredPosition(), rest);
    EXPECT_FALSE(props.anim->GetBool("Full"));

    app->WinCurrencies(price);
    props.button->onClick.Invoke();
    EXPECT_EQ(app->PropsController().GetUnLockedProps().size(), 1u);
    EXPECT_EQ(app->GetCurrencies(), 0);
    EXPECT_EQ(props.count->text, "1/" + std::to_string(all));

    app->PropsController().UnlockAll();
    props.Refresh();
    EXPECT_TRUE(props.full);
    EXPECT_TRUE(props.anim->GetBool("Full"));
    EXPECT_EQ(props.count->text, std::to_string(all) + "/" + std::to_string(all));
}

TEST_F(MainMenuTest, SelectionSlotsRandomButtonAndTheCurrentOne) {
    features.Set(ABFeatures::CHANGE_CATEGORY, true);
    features.Set(ABFeatures::CHANGE_CATEGORY_RV_AFTER, true);  // opens at once, each choice costs a video
    Start();
    // An odd count of categories: one more when the shipped data has an even count.
    if (Core().def->categories.size() % 2 == 0) {
        auto odd = std::make_shared<CoreDef>(*Core().def);
        odd->categories.push_back(odd->categories.front());
        odd->categories.back().id = "extra";
        Core().def = odd;
        app->Quit();
        Run(2.0f);
    }
    menu->Show();
    menu->ChangeCategory();
    ASSERT_TRUE(selection->gameObject()->activeSelf());
    const std::vector<CategoryDef>& categories = Core().def->categories;
    ASSERT_EQ(categories.size() % 2, 1u);
    const std::vector<UICategorySlot>& slots = selection->Slots();
    ASSERT_EQ(slots.size(), categories.size() + 1);
    EXPECT_EQ(slots.back().category, nullptr);  // the random button last
    int currentSlots = 0;
    for (std::size_t i = 0; i < categories.size(); ++i) {
        EXPECT_EQ(slots[i].category, &categories[i]);
        EXPECT_TRUE(slots[i].withVideo);
        EXPECT_EQ(slots[i].button->interactable, !slots[i].current);
        currentSlots += slots[i].current ? 1 : 0;
    }
    EXPECT_EQ(currentSlots, 1);

    // A choice costs a video: refused when the video is not watched, taken when it is.
    const CategoryDef* other = nullptr;
    for (const UICategorySlot& slot : slots)
        if (slot.category && !slot.current) other = slot.category;
    publisher->SetRewardedAvailable(false);
    selection->OnSlotClicked(other);
    Run(0.2f);
    EXPECT_NE(Current(), other);
    publisher->SetRewardedAvailable(true);
    selection->OnSlotClicked(other);
    Run(6.0f);
    EXPECT_EQ(Current(), other);
    EXPECT_TRUE(Core().CurrentCategoryWasForced);
}

TEST_F(MainMenuTest, EvenCountHasNoRandomButtonAndCloseKeepsTheCategory) {
    features.Set(ABFeatures::CHANGE_CATEGORY, true);
    Start();
    // An even count of categories: one more when the shipped data has an odd count.
    auto even = std::make_shared<CoreDef>(*Core().def);
    if (even->categories.size() % 2 == 1) {
        even->categories.push_back(even->categories.front());
        even->categories.back().id = "extra";
    }
    Core().def = even;
    app->Quit();
    Run(2.0f);
    selection->Show();
    EXPECT_EQ(selection->Slots().size(), even->categories.size());
    for (const UICategorySlot& slot : selection->Slots()) {
        EXPECT_NE(slot.category, nullptr);
        EXPECT_FALSE(slot.withVideo);
    }
    const CategoryDef* kept = Current();
    selection->Close();
    EXPECT_EQ(Current(), kept);
    EXPECT_TRUE(Core().CurrentCategoryWasForced);  // kept, not shuffled again
    EXPECT_FALSE(selection->gameObject()->activeSelf());
}

}  // namespace
}  // namespace gr
