#pragma once

// UIShop: the skins shop. One tab (UICharacPanel) per skin rarity; each panel lays its skins out as cells,
// previews the selected one, sells it for coins (purchase), equips an owned one (apply), and draws a random
// locked skin with the gacha: a paid draw shown as a highlight hopping between the locked cells, each hop
// a little longer than the last, before it lands on the drawn skin (paid only then). The rules are the
// game's (SkinPanel, the application's gacha); this is the presentation and the buttons.
//
//   auto* shop = uibuild::CreateMenu<UIShop>(root, "UIShop", {.style = UIMenuTween::Style::SlideUp,
//                                                            .hideOnBack = true});
//   shop->Build();      // then the root controller's Setup (OnSetup) gives it the application
//
// Show opens the panel shown last (the first at the start); Close hides the shop and quits to the menu.

#include <memory>
#include <string>
#include <vector>

#include "actors/contestants/PlayerSkinDef.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/framework/UIMenu.h"
#include "ui/widgets/UITriggerTween.h"

namespace gr {

class FreeCoinsOffer;
class Opponent;
class UIShop;

// One skin cell (or a skinless random cell). Its look follows its state: the gacha highlight first, then
// equipped, selected, owned, locked.
struct UICharacSlot {
    const PlayerSkinDef* skin = nullptr;
    Button* button = nullptr;
    Image* background = nullptr;
    Image* thumb = nullptr;
    Text* label = nullptr;
    UITriggerTween* hop = nullptr;  // pops when the gacha's highlight lands on the cell
    bool selected = false;
    bool gachaHighlight = false;
    bool gachaResult = false;
};

class UICharacPanel : public Component {
public:
    PlayerSkinRarity rarity = PlayerSkinRarity::COMMON;
    bool canSelectLocked = true;
    Ref<AppController> app;
    Ref<RectTransform> cont;  // the cells
    Ref<Button> tabButton;
    Ref<Button> purchaseButton;
    Ref<Text> purchaseCost;
    Ref<Button> applyButton;
    Ref<Button> gachaButton;
    Ref<Animator> gachaButtonAnim;  // "TooExpensive": the button shakes
    Ref<Text> gachaCost;
    Ref<Button> freeCoinsButton;
    Ref<GameObject> lockedIcon;

    Event<> onSelectionChanged;
    Event<> onGachaComplete;
    Event<bool> onVisibilityChanged;

    void Setup(AppController* controller);
    void Refresh(bool full);
    void SelectSkin(const PlayerSkinDef& skin);
    void SelectCurrent();
    void OnSlotClick(const PlayerSkinDef* skin);
    void OnPurchaseSkin();
    void OnApplySkin();
    void DrawGacha();
    void OnShow();
    void OnHide();

    std::vector<const PlayerSkinDef*> GetSkinList() const;
    const std::vector<UICharacSlot>& Slots() const { return slots; }
    const PlayerSkinDef* CurrentSelection() const { return selection; }
    bool GachaRunning() const { return gachaRunning; }
    // Draws that could not be paid (each one shakes the gacha button, "TooExpensive").
    int tooExpensiveCount = 0;

protected:
    void OnDestroy() override;

private:
    void BindController();
    void InitSlots();
    void RefreshSlot(UICharacSlot& slot);
    void RefreshSelection();
    void RefreshGachaButton();
    Routine GachaSequence(const PlayerSkinDef* drawn, std::function<void()> confirm);

    std::vector<UICharacSlot> slots;
    const PlayerSkinDef* selection = nullptr;
    std::unique_ptr<FreeCoinsOffer> freeCoins;
    std::vector<Subscription> subscriptions;
    std::vector<Subscription> slotClicks;
    bool gachaRunning = false;
    bool bound = false;
};

class UIShop : public UIMenu {
public:
    std::vector<UICharacPanel*> characPanels;
    UICharacPanel* lastPanel = nullptr;
    Ref<Button> closeButton;
    // The selected skin's name on the preview stage (the figure itself is the player's, on the globe); it
    // pops at each change.
    Ref<Text> previewName;
    Ref<UITriggerTween> previewPop;

    // Lays the shop out: title, one tab per rarity, the grid, the buttons.
    void Build();
    void OpenPanel(UICharacPanel* panel);
    void Close();

    void OnSetup() override;
    void Show() override;
    void Hide() override;
    // The back key leaves the way Close does: hiding alone would leave the camera on the shop's framing
    // over a menu that never came back.
    bool OnBack() override;

    void RefreshPreview();

private:
    Opponent* PreviewPlayer() const;
    std::vector<Subscription> clicks;
};

}  // namespace gr
