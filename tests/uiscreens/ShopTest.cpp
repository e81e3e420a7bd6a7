// The shop on the real application: the gacha's highlight hops with its slowing rhythm and never lands on
// the same cell twice in a row, the draw is paid only when the highlight lands, a draw that cannot be paid
// changes nothing, and a locked skin is previewed with its price before it is bought.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "actors/camera/CamController.h"
#include "actors/contestants/Opponent.h"
#include "meta/AppTestKit.h"
#include "meta/customizables/PlayerSkinController.h"
#include "toolkit/util/Accessibility.h"
#include "ui/framework/UIFramework.h"
#include "ui/screens/UIShop.h"

namespace gr {
namespace {

class ShopTest : public apptest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        if (HasFatalFailure()) return;
        Canvas::SetScreenSize({1080.0f, 1920.0f});
        Canvas* canvas = uibuild::CreateCanvas(*scene, "UI", 10);
        shop = uibuild::CreateMenu<UIShop>(canvas->transform(), "UIShop", {.animated = false});
        shop->Build();
        StartApp();
        shop->Setup(app);
        shop->Show();
        panel = shop->lastPanel;
    }

    int Highlighted() const {
        for (std::size_t i = 0; i < panel->Slots().size(); ++i)
            if (panel->Slots()[i].gachaHighlight) return static_cast<int>(i);
        return -1;
    }

    UIShop* shop = nullptr;
    UICharacPanel* panel = nullptr;
};

// Under reduced motion the highlight does not flick from cell to cell: the hops take as long, unseen, and
// only the drawn cell lights, without growing; the draw is paid and equipped as before.
TEST_F(ShopTest, ReducedMotionLightsOnlyTheDrawnCell) {
    Accessibility::SetReduceMotion(true);
    app->WinCurrencies(10000);
    const GachaDef& gacha = app->metaDef->gachaDef;
    panel->gachaButton->onClick.Invoke();
    ASSERT_TRUE(panel->GachaRunning());
    std::vector<int> cells{Highlighted()};
    float largest = 1.0f;
    const float start = Time::time();
    while (panel->GachaRunning() && Time::time() - start < 5.0f) {
        scene->Tick(0.001f);
        const int now = Highlighted();
        if (panel->GachaRunning() && now != cells.back()) cells.push_back(now);
        for (const UICharacSlot& slot : panel->Slots())
            largest = std::max(largest, slot.button->transform()->localScale().x);
    }
    Accessibility::SetReduceMotion(false);
    ASSERT_FALSE(panel->GachaRunning());
    ASSERT_EQ(cells.size(), 2u) << "no highlight, then the drawn cell's";
    EXPECT_EQ(cells[0], -1);
    EXPECT_TRUE(panel->Slots()[cells[1]].gachaResult);
    EXPECT_EQ(largest, 1.0f);
    float hops = 0.0f;
    for (int k = 0; k < gacha.stepCount; ++k) hops += gacha.stepStartDuration + k * gacha.stepIncDuration;
    EXPECT_NEAR(Time::time() - start, hops + 0.25f, 0.01f) << "as long as the hops it hides";
    EXPECT_EQ(app->PlayerSkinController().GetCurrent(), panel->Slots()[cells[1]].skin);
}

