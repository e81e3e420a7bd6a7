// The bot's hand on the application's screens (HeadlessBot.h): which button it wants on the screen on show,
// and the tap that tries it.

#include <vector>

#include "app/AppScene.h"
#include "app/headless/HeadlessBot.h"
#include "match/CoreController.h"
#include "meta/app/AppController.h"
#include "meta/customizables/PlayerSkinController.h"
#include "platform/engine/GameObject.h"
#include "platform/publisher/HousePublisher.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/RectTransform.h"
#include "ui/framework/UIMenusController.h"
#include "ui/screens/GameScreens.h"
#include "ui/screens/UICategorySelection.h"
#include "ui/screens/UICoreGame.h"
#include "ui/screens/UIGameOver.h"
#include "ui/screens/UILevelRewardsPopup.h"
#include "ui/screens/UIMainMenu.h"
#include "ui/screens/UIShop.h"
#include "ui/screens/UIVictory.h"

namespace gr {

namespace {

// A player's pause between two taps, in frames.
constexpr int kMinPause = 18;
// Inclusive: the draws pass kMaxPause + 1 because Next leaves out its upper end, so a pause is 18
// to 46 frames.
constexpr int kMaxPause = 46;
// Taps in a row that reach nothing before the bot takes another way.
constexpr int kMissesBeforeGivingUp = 4;
// Frames an errand at the menu may take before the bot leaves it.
constexpr int kErrandFrames = 60 * 30;
// Frames the victory screen may stay after the multiplier's tap before Continue is pressed after all.
constexpr int kMultiplierPatience = 60 * 10;

// A null button counts as hidden, so callers may pass an unset pointer straight in. Being
// interactable is not part of the test; where that matters the caller checks it as well.
bool Shown(const Button* button) {
    return button != nullptr && button->gameObject()->activeInHierarchy();
}

// Clicks are reported as game objects, hence the comparison by object. Null on either side is no
// match, so a button the screen lacks cannot match a missing target.
bool Is(const GameObject* target, const Button* button) {
    return target != nullptr && button != nullptr && button->gameObject() == target;
}

}  // namespace

// The scene is kept by pointer, not copied, so it has to outlive the bot's use of it. Without a
// pointer input no click is ever recorded here, and every tap then counts as a miss.
void HeadlessBot::SetScreens(AppScene& scene, bool shop) {
    application = &scene;
    app = scene.app;
    screens = &scene.screens;
    shopping = shop;
    if (PointerInput* pointer = screens->pointer)
        clickSub = pointer->onClick.Subscribe([this](GameObject& clicked) { lastClicked = &clicked; });
    // Only a started game makes the next menu visit plan again. Coming back from the shop or the
    // category screen keeps the plan, so a finished errand is not begun a second time.
    startSub = controller.onGameStarted.Subscribe([this] { menuPlanned = false; });
}

Button* HeadlessBot::ValidateButton() const {
    return screens && screens->coreGame ? screens->coreGame->validateButton.Get() : nullptr;
}

// Only presses; the next ScreensFrame releases the finger and judges the result. A refused tap
// (one still pending, finger already down, button hidden) counts as neither landed nor missed, so
// GiveUp never hears of it and the errand's frame limit has to end such a wait.
bool HeadlessBot::Tap(Button* button) {
    if (tapDown || finger->IsDown() || !Shown(button)) return false;
    const Rect rect = RectTransform::Of(button->gameObject())->ScreenRect();
    tapTarget = button->gameObject();
    tapDown = true;
    // An earlier click on the same button must not pass for this one.
    lastClicked = nullptr;
    finger->Down({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f});
    return true;
}

// Reading a true answer uses it up: the fourth miss gives true and clears the count, so the next
// call gives false. The caller has to act on it at once.
bool HeadlessBot::GiveUp() {
    if (missesInARow < kMissesBeforeGivingUp) return false;
    missesInARow = 0;
    return true;
}

// Turns a confirmed click into the flags that the At... methods read on later frames. They never
// assume that a tap worked when they ask for it.
void HeadlessBot::Landed(GameObject* target) {
    if (Is(target, ValidateButton())) {
        ++validations;
        validatePending = false;
        return;
    }
    const UIMainMenu* menu = screens->mainMenu;
    if (menu && menu->propsButton && Is(target, menu->propsButton->button.Get())) {
        errandDone = true;
        return;
    }
    if (const UIShop* shop = screens->shop) {
        if (Is(target, shop->closeButton.Get())) {
            errandDone = true;
            return;
        }
        // These only start the errand. AtShop marks it done on a later frame, which leaves time
        // for a draw to finish before the shop is closed.
        for (const UICharacPanel* panel : shop->characPanels)
            if (Is(target, panel->gachaButton.Get()) || Is(target, panel->freeCoinsButton.Get()) ||
                Is(target, panel->purchaseButton.Get()))
                errandStarted = true;
    }
    if (const UICategorySelection* selection = screens->catSelection) {
        if (Is(target, selection->closeButton.Get())) errandDone = true;
        for (const UICategorySlot& slot : selection->Slots())
            if (Is(target, slot.button)) errandDone = true;
    }
    if (const UIVictory* victory = screens->victory)
        if (victory->currencyMultiplierGaugeButton &&
            Is(target, victory->currencyMultiplierGaugeButton->button.Get()))
            multiplierPressed = true;
    if (const UIGameOver* over = screens->gameOver)
        if (Is(target, over->reviveButton.Get())) wantsRevive = false;  // one try; then no thanks
}

void HeadlessBot::ScreensFrame() {
    // Comes before any look at the match state or the top screen, so the finger is released even
    // if the state changed between the two frames.
    if (tapDown) {
        // Up where it went down: the click, if the hit testing gives it to the button, happens now.
        finger->Up();
        tapDown = false;
        // A click that went to another object, such as something lying over the button, is a miss
        // as well.
        if (tapTarget && lastClicked.Get() == tapTarget.Get()) {
            ++tapsLanded;
            missesInARow = 0;
            Landed(tapTarget.Get());
        } else {
            ++tapsMissed;
            ++missesInARow;
        }
        tapTarget = nullptr;
        pauseFrames = screenRng.Next(kMinPause, kMaxPause + 1);
        return;
    }
    if (controller.IsState(controller.GS_STARTED)) {
        PlayRound();
        return;
    }
    if (inBattle && controller.IsState(controller.GS_ROUND_ENDING)) {
        Battle();
        return;
    }
    Lift();
    // With the finger still down Tap would refuse, so no pause is spent and no decision made until
    // it is up.
    if (finger->IsDown()) return;

    UIMenuBase* top = screens->menus ? screens->menus->TopMenu() : nullptr;
    GameObject* topObject = top ? top->gameObject() : nullptr;
    // Having no menu on top counts as a change too: victory, then none, then victory again is
    // decided twice.
    if (topObject != lastTop.Get()) {
        // Another screen: its decisions are made afresh.
        lastTop = topObject;
        endScreenDecided = false;
        multiplierPressed = false;
        endScreenFrames = 0;
        reviveDecided = false;
        categoryChoice = nullptr;
        // Misses belong to the screen they happened on; three here and one on the next must not
        // add up to giving up.
        missesInARow = 0;
        // A moment to see it before the first tap.
        pauseFrames = screenRng.Next(kMinPause, kMaxPause + 1);
    }
    // A pause of 18 stops 18 calls here and the 19th acts. Frames of a round return earlier and do
    // not use it up.
    if (pauseFrames > 0) {
        --pauseFrames;
        return;
    }
    if (top == nullptr) return;  // between screens: a prop's show, a video, an interstitial
    if (top == screens->mainMenu)
        AtMainMenu();
    else if (top == screens->shop)
        AtShop();
    else if (top == screens->catSelection)
        AtCategorySelection();
    else if (top == screens->victory)
        AtVictory();
    else if (top == screens->gameOver)
        AtGameOver();
    else if (top == screens->levelRewards)
        AtLevelRewards();
}

// Runs once per visit, from the first AtMainMenu call that finds no plan. The errand it sets is
// shared with AtShop and AtCategorySelection, which carry it on once their screen is on top.
void HeadlessBot::PlanMenuVisit() {
    menuPlanned = true;
    errand = Errand::None;
    errandDone = false;
    errandStarted = false;
    // One budget for the whole errand: menu, shop and category screen all add to it, up to 1800
    // frames together. Frames spent in a pause are not counted.
    errandFrames = 0;
    shopTabsTried = 0;
    ++menuPhases;
    if (!shopping) return;
    const bool video = application->publisher && application->publisher->IsRewardedVideoAvailable();
    const ShopChoice choice = ChooseAtShop(*app, app->Features(), video);
    switch (choice.kind) {
        case ShopChoice::Kind::FreeCoins:
            errand = Errand::FreeCoins;
            break;
        case ShopChoice::Kind::Prop:
            errand = Errand::Prop;
            break;
        // With the count starting at 0, the choices go draw, buy, draw, draw, buy, draw.
        case ShopChoice::Kind::Gacha:
            // Every third time, a skin bought outright instead of a draw.
            errand = gachaChoices++ % 3 == 1 ? Errand::BuySkin : Errand::Gacha;
            errandRarity = choice.rarity;
            break;
        case ShopChoice::Kind::Nothing:
            break;
    }
    // Every fourth visit, the next level's category is picked by hand where the menu offers it.
    const UIMainMenu* menu = screens->mainMenu;
    // Replaces whatever the shop choice was. Counting from 1, these are visits 3, 7, 11 and so on,
    // and only if one of the two category buttons is visible.
    if (menuPhases % 4 == 3 && menu &&
        (Shown(menu->catSelectionButton.Get()) || Shown(menu->catSelectionButtonNoRV.Get())))
        errand = Errand::Category;
}

void HeadlessBot::AtMainMenu() {
    UIMainMenu& menu = *screens->mainMenu;
    if (!menuPlanned) PlanMenuVisit();
    if (errand != Errand::None && !errandDone) {
        // Giving up only marks the errand done; the next call then falls through to the play
        // button.
        if (++errandFrames > kErrandFrames || GiveUp()) {
            errandDone = true;
            return;
        }
        switch (errand) {
            case Errand::Prop:
                Tap(menu.propsButton ? menu.propsButton->button.Get() : nullptr);
                return;
            case Errand::FreeCoins:
            case Errand::Gacha:
            case Errand::BuySkin:
                // The menu's part ends with opening the shop. The same errand goes on in AtShop
                // when that screen is on top.
                Tap(menu.shopButton.Get());
                return;
            case Errand::Category:
                if (application->publisher && application->publisher->IsShowingVideo()) return;
                if (Shown(menu.catSelectionButton.Get()))
                    Tap(menu.catSelectionButton.Get());
                else
                    Tap(menu.catSelectionButtonNoRV.Get());
                return;
            case Errand::None:
                break;
        }
    }
    Tap(menu.playButton.Get());
}

// True only when the tab is already open. Otherwise it asks for the tap and returns false, and the
// caller must leave and try again on a later frame.
bool HeadlessBot::OpenTab(UICharacPanel* panel) {
    if (panel == nullptr) return false;
    if (screens->shop->lastPanel == panel && panel->gameObject()->activeInHierarchy()) return true;
    Tap(panel->tabButton.Get());
    return false;
}

void HeadlessBot::AtShop() {
    UIShop& shop = *screens->shop;
    // Checked before the budget below, so a video's length does not eat into the errand's frames.
    if (application->publisher && application->publisher->IsShowingVideo()) return;
    UICharacPanel* panel = shop.lastPanel;
    if (errandDone || ++errandFrames > kErrandFrames || GiveUp() || panel == nullptr) {
        errandDone = true;
        // Called again on later frames until the shop closes; a running draw is left to finish
        // first.
        if (panel == nullptr || !panel->GachaRunning()) Tap(shop.closeButton.Get());
        return;
    }
    switch (errand) {
        case Errand::FreeCoins:
            if (errandStarted || !Shown(panel->freeCoinsButton.Get())) {
                errandDone = true;
                return;
            }
            Tap(panel->freeCoinsButton.Get());
            return;
        case Errand::Gacha: {
            UICharacPanel* target = nullptr;
            for (UICharacPanel* p : shop.characPanels)
                if (p->rarity == errandRarity) target = p;
            // The running draw is tested before errandStarted, otherwise the errand would be
            // marked done in the middle of it.
            if (!OpenTab(target) || target->GachaRunning()) return;
            if (errandStarted || !Shown(target->gachaButton.Get())) {
                if (!errandStarted) emptyGacha.insert(target->rarity);  // no skin left to draw there
                errandDone = true;
                return;
            }
            Tap(target->gachaButton.Get());
            return;
        }
        case Errand::BuySkin: {
            if (errandStarted) {
                errandDone = true;
                return;
            }
            if (!panel->gameObject()->activeInHierarchy()) return;
            PlayerSkinController& skins = app->PlayerSkinController();
            // The selected skin for sale and affordable: buy it.
            Button* purchase = panel->purchaseButton.Get();
            // A purchase takes two taps on separate frames: the loop below selects a cell, then
            // this branch finds it selected and buys it.
            if (Shown(purchase) && purchase->interactable && panel->CurrentSelection() &&
                !skins.IsUnlocked(*panel->CurrentSelection())) {
                Tap(purchase);
                return;
            }
            // Otherwise the first cell of a skin the coins can pay, on this tab or the next.
            for (const UICharacSlot& slot : panel->Slots()) {
                // The selected skin was already turned down above; tapping its cell again would
                // only repeat that.
                if (slot.skin == nullptr || slot.button == nullptr || slot.skin == panel->CurrentSelection())
                    continue;
                if (!skins.IsUnlocked(*slot.skin) && skins.CanPurchase(*slot.skin)) {
                    Tap(slot.button);
                    return;
                }
            }
            // With three tabs, the first two fruitless looks move on to the next tab and the third
            // ends the errand.
            if (++shopTabsTried >= static_cast<int>(shop.characPanels.size())) {
                errandDone = true;
                return;
            }
            for (std::size_t i = 0; i < shop.characPanels.size(); ++i)
                if (shop.characPanels[i] == panel) {
                    // Wraps round: from index 2 of three tabs the next is 0.
                    OpenTab(shop.characPanels[(i + 1) % shop.characPanels.size()]);
                    return;
                }
            return;
        }
        default:
            errandDone = true;
            return;
    }
}

void HeadlessBot::AtCategorySelection() {
    UICategorySelection& selection = *screens->catSelection;
    if (application->publisher && application->publisher->IsShowingVideo()) return;
    if (errandDone || ++errandFrames > kErrandFrames || GiveUp()) {
        // Reads errandDone before it is set below: close is pressed when giving up, or when no
        // slot was ever chosen. After a slot's tap has landed the bot just waits.
        if (!errandDone || categoryChoice == nullptr) Tap(selection.closeButton.Get());
        errandDone = true;
        return;
    }
    if (categoryChoice == nullptr) {
        // The random button one time in three when there is one; otherwise any slot but the current one.
        std::vector<const UICategorySlot*> choices;
        const UICategorySlot* random = nullptr;
        for (const UICategorySlot& slot : selection.Slots()) {
            if (slot.category == nullptr) random = &slot;
            if (slot.category != nullptr && !slot.current) choices.push_back(&slot);
        }
        // Random is also taken when it is the only choice. Next(0, 3) gives 0, 1 or 2, hence one
        // time in three.
        if (random != nullptr && (choices.empty() || screenRng.Next(0, 3) == 0))
            categoryChoice = random->button;
        else if (!choices.empty())
            categoryChoice =
                choices[static_cast<std::size_t>(screenRng.Next(0, static_cast<int>(choices.size())))]
                    ->button;
    }
    // The choice is kept between frames, so a missed tap is repeated on the same slot instead of
    // drawing anew. It is looked up among the present slots before it is used.
    for (const UICategorySlot& slot : selection.Slots())
        if (slot.button == categoryChoice) {
            Tap(slot.button);
            return;
        }
    // Reached when there was nothing to choose or the chosen slot is no longer listed.
    Tap(selection.closeButton.Get());
}

void HeadlessBot::AtVictory() {
    UIVictory& victory = *screens->victory;
    if (application->publisher && application->publisher->IsShowingVideo()) return;
    UIValueForGaugeMultiply* gauge = victory.currencyMultiplierGaugeButton.Get();
    Button* collect = gauge ? gauge->button.Get() : nullptr;
    // Decided once per showing; ScreensFrame clears the flag when the top screen changes. The
    // offer count moves only when the button is visible, so victories without it do not upset the
    // alternation.
    if (!endScreenDecided) {
        endScreenDecided = true;
        // Every other victory that offers it.
        useMultiplier = Shown(collect) && multiplierOffers++ % 2 == 1;
        // Let the cursor sweep a while: it stops wherever the tap catches it.
        multiplierWait = screenRng.Next(10, 160);
    }
    ++endScreenFrames;
    if (multiplierPressed && endScreenFrames < kMultiplierPatience) return;  // its video, then the quit
    // When the wait is over but the button is hidden or not interactable, control falls through to
    // Continue.
    if (useMultiplier && !multiplierPressed && !GiveUp()) {
        if (multiplierWait-- > 0) return;
        if (Shown(collect) && collect->interactable) {
            Tap(collect);
            return;
        }
    }
    Tap(Shown(victory.continueButton.Get()) ? victory.continueButton.Get()
                                            : victory.continueNoCoinsButton.Get());
}

void HeadlessBot::AtGameOver() {
    UIGameOver& over = *screens->gameOver;
    if (application->publisher && application->publisher->IsShowingVideo()) return;
    if (over.ReviveShown()) {
        // Asked once per showing, so the answer holds while a missed tap is tried again.
        if (!reviveDecided) {
            reviveDecided = true;
            wantsRevive = WantsRevive();
        }
        Tap(wantsRevive ? over.reviveButton.Get() : over.noThanksButton.Get());
        return;
    }
    Tap(over.retryButton.Get());
}

void HeadlessBot::AtLevelRewards() {
    UILevelRewardsPopup& popup = *screens->levelRewards;
    // Shares its flag with AtVictory, which works because every change of the top screen clears
    // it.
    if (!endScreenDecided) {
        endScreenDecided = true;
        // Every other reward that can be equipped is.
        equipReward = Shown(popup.equipButton.Get()) && equipOffers++ % 2 == 0;
    }
    // Visibility is tested again on each call: once the equip button has gone, the next tap goes
    // to Continue.
    Tap(equipReward && Shown(popup.equipButton.Get()) ? popup.equipButton.Get() : popup.continueButton.Get());
}

}  // namespace gr
