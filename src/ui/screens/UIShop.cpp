#include "ui/screens/UIShop.h"

#include <algorithm>

#include "core/TextKeys.h"
#include "meta/customizables/GachaPresentation.h"
#include "meta/customizables/PlayerSkinController.h"
#include "meta/screens/Shop.h"
#include "meta/services/FreeCoinsOffer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "ui/framework/UIBuild.h"

namespace gr {
namespace {

constexpr int kColumns = 3;
constexpr float kCellSize = 250.0f;
constexpr float kCellGap = 20.0f;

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
    return TextKeys::shopTabCommon;
}

}  // namespace

// ---- Panel ---------------------------------------------------------------------------------------------

void UICharacPanel::Setup(AppController* controller) {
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
            if (freeCoins) freeCoins->OnClick();
        }));
}

// The skins' controller and the free-coins offer are reached the first time the panel is shown: the
// application creates its meta controllers on first use, and merely building the shop must not.
void UICharacPanel::BindController() {
    AppController* controller = app.Get();
    if (bound || controller == nullptr) return;
    bound = true;
    PlayerSkinController& skins = controller->PlayerSkinController();
    subscriptions.push_back(skins.onPurchased.Subscribe([this](const PlayerSkinDef&) { Refresh(false); }));
    subscriptions.push_back(skins.onChanged.Subscribe([this] { Refresh(false); }));
    freeCoins = FreeCoinsButton(*controller);
}

void UICharacPanel::OnDestroy() {
    subscriptions.clear();
    slotClicks.clear();
    freeCoins.reset();
}

std::vector<const PlayerSkinDef*> UICharacPanel::GetSkinList() const {
    std::vector<const PlayerSkinDef*> list;
    AppController* controller = app.Get();
    if (controller == nullptr) return list;
    for (const PlayerSkinDef& skin : controller->PlayerSkinController().GetDefList())
        if (skin.rarity == rarity) list.push_back(&skin);
    return list;
}

void UICharacPanel::InitSlots() {
    slotClicks.clear();
    RectTransform* container = cont.Get();
    if (container != nullptr) {
        const std::vector<Transform*> old = container->transform()->Children();
        for (Transform* child : old) Object::Destroy(child->gameObject());
    }
    slots.clear();
    const std::vector<const PlayerSkinDef*> skins = GetSkinList();
    for (std::size_t i = 0; i < skins.size(); ++i) {
        UICharacSlot slot;
        slot.skin = skins[i];
        slot.selected = selection == skins[i];
        if (container != nullptr) {
            const int column = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
            const float x = (column - (kColumns - 1) / 2.0f) * (kCellSize + kCellGap);
            const float y = -row * (kCellSize + kCellGap) - kCellSize / 2.0f;
            slot.button = uibuild::AddButton(container->transform(), "Slot_" + skins[i]->name,
                                             uibuild::Box({0.5f, 1.0f}, {x, y}, {kCellSize, kCellSize}),
                                             GetLocalizedName(*skins[i]), uibuild::Palette::Sky, 40);
            slot.background = slot.button->gameObject()->GetComponent<Image>();
            slot.label = slot.button->transform()->Find("Label")
                             ? slot.button->transform()->Find("Label")->gameObject()->GetComponent<Text>()
                             : nullptr;
            const PlayerSkinDef* skin = skins[i];
            slotClicks.push_back(slot.button->onClick.Subscribe([this, skin] { OnSlotClick(skin); }));
        }
        slots.push_back(slot);
    }
}

void UICharacPanel::RefreshSlot(UICharacSlot& slot) {
    AppController* controller = app.Get();
    if (controller == nullptr || slot.skin == nullptr || slot.background == nullptr) return;
    PlayerSkinController& skins = controller->PlayerSkinController();
    const bool owned = skins.IsUnlocked(*slot.skin);
    const bool current = owned && skins.GetCurrent() == slot.skin;
    slot.background->color = SlotColour(slot, owned, current);
}

