/*
 * Shows the skins of three rarities as tabs of cells and lets the player wear, buy or draw one.
 * UIShop shows one UICharacPanel at a time: opening a tab rebuilds its cells, selects the worn
 * skin if it is among them, and dresses the player's figure in the selection. Build must come
 * first, then Setup, then Show, because each step uses what the one before created. Within a
 * panel, selection holds the chosen skin and gachaRunning blocks cell clicks, purchases and
 * further draws until the running draw has ended.
 */
#include "ui/screens/UIShop.h"

#include <algorithm>

#include "actors/camera/CamController.h"
#include "actors/contestants/Character.h"
#include "actors/contestants/Opponent.h"
#include "core/TextKeys.h"
#include "match/CoreController.h"
#include "meta/customizables/GachaPresentation.h"
#include "meta/customizables/PlayerSkinController.h"
#include "meta/screens/Shop.h"
#include "meta/services/FreeCoinsOffer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "toolkit/util/Accessibility.h"
#include "ui/framework/UIBuild.h"
#include "ui/widgets/UIWidgetBuild.h"

namespace gr {
namespace {

// Cells repeat every 190 + 16 = 206 units, and a full row of three is 3 * 190 + 2 * 16 = 602 wide.
constexpr int kColumns = 3;
constexpr float kCellSize = 190.0f;
constexpr float kCellGap = 16.0f;
constexpr float kCellThumb = 104.0f;
// This name joins three places that must agree: the animator parameter declared in Build, the
// tween bound to it, and the trigger DrawGacha fires.
constexpr std::string_view kTooExpensive = "TooExpensive";

// The first match wins, so the order is a ranking. A skin that is worn and also selected is
// painted as worn, and a locked one that is selected gets the selection colour instead of grey.
glm::vec4 SlotColour(const UICharacSlot& slot, bool owned, bool current) {
    using uibuild::Palette;
    if (slot.gachaHighlight) return Palette::Sun;
    if (current) return Palette::Grass;
    if (slot.selected) return Palette::Grape;
    if (owned) return Palette::Sky;
    return glm::vec4(0.45f, 0.47f, 0.55f, 1.0f);
}

std::string_view TabKey(PlayerSkinRarity rarity) {
    switch (rarity) {
        case PlayerSkinRarity::COMMON:
            return TextKeys::shopTabCommon;
        case PlayerSkinRarity::RARE:
            return TextKeys::shopTabRare;
        case PlayerSkinRarity::LEGENDARY:
            return TextKeys::shopTabLegendary;
        case PlayerSkinRarity::CHEST_ROOM:
            return TextKeys::shopTabChestRoom;
    }
    // Reached for a value outside the enumeration, which then gets the common tab's label.
    return TextKeys::shopTabCommon;
}

}  // namespace

// ---- Panel ---------------------------------------------------------------------------------------------

void UICharacPanel::Setup(AppController* controller) {
    // May run again for another controller: old handlers, the offer and the bound flag are dropped
    // first. Without that, one press on the purchase button would run OnPurchaseSkin twice. A null
    // controller leaves the panel disconnected.
    app = controller;
    subscriptions.clear();
    freeCoins.reset();
    bound = false;
    if (controller == nullptr) return;
    if (Button* b = purchaseButton.Get())
        subscriptions.push_back(b->onClick.Subscribe([this] { OnPurchaseSkin(); }));
    if (Button* b = applyButton.Get())
        subscriptions.push_back(b->onClick.Subscribe([this] { OnApplySkin(); }));
    if (Button* b = gachaButton.Get()) subscriptions.push_back(b->onClick.Subscribe([this] { DrawGacha(); }));
    if (Button* b = freeCoinsButton.Get())
        subscriptions.push_back(b->onClick.Subscribe([this] {
            // The offer is tested at the moment of the press, since it does not exist until
            // BindController has run.
            if (freeCoins) freeCoins->OnClick();
        }));
}

// The skins' controller and the free-coins offer are reached the first time the panel is shown: the
// application creates its meta controllers on first use, and merely building the shop must not.
void UICharacPanel::BindController() {
    AppController* controller = app.Get();
    // Refresh calls this each time it runs, so the flag keeps the two skin events from being
    // subscribed again.
    if (bound || controller == nullptr) return;
    bound = true;
    PlayerSkinController& skins = controller->PlayerSkinController();
    // A partial refresh recolours the existing cells. A full one would destroy them, and a cell's
    // own click can change the current skin while its handler is still running.
    subscriptions.push_back(skins.onPurchased.Subscribe([this](const PlayerSkinDef&) { Refresh(false); }));
    subscriptions.push_back(skins.onChanged.Subscribe([this] { Refresh(false); }));
    freeCoins = FreeCoinsButton(*controller);
}

void UICharacPanel::OnDestroy() {
    // These handlers capture the panel, so they are released before it goes away.
    subscriptions.clear();
    slotClicks.clear();
    freeCoins.reset();
}

// The pointers lead into the controller's definition list and are later compared by address, so
// the list's elements must stay where they are while cells or the selection refer to them.
std::vector<const PlayerSkinDef*> UICharacPanel::GetSkinList() const {
    std::vector<const PlayerSkinDef*> list;
    AppController* controller = app.Get();
    if (controller == nullptr) return list;
    for (const PlayerSkinDef& skin : controller->PlayerSkinController().GetDefList())
        if (skin.rarity == rarity) list.push_back(&skin);
    return list;
}

// Rebuilds the cells from nothing. Click handlers go first, then the old buttons, then the slot
// records. Without a container the slots are still listed, just without widgets.
void UICharacPanel::InitSlots() {
    slotClicks.clear();
    RectTransform* container = cont.Get();
    if (container != nullptr) {
        // The child list is copied before the loop, so destroying objects cannot disturb the list
        // being walked.
        const std::vector<Transform*> old = container->transform()->Children();
        for (Transform* child : old) Object::Destroy(child->gameObject());
    }
    slots.clear();
    const std::vector<const PlayerSkinDef*> skins = GetSkinList();
    for (std::size_t i = 0; i < skins.size(); ++i) {
        UICharacSlot slot;
        slot.skin = skins[i];
        // The selection is compared by pointer, so it survives the rebuild when its skin is in
        // this panel's list.
        slot.selected = selection == skins[i];
        if (container != nullptr) {
            // Fills row by row, with x measured from the container's middle. Index 4 gives column
            // 1, row 1, hence x = 0 and y = -206 - 95 = -301; index 5 gives x = 206 on the same
            // row.
            const int column = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
            const float x = (column - (kColumns - 1) / 2.0f) * (kCellSize + kCellGap);
            const float y = -row * (kCellSize + kCellGap) - kCellSize / 2.0f;
            // The skin's picture over its name.
            slot.button = uibuild::AddButton(container->transform(), "Slot_" + skins[i]->name,
                                             uibuild::Box({0.5f, 1.0f}, {x, y}, {kCellSize, kCellSize}), "",
                                             uibuild::Palette::Sky);
            slot.background = slot.button->gameObject()->GetComponent<Image>();
            slot.thumb = uibuild::AddImage(slot.button->transform(), "Thumb",
                                           uibuild::Box({0.5f, 1.0f}, {0, -14}, {kCellThumb, kCellThumb}),
                                           uibuild::Palette::White);
            uibuild::SetPicture(*slot.thumb, skins[i]->thumbnail);
            slot.thumb->preserveAspect = true;
            // The picture lies over its button, so it must let taps through to it.
            slot.thumb->raycastTarget = false;
            slot.label = uibuild::AddText(slot.button->transform(), "Label",
                                          uibuild::Box({0.5f, 0.0f}, {0, 4}, {kCellSize - 12, 60}),
                                          GetLocalizedName(*skins[i]), 34, uibuild::Palette::White);
            // One line, smaller for the longer names ("Explorateur", "Caminhante") rather than cut.
            slot.label->wrap = false;
            slot.label->bestFit = true;
            slot.label->bestFitMinSize = 20;
            slot.label->bestFitMaxSize = 34;
            slot.hop = slot.button->gameObject()->AddComponent<UITriggerTween>();
            // The handler keeps the skin and not the slot, because slots is still growing and a
            // reference into it could go stale.
            const PlayerSkinDef* skin = skins[i];
            slotClicks.push_back(slot.button->onClick.Subscribe([this, skin] { OnSlotClick(skin); }));
        }
        slots.push_back(slot);
    }
}

void UICharacPanel::RefreshSlot(UICharacSlot& slot) {
    AppController* controller = app.Get();
    // A missing background means the slot was made without a container, so there is nothing to
    // paint.
    if (controller == nullptr || slot.skin == nullptr || slot.background == nullptr) return;
    PlayerSkinController& skins = controller->PlayerSkinController();
    const bool owned = skins.IsUnlocked(*slot.skin);
    const bool current = owned && skins.GetCurrent() == slot.skin;
    // Both colours depend on gachaHighlight and on ownership, so code that changes the flag has to
    // refresh the slot afterwards.
    slot.background->color = SlotColour(slot, owned, current);
    // A locked skin's picture is dimmed until it is won or bought.
    if (slot.thumb != nullptr)
        slot.thumb->color =
            owned || slot.gachaHighlight ? glm::vec4(1.0f) : glm::vec4(0.55f, 0.55f, 0.6f, 1.0f);
}

void UICharacPanel::Refresh(bool full) {
    // A hidden panel does nothing here. This is what delays BindController until the panel is
    // really on screen, and it means a panel must be activated before it is refreshed.
    if (!gameObject()->activeInHierarchy() || app.Get() == nullptr) return;
    BindController();
    if (full) InitSlots();
    for (UICharacSlot& slot : slots) {
        RefreshSlot(slot);
        if (slot.selected) selection = slot.skin;
    }
    RefreshSelection();
    RefreshGachaButton();
}

void UICharacPanel::RefreshSelection() {
    AppController* controller = app.Get();
    // With nothing selected the buttons keep the state they had.
    if (controller == nullptr || selection == nullptr) return;
    PlayerSkinController& skins = controller->PlayerSkinController();
    const bool unlocked = skins.IsUnlocked(*selection);
    const bool current = skins.GetCurrent() == selection;
    // Equip and Buy share one place on the panel. Equip needs an unlocked skin and Buy a locked
    // one, so this method does not show both.
    if (Button* b = applyButton.Get()) b->gameObject()->SetActive(unlocked && !current);
    if (Text* t = purchaseCost.Get()) t->text = std::to_string(selection->purchaseCost);
    if (Button* b = purchaseButton.Get()) {
        b->gameObject()->SetActive(!unlocked && !gachaRunning);
        // A skin that cannot be bought yet keeps its Buy button and price in view, but the button
        // does not respond.
        b->interactable = skins.CanPurchase(*selection);
    }
    if (GameObject* icon = lockedIcon.Get()) icon->SetActive(!unlocked);
}

void UICharacPanel::RefreshGachaButton() {
    AppController* controller = app.Get();
    if (controller == nullptr) return;
    // An empty pool leaves nothing to draw, so the draw button and the free coins offer both
    // disappear, and the price text is left as it was.
    const bool empty = controller->GetGachaPool(rarity).empty();
    if (Button* b = gachaButton.Get()) b->gameObject()->SetActive(!empty && !gachaRunning);
    if (Button* b = freeCoinsButton.Get())
        b->gameObject()->SetActive(!empty && !gachaRunning && freeCoins && freeCoins->CanShow());
    if (Text* t = gachaCost.Get(); t != nullptr && !empty)
        t->text = std::to_string(controller->GetGachaCost(rarity));
}

// Marks the skin, wears it if it is unlocked, and only then repaints, because the colours depend
// on both the selected and the worn skin. A locked skin is selected without being worn, which lets
// it be previewed and bought.
void UICharacPanel::SelectSkin(const PlayerSkinDef& skin) {
    for (UICharacSlot& slot : slots) slot.selected = slot.skin == &skin;
    selection = &skin;
    if (AppController* controller = app.Get()) {
        PlayerSkinController& skins = controller->PlayerSkinController();
        if (skins.IsUnlocked(skin)) skins.SetCurrentValue(skin);
    }
    for (UICharacSlot& slot : slots) RefreshSlot(slot);
    RefreshSelection();
    // Sent last, so listeners read the new selection and not the old one.
    onSelectionChanged.Invoke();
}

// The worn skin has a single rarity, so on the other tabs nothing matches. The earlier selection
// then stays and no selection event is sent.
void UICharacPanel::SelectCurrent() {
    AppController* controller = app.Get();
    if (controller == nullptr) return;
    const PlayerSkinDef* current = controller->PlayerSkinController().GetCurrent();
    for (const UICharacSlot& slot : slots)
        if (slot.skin != nullptr && slot.skin == current) {
            SelectSkin(*slot.skin);
            return;
        }
}

void UICharacPanel::OnSlotClick(const PlayerSkinDef* skin) {
    AppController* controller = app.Get();
    if (skin == nullptr || controller == nullptr || gachaRunning) return;
    // A locked skin can be picked only if canSelectLocked is set; an unlocked one always can.
    if (canSelectLocked || controller->PlayerSkinController().IsUnlocked(*skin)) SelectSkin(*skin);
}

void UICharacPanel::OnPurchaseSkin() {
    AppController* controller = app.Get();
    if (controller == nullptr || selection == nullptr || gachaRunning) return;
    // The selection stays on the bought skin. Once it counts as unlocked, the refresh takes Buy
    // away and offers Equip, unless the skin is already worn.
    if (SkinPanel::PurchaseSkin(*controller, *selection)) Refresh(false);
}

void UICharacPanel::OnApplySkin() {
    AppController* controller = app.Get();
    if (controller == nullptr || selection == nullptr) return;
    PlayerSkinController& skins = controller->PlayerSkinController();
    // Nothing is repainted here; that is left to the onChanged subscription made in
    // BindController.
    if (skins.IsUnlocked(*selection)) skins.SetCurrentValue(*selection);
}

void UICharacPanel::DrawGacha() {
    AppController* controller = app.Get();
    if (controller == nullptr || gachaRunning) return;
    // The draw chooses the skin and passes it to the callback together with a confirm function,
    // which the sequence holds back until its end. The skin is kept by address across the whole
    // animation.
    const PlayerSkinDef* drawn = SkinPanel::DrawGacha(
        *controller, rarity, [this](const PlayerSkinDef& skin, std::function<void()> confirm) {
            StartRoutine(GachaSequence(&skin, std::move(confirm)));
        });
    // No skin means no draw took place. The button state is brought up to date and the trigger
    // makes the button shake.
    if (drawn == nullptr) {
        RefreshGachaButton();
        ++tooExpensiveCount;
        if (Animator* anim = gachaButtonAnim.Get()) anim->SetTrigger(kTooExpensive);
    }
}

Routine UICharacPanel::GachaSequence(const PlayerSkinDef* drawn, std::function<void()> confirm) {
    // Set before the two refreshes, which read it to hide the draw, free coins and Buy buttons for
    // the length of the animation.
    gachaRunning = true;
    RefreshGachaButton();
    RefreshSelection();
    AppController* controller = app.Get();
    // These are positions in slots, not skins, because the presentation works with cells. If the
    // drawn skin has no cell here, resultSlot stays -1 and the callbacks below ignore it.
    std::vector<int> locked;
    int resultSlot = -1;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].skin == nullptr) continue;
        if (!controller->PlayerSkinController().IsUnlocked(*slots[i].skin))
            locked.push_back(static_cast<int>(i));
        if (slots[i].skin == drawn) resultSlot = static_cast<int>(i);
    }
    Random fresh = Random::FromClock();
    GachaPresentationPlan plan =
        PlanGachaPresentation(controller->metaDef->gachaDef, locked, resultSlot, fresh);
    GachaPresentationView view;
    // Reduced motion: no highlight flicking from cell to cell up to twenty times a second; the hops take
    // as long, unseen, and the drawn cell lights when they end.
    const bool still = Accessibility::ReduceMotion();
    // The counter copies the number of hops now, before the plan is moved away at the end. With
    // reduced motion and 12 hops, the first 12 requests to light a cell are swallowed and the 13th
    // gets through; requests to turn one off always pass.
    view.setHighlight = [this, still, unseen = plan.hops.size()](int slot, bool on) mutable {
        if (slot < 0 || slot >= static_cast<int>(slots.size())) return;
        if (still && on && unseen > 0) {
            --unseen;
            return;
        }
        slots[slot].gachaHighlight = on;
        RefreshSlot(slots[slot]);
        if (on && slots[slot].hop != nullptr) slots[slot].hop->Play(UITriggerTween::Kind::Pop);
    };
    view.markResult = [this](int slot) {
        if (slot >= 0 && slot < static_cast<int>(slots.size())) slots[slot].gachaResult = true;
    };
    view.complete = [this, drawn, confirm] {
        // Confirming has to come before SelectSkin, which wears a skin only if it is already
        // unlocked. The flag and the highlights are also cleared first, since SelectSkin repaints
        // the cells and buttons from them.
        confirm();  // the draw is paid only now
        gachaRunning = false;
        for (UICharacSlot& slot : slots) slot.gachaHighlight = false;
        RefreshGachaButton();
        SelectSkin(*drawn);
        onGachaComplete.Invoke();
    };
    co_await PlayGachaPresentation(std::move(plan), std::move(view));
}