TEST_F(ShopTest, GachaHopsSlowDownThenPaysAndEquipsTheDrawnSkin) {
    ASSERT_EQ(panel->rarity, PlayerSkinRarity::COMMON);
    const GachaDef& gacha = app->metaDef->gachaDef;
    ASSERT_EQ(gacha.stepCount, 10);
    app->WinCurrencies(10000);
    const std::int64_t before = app->GetCurrencies();
    const int cost = app->GetGachaCost(PlayerSkinRarity::COMMON);

    panel->gachaButton->onClick.Invoke();
    ASSERT_TRUE(panel->GachaRunning());
    EXPECT_FALSE(panel->gachaButton->gameObject()->activeSelf());
    EXPECT_FALSE(panel->freeCoinsButton->gameObject()->activeSelf());

    // Record when the highlighted cell changes, ticking a millisecond at a time, and how far each
    // highlighted cell pops while it holds the highlight.
    std::vector<int> cells{Highlighted()};
    std::vector<float> changes{Time::time()};
    std::vector<float> pops{1.0f};
    const float start = Time::time();
    while (panel->GachaRunning() && Time::time() - start < 5.0f) {
        EXPECT_EQ(app->GetCurrencies(), before);  // nothing paid while it hops
        scene->Tick(0.001f);
        const int now = Highlighted();
        if (panel->GachaRunning() && now != cells.back()) {
            cells.push_back(now);
            changes.push_back(Time::time());
            pops.push_back(1.0f);
        }
        if (now >= 0)
            pops.back() = std::max(pops.back(), panel->Slots()[now].button->transform()->localScale().x);
    }
    ASSERT_FALSE(panel->GachaRunning());
    // Ten hops then the result: 0.05, 0.07 ... 0.23 s each hop, 0.25 s on the result.
    ASSERT_EQ(cells.size(), 11u);
    for (std::size_t i = 1; i < cells.size(); ++i) {
        EXPECT_NEAR(changes[i] - changes[i - 1], gacha.stepStartDuration + (i - 1) * gacha.stepIncDuration,
                    0.0025f)
            << "hop " << i;
        EXPECT_NE(cells[i], cells[i - 1]);
    }
    EXPECT_NEAR(Time::time() - changes.back(), 0.25f, 0.0025f);
    // Every landing of the highlight is a hop: the cell grows (the first hop, 0.05 s long, reaches about
    // 1.12 of its size), and every cell is back to its size once the draw is done.
    for (std::size_t i = 1; i < pops.size(); ++i) EXPECT_GT(pops[i], 1.08f) << "hop " << i;
    for (int i = 0; i < 30; ++i) scene->Tick(1.0f / 60.0f);
    for (const UICharacSlot& slot : panel->Slots())
        EXPECT_FLOAT_EQ(slot.button->transform()->localScale().x, 1.0f) << slot.skin->name;

    EXPECT_EQ(app->GetCurrencies(), before - cost);
    const UICharacSlot& result = panel->Slots()[cells.back()];
    EXPECT_TRUE(result.gachaResult);
    EXPECT_TRUE(app->PlayerSkinController().IsUnlocked(*result.skin));
    EXPECT_EQ(app->PlayerSkinController().GetCurrent(), result.skin);
    EXPECT_EQ(panel->CurrentSelection(), result.skin);
    EXPECT_TRUE(panel->gachaButton->gameObject()->activeSelf());
}

TEST_F(ShopTest, UnaffordableDrawChangesNothing) {
    ASSERT_LT(app->GetCurrencies(), app->GetGachaCost(PlayerSkinRarity::COMMON));
    const PlayerSkinDef* equipped = app->PlayerSkinController().GetCurrent();
    RectTransform* button = RectTransform::Of(panel->gachaButton->gameObject());
    const glm::vec2 rest = button->anchoredPosition();
    panel->gachaButton->onClick.Invoke();
    EXPECT_FALSE(panel->GachaRunning());
    EXPECT_EQ(panel->tooExpensiveCount, 1);
    EXPECT_EQ(app->PlayerSkinController().GetCurrent(), equipped);
    // "TooExpensive": the button shakes side to side, then stands where it stood.
    float widest = 0.0f;
    for (int i = 0; i < 20; ++i) {
        scene->Tick(1.0f / 60.0f);
        widest = std::max(widest, std::abs(button->anchoredPosition().x - rest.x));
        EXPECT_FLOAT_EQ(button->anchoredPosition().y, rest.y);
    }
    EXPECT_GT(widest, 10.0f);
    for (int i = 0; i < 30; ++i) scene->Tick(1.0f / 60.0f);
    EXPECT_EQ(button->anchoredPosition(), rest);
}