void UICharacPanel::Refresh(bool full) {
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
    if (controller == nullptr || selection == nullptr) return;
    PlayerSkinController& skins = controller->PlayerSkinController();
    const bool unlocked = skins.IsUnlocked(*selection);
    const bool current = skins.GetCurrent() == selection;
    if (Button* b = applyButton.Get()) b->gameObject()->SetActive(unlocked && !current);
    if (Text* t = purchaseCost.Get()) t->text = std::to_string(selection->purchaseCost);
    if (Button* b = purchaseButton.Get()) {
        b->gameObject()->SetActive(!unlocked && !gachaRunning);
        b->interactable = skins.CanPurchase(*selection);
    }
    if (GameObject* icon = lockedIcon.Get()) icon->SetActive(!unlocked);
}

void UICharacPanel::RefreshGachaButton() {
    AppController* controller = app.Get();
    if (controller == nullptr) return;
    const bool empty = controller->GetGachaPool(rarity).empty();
    if (Button* b = gachaButton.Get()) b->gameObject()->SetActive(!empty && !gachaRunning);
    if (Button* b = freeCoinsButton.Get())
        b->gameObject()->SetActive(!empty && !gachaRunning && freeCoins && freeCoins->CanShow());
    if (Text* t = gachaCost.Get(); t != nullptr && !empty)
        t->text = std::to_string(controller->GetGachaCost(rarity));
}

void UICharacPanel::SelectSkin(const PlayerSkinDef& skin) {
    for (UICharacSlot& slot : slots) slot.selected = slot.skin == &skin;
    selection = &skin;
    if (AppController* controller = app.Get()) {
        PlayerSkinController& skins = controller->PlayerSkinController();
        if (skins.IsUnlocked(skin)) skins.SetCurrentValue(skin);
    }
    for (UICharacSlot& slot : slots) RefreshSlot(slot);
    RefreshSelection();
    onSelectionChanged.Invoke();
}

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
    if (canSelectLocked || controller->PlayerSkinController().IsUnlocked(*skin)) SelectSkin(*skin);
}

void UICharacPanel::OnPurchaseSkin() {
    AppController* controller = app.Get();
    if (controller == nullptr || selection == nullptr || gachaRunning) return;
    if (SkinPanel::PurchaseSkin(*controller, *selection)) Refresh(false);
}

void UICharacPanel::OnApplySkin() {
    AppController* controller = app.Get();
    if (controller == nullptr || selection == nullptr) return;
    PlayerSkinController& skins = controller->PlayerSkinController();
    if (skins.IsUnlocked(*selection)) skins.SetCurrentValue(*selection);
}

void UICharacPanel::DrawGacha() {
    AppController* controller = app.Get();
    if (controller == nullptr || gachaRunning) return;
    const PlayerSkinDef* drawn = SkinPanel::DrawGacha(
        *controller, rarity, [this](const PlayerSkinDef& skin, std::function<void()> confirm) {
            StartRoutine(GachaSequence(&skin, std::move(confirm)));
        });
    if (drawn == nullptr) {
        RefreshGachaButton();
        ++tooExpensiveCount;
    }
}