// The active tab is marked by its colour alone, and OnHide puts the ordinary colour back.
void UICharacPanel::OnShow() {
    onVisibilityChanged.Invoke(true);
    if (Button* tab = tabButton.Get())
        if (Image* image = tab->gameObject()->GetComponent<Image>()) image->color = uibuild::Palette::Sun;
    RefreshSelection();
}

void UICharacPanel::OnHide() {
    onVisibilityChanged.Invoke(false);
    if (Button* tab = tabButton.Get())
        if (Image* image = tab->gameObject()->GetComponent<Image>()) image->color = uibuild::Palette::Sky;
}

// ---- Shop ----------------------------------------------------------------------------------------------

void UIShop::Build() {
    using namespace uibuild;
    Transform* area = AddSafeArea(transform())->transform();
    // Created after the safe area, so it is moved to index 0 to lie behind it. Its parent is the
    // whole screen, so the tint also reaches the margins.
    AddImage(transform(), "Backdrop", Full(), glm::vec4(0.06f, 0.22f, 0.50f, 0.55f))
        ->transform()
        ->SetSiblingIndex(0);
    // The top row: Close at the left, the title in the middle, the coin counter (the overlay's) at the right.
    Button* close = AddLocalizedButton(area, "Close", Box({0.0f, 1.0f}, {30, -16}, {240, 190}),
                                       TextKeys::buttonClose, Palette::Coral, 52);
    AddLocalizedText(area, "Title", Box({0.5f, 1.0f}, {0, -16}, {400, 190}), TextKeys::shopTitle, 88);
    closeButton = close;
    clicks.push_back(close->onClick.Subscribe([this] { Close(); }));

    // The stage: a window onto the player's figure, which the shop's camera frames in the middle of the
    // screen wearing the selected skin; its name under it.
    Image* stage =
        AddImage(area, "Preview", Box({0.5f, 1.0f}, {0, -428}, {940, 544}), glm::vec4(1, 1, 1, 0.10f));
    // The stage is just a tinted window and must not catch touches.
    stage->raycastTarget = false;
    previewName = AddText(stage->transform(), "Name", Box({0.5f, 1.0f}, {0, -10}, {900, 80}), "", 60);
    previewPop = previewName->gameObject()->AddComponent<UITriggerTween>();

    const PlayerSkinRarity rarities[] = {PlayerSkinRarity::COMMON, PlayerSkinRarity::RARE,
                                         PlayerSkinRarity::LEGENDARY};
    for (int i = 0; i < 3; ++i) {
        // The three tabs stand at -320, 0 and 320; at 300 wide they leave gaps of 20.
        const float x = (i - 1) * 320.0f;
        Button* tab = AddLocalizedButton(area, std::string("Tab_") + std::to_string(i),
                                         Box({0.5f, 1.0f}, {x, -220}, {300, 190}), TabKey(rarities[i]),
                                         Palette::Sky, 48);
        // The panels all fill the same area, one over another, and OpenPanel keeps a single one
        // active.
        GameObject* panelObject =
            AddRect(area, std::string("Panel_") + std::to_string(i), Full())->gameObject();
        auto* panel = panelObject->AddComponent<UICharacPanel>();
        panel->rarity = rarities[i];
        panel->tabButton = tab;
        // The grid starts 984 below the top, just under the stage, which ends at 428 + 544 = 972.
        // Being 1390 shorter than the panel, it leaves 1390 - 984 = 406 at the bottom for the
        // buttons, whose upper row ends at 205 + 190 = 395.
        panel->cont =
            AddRect(panelObject->transform(), "Cells",
                    {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -984.0f}, {-80.0f, -1390.0f}});
        Transform* p = panelObject->transform();
        panel->gachaButton = AddLocalizedButton(p, "Gacha", Box({0.5f, 0.0f}, {-230, 205}, {440, 190}),
                                                TextKeys::shopRandomSkin, Palette::Grape, 48);
        // The caption is confined to the upper 60 percent of the button, making room for the price
        // below it. The child named Label must exist, as the lookup is used unchecked.
        RectTransform::Of(panel->gachaButton->transform()->Find("Label")->gameObject())
            ->SetLayout({{0, 0.4f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        panel->gachaCost = AddText(panel->gachaButton->transform(), "Cost",
                                   Box({0.5f, 0.0f}, {0, 10}, {400, 60}), "", 44, Palette::Sun);
        // The animator is made before the tween that binds to it, and both use the same trigger
        // name.
        panel->gachaButtonAnim = AddAnimator(panel->gachaButton->gameObject(),
                                             {{std::string(kTooExpensive), AnimatorParameterType::Trigger}});
        panel->gachaButton->gameObject()->AddComponent<UITriggerTween>()->Bind(
            panel->gachaButtonAnim.Get(), std::string(kTooExpensive), UITriggerTween::Kind::Shake);
        panel->purchaseButton = AddLocalizedButton(p, "Purchase", Box({0.5f, 0.0f}, {230, 205}, {440, 190}),
                                                   TextKeys::buttonBuy, Palette::Grass, 48);
        RectTransform::Of(panel->purchaseButton->transform()->Find("Label")->gameObject())
            ->SetLayout({{0, 0.4f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        panel->purchaseCost = AddText(panel->purchaseButton->transform(), "Cost",
                                      Box({0.5f, 0.0f}, {0, 10}, {400, 60}), "", 44, Palette::Sun);
        panel->applyButton = AddLocalizedButton(p, "Apply", Box({0.5f, 0.0f}, {230, 205}, {440, 190}),
                                                TextKeys::buttonEquip, Palette::Grass, 56);
        panel->freeCoinsButton = AddLocalizedButton(p, "FreeCoins", Box({0.5f, 0.0f}, {0, 8}, {560, 190}),
                                                    TextKeys::buttonFreeCoins, Palette::Sun, 52);
        characPanels.push_back(panel);
        clicks.push_back(tab->onClick.Subscribe([this, panel] { OpenPanel(panel); }));
        // The preview follows lastPanel, whichever panel sent the event.
        clicks.push_back(panel->onSelectionChanged.Subscribe([this] { RefreshPreview(); }));
    }
    // Gives the first Show a tab to open; later ones return to the tab last used.
    lastPanel = characPanels.front();
}

void UIShop::RefreshPreview() {
    const PlayerSkinDef* skin = lastPanel != nullptr ? lastPanel->CurrentSelection() : nullptr;
    Text* name = previewName.Get();
    // With no selection the name is cleared, but the figure keeps what it has on.
    if (skin == nullptr) {
        if (name != nullptr) name->text.clear();
        return;
    }
    // This dresses the figure without changing the player's chosen skin, so a locked skin can be
    // tried on. While the shop is hidden the figure is left alone.
    if (Opponent* player = PreviewPlayer(); player != nullptr && gameObject()->activeInHierarchy())
        player->SetSkin(skin);
    const std::string shown = GetLocalizedName(*skin);
    // An unchanged name ends the method here, so repeated refreshes do not replay the pop.
    if (name == nullptr || name->text == shown) return;
    name->text = shown;
    if (UITriggerTween* pop = previewPop.Get()) pop->Play(UITriggerTween::Kind::Pop);
}

void UIShop::OnSetup() {
    // Reaches the panels made by Build, so it has no effect if that has not run yet.
    for (UICharacPanel* panel : characPanels) panel->Setup(appController.Get());
}

// The order matters: the panel must be active or Refresh returns at once, and SelectCurrent
// searches the cells that Refresh has just built.
void UIShop::OpenPanel(UICharacPanel* panel) {
    if (panel == nullptr) return;
    for (UICharacPanel* other : characPanels) {
        other->gameObject()->SetActive(false);
        if (other != panel) other->OnHide();
    }
    panel->gameObject()->SetActive(true);
    panel->Refresh(true);
    panel->SelectCurrent();
    lastPanel = panel;
    panel->OnShow();
    // Needed even after SelectCurrent, which may find no match and send no event, or send one
    // while lastPanel still names the previous tab.
    RefreshPreview();
}

// Gives null at whichever link is missing: the app, the match or its player. Callers then skip the
// figure and show the rest of the shop.
Opponent* UIShop::PreviewPlayer() const {
    AppController* app = appController.Get();
    CoreController* core = app != nullptr ? app->coreGame.Get() : nullptr;
    return core != nullptr ? core->PlayerOpponent.Get() : nullptr;
}

void UIShop::Show() {
    // The base call comes first because the panel's refresh and the figure's preview both require
    // the shop to be active.
    UIMenu::Show();
    OpenPanel(lastPanel);
    // The 3D preview is the player's own figure on the globe, framed close by the shop's camera, wearing
    // the selected skin; its arrow would only be in the way.
    AppController* app = appController.Get();
    if (app != nullptr && app->coreGame != nullptr)
        if (CamController* cam = app->coreGame->cam.Get()) cam->ShopCam();
    if (Opponent* player = PreviewPlayer())
        if (Character* character = player->GetCharacter()) character->HideArrow();
    RefreshPreview();
}

void UIShop::Hide() {
    // Read before the base class hides the shop. When it was already hidden, the early return
    // below leaves the figure's skin and arrow untouched.
    const bool wasActive = gameObject()->activeSelf();
    UIMenu::Hide();
    if (lastPanel != nullptr) lastPanel->OnHide();
    AppController* app = appController.Get();
    if (app == nullptr || !wasActive) return;
    // The figure goes back to the skin it wears, locked previews included.
    if (Opponent* player = PreviewPlayer()) {
        player->SetSkin(app->PlayerSkinController().GetCurrent());
        if (Character* character = player->GetCharacter()) character->ShowArrow();
    }
}

void UIShop::Close() {
    // Hiding comes first, so the figure has its worn skin and arrow back before the app is told to
    // leave the shop.
    Hide();
    if (AppController* app = appController.Get()) app->Quit();
}

bool UIShop::OnBack() {
    // Returning false reports the press as unused. Otherwise the back key takes the same path as
    // the Close button.
    if (!hideOnBack) return false;
    Close();
    return true;
}

}  // namespace gr