// The preview is the player's own figure: it wears the selected skin, locked or not, while the shop is
// open, under the shop's camera, and goes back to the equipped skin when the shop closes.
TEST_F(ShopTest, ThePlayersFigureWearsTheSelectedSkinWhileTheShopIsOpen) {
    Opponent* player = Core().PlayerOpponent.Get();
    ASSERT_NE(player, nullptr);
    const PlayerSkinDef* equipped = app->PlayerSkinController().GetCurrent();
    EXPECT_EQ(player->skin, equipped);
    ASSERT_NE(Core().cam.Get(), nullptr);
    const UICharacSlot* locked = nullptr;
    for (const UICharacSlot& slot : panel->Slots())
        if (!app->PlayerSkinController().IsUnlocked(*slot.skin)) locked = &slot;
    ASSERT_NE(locked, nullptr);
    locked->button->onClick.Invoke();
    EXPECT_EQ(player->skin, locked->skin);
    EXPECT_EQ(shop->previewName->text, GetLocalizedName(*locked->skin));
    EXPECT_EQ(app->PlayerSkinController().GetCurrent(), equipped);
    shop->Hide();
    EXPECT_EQ(player->skin, equipped);
}

// The back key leaves the shop as its Close button does: the menus come back and the camera leaves the
// shop's framing. Hiding alone left the camera looking at the figure over an empty menu.
TEST_F(ShopTest, TheBackKeyLeavesTheShopLikeItsCloseButton) {
    ASSERT_NE(Core().cam.Get(), nullptr);
    Animator* camAnim = Core().cam->anim.Get();
    ASSERT_NE(camAnim, nullptr);
    std::vector<std::string> triggers;
    const Subscription listening =
        camAnim->onTrigger.Subscribe([&](const std::string& name) { triggers.push_back(name); });

    shop->hideOnBack = false;
    EXPECT_FALSE(shop->OnBack());
    EXPECT_TRUE(shop->gameObject()->activeSelf());
    EXPECT_TRUE(triggers.empty());

    shop->hideOnBack = true;
    EXPECT_TRUE(shop->OnBack());
    EXPECT_FALSE(shop->gameObject()->activeSelf());
    EXPECT_EQ(triggers, std::vector<std::string>{"Reset"});
}

TEST_F(ShopTest, LockedSkinIsPreviewedWithItsPriceThenBought) {
    const UICharacSlot* locked = nullptr;
    for (const UICharacSlot& slot : panel->Slots())
        if (!app->PlayerSkinController().IsUnlocked(*slot.skin) && slot.skin->purchaseCost > 0)
            locked = &slot;
    ASSERT_NE(locked, nullptr);
    const PlayerSkinDef* skin = locked->skin;
    const PlayerSkinDef* equipped = app->PlayerSkinController().GetCurrent();
    locked->button->onClick.Invoke();
    EXPECT_EQ(panel->CurrentSelection(), skin);
    EXPECT_EQ(app->PlayerSkinController().GetCurrent(), equipped);  // previewed, not equipped
    ASSERT_TRUE(panel->purchaseButton->gameObject()->activeSelf());
    EXPECT_EQ(panel->purchaseCost->text, std::to_string(skin->purchaseCost));
    EXPECT_FALSE(panel->applyButton->gameObject()->activeSelf());

    panel->purchaseButton->onClick.Invoke();  // too poor: nothing
    EXPECT_FALSE(app->PlayerSkinController().IsUnlocked(*skin));
    app->WinCurrencies(skin->purchaseCost);
    panel->purchaseButton->onClick.Invoke();
    EXPECT_TRUE(app->PlayerSkinController().IsUnlocked(*skin));
    EXPECT_EQ(app->PlayerSkinController().GetCurrent(), skin);
    EXPECT_EQ(app->GetCurrencies(), 0);
    EXPECT_FALSE(panel->purchaseButton->gameObject()->activeSelf());
}

TEST_F(ShopTest, TabsSwitchPanelsAndTheShopRemembersTheLastOne) {
    ASSERT_EQ(shop->characPanels.size(), 3u);
    UICharacPanel* rare = shop->characPanels[1];
    rare->tabButton->onClick.Invoke();
    EXPECT_TRUE(rare->gameObject()->activeSelf());
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    for (const UICharacSlot& slot : rare->Slots()) EXPECT_EQ(slot.skin->rarity, PlayerSkinRarity::RARE);
    shop->Hide();
    shop->Show();
    EXPECT_EQ(shop->lastPanel, rare);
    EXPECT_TRUE(rare->gameObject()->activeSelf());
}

}  // namespace
}  // namespace gr