Routine UICharacPanel::GachaSequence(const PlayerSkinDef* drawn, std::function<void()> confirm) {
    gachaRunning = true;
    RefreshGachaButton();
    RefreshSelection();
    AppController* controller = app.Get();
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
    view.setHighlight = [this](int slot, bool on) {
        if (slot < 0 || slot >= static_cast<int>(slots.size())) return;
        slots[slot].gachaHighlight = on;
        RefreshSlot(slots[slot]);
    };
    view.markResult = [this](int slot) {
        if (slot >= 0 && slot < static_cast<int>(slots.size())) slots[slot].gachaResult = true;
    };
    view.complete = [this, drawn, confirm] {
        confirm();  // the draw is paid only now
        gachaRunning = false;
        for (UICharacSlot& slot : slots) slot.gachaHighlight = false;
        RefreshGachaButton();
        SelectSkin(*drawn);
        onGachaComplete.Invoke();
    };
    co_await PlayGachaPresentation(std::move(plan), std::move(view));
}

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
    AddImage(transform(), "Backdrop", Full(), glm::vec4(0.10f, 0.30f, 0.62f, 0.92f))
        ->transform()
        ->SetSiblingIndex(0);
    AddLocalizedText(area, "Title", Box({0.5f, 1.0f}, {0, -90}, {700, 190}), TextKeys::shopTitle, 88);
    Button* close = AddLocalizedButton(area, "Close", Box({0.0f, 1.0f}, {150, -90}, {240, 190}),
                                       TextKeys::buttonClose, Palette::Coral, 52);
    closeButton = close;
    clicks.push_back(close->onClick.Subscribe([this] { Close(); }));

    const PlayerSkinRarity rarities[] = {PlayerSkinRarity::COMMON, PlayerSkinRarity::RARE,
                                         PlayerSkinRarity::LEGENDARY};
    for (int i = 0; i < 3; ++i) {
        const float x = (i - 1) * 285.0f;
        Button* tab = AddLocalizedButton(area, std::string("Tab_") + std::to_string(i),
                                         Box({0.5f, 1.0f}, {x, -220}, {270, 190}), TabKey(rarities[i]),
                                         Palette::Sky, 48);
        GameObject* panelObject =
            AddRect(area, std::string("Panel_") + std::to_string(i), Full())->gameObject();
        auto* panel = panelObject->AddComponent<UICharacPanel>();
        panel->rarity = rarities[i];
        panel->tabButton = tab;
        panel->cont =
            AddRect(panelObject->transform(), "Cells",
                    {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -420.0f}, {-80.0f, -1060.0f}});
        Transform* p = panelObject->transform();
        panel->gachaButton = AddLocalizedButton(p, "Gacha", Box({0.5f, 0.0f}, {-230, 400}, {420, 190}),
                                                TextKeys::shopRandomSkin, Palette::Grape, 52);
        panel->gachaCost = AddText(panel->gachaButton->transform(), "Cost",
                                   Box({0.5f, 0.0f}, {0, 20}, {400, 60}), "", 44, Palette::Sun);
        panel->purchaseButton = AddLocalizedButton(p, "Purchase", Box({0.5f, 0.0f}, {230, 400}, {420, 190}),
                                                   TextKeys::buttonBuy, Palette::Grass, 52);
        panel->purchaseCost = AddText(panel->purchaseButton->transform(), "Cost",
                                      Box({0.5f, 0.0f}, {0, 20}, {400, 60}), "", 44, Palette::Sun);
        panel->applyButton = AddLocalizedButton(p, "Apply", Box({0.5f, 0.0f}, {230, 400}, {420, 190}),
                                                TextKeys::buttonEquip, Palette::Grass, 56);
        panel->freeCoinsButton = AddLocalizedButton(p, "FreeCoins", Box({0.5f, 0.0f}, {0, 200}, {560, 190}),
                                                    TextKeys::buttonFreeCoins, Palette::Sun, 52);
        characPanels.push_back(panel);
        clicks.push_back(tab->onClick.Subscribe([this, panel] { OpenPanel(panel); }));
    }
    lastPanel = characPanels.front();
}

void UIShop::OnSetup() {
    for (UICharacPanel* panel : characPanels) panel->Setup(appController.Get());
}

void UIShop::OpenPanel(UICharacPanel* panel) {
    if (panel == nullptr) return;
    for (UICharacPanel* other : characPanels) {
        other->gameObject()->SetActive(false);
        if (other != panel) other->OnHide();
    }
    panel->gameObject()->SetActive(true);
    panel->Refresh(true);
    panel->SelectCurrent();
    panel->OnShow();
    lastPanel = panel;
}

void UIShop::Show() {
    UIMenu::Show();
    OpenPanel(lastPanel);
}

void UIShop::Hide() {
    UIMenu::Hide();
    if (lastPanel != nullptr) lastPanel->OnHide();
}

void UIShop::Close() {
    Hide();
    if (AppController* app = appController.Get()) app->Quit();
}

}  // namespace gr
