#pragma once

// UIMainMenu: the screen between matches. Level and best score, the category of the next level (with a
// short shuffle of category pictures when the category-change feature is on and the category was not
// forced), the props button, and the play, shop, settings and change-category buttons.
//
//   auto* main = uibuild::CreateMenu<UIMainMenu>(root, "UIMainMenu");
//   main->Build();
//   main->shop = shop;  main->settings = settings;  main->catSelection = selection;
//
// UIPropsButton buys the next planet prop (its show hides the menus and ends on this menu): "3/10" and the
// next price; a click it cannot pay only shakes ("NotEnough").

#include <functional>
#include <string>
#include <vector>

#include "core/CoreDef.h"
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

class UIAmbiancesProgression;

class UIPropsButton : public Component {
public:
    static constexpr std::string_view NotEnoughAnim = "NotEnough";  // trigger: the button shakes
    static constexpr std::string_view FullAnim = "Full";            // bool: every prop unlocked

    Ref<AppController> app;
    Ref<Button> button;
    Ref<Animator> anim;
    Ref<Text> count;
    Ref<Text> cost;
    bool full = false;  // every prop unlocked
    int notEnough = 0;  // clicks that could not be paid
    int unlocked = 0;
    int all = 0;

    void Setup(AppController* controller);
    void Refresh();
    void OnClick();

private:
    Subscription click;
};

class UIMainMenu : public UIMenu {
public:
    Ref<Text> level;
    Ref<Text> bestScore;
    Ref<Text> category;
    Ref<Image> categoryImg;
    // "Reset" (trigger) and "Shuffle" (bool): each picture of a shuffle turns in like a card.
    Ref<Animator> categoryAnim;
    Ref<UITriggerTween> categoryFlip;
    Ref<Button> playButton;
    Ref<Button> shopButton;
    Ref<Button> settingsButton;
    Ref<Button> catSelectionButton;      // the selection after a video
    Ref<Button> catSelectionButtonNoRV;  // the selection at once (each choice costs a video there)
    Ref<UIPropsButton> propsButton;
    Ref<Button> dailyButton;     // the day's match and its statistics
    Ref<Button> playCodeButton;  // a friend's challenge code
    Ref<UIMenuBase> daily;
    Ref<UIMenuBase> playCode;
    Ref<UIAmbiancesProgression> ambianceProgression;
    Ref<UIMenuBase> shop;
    Ref<UIMenuBase> settings;
    Ref<UIMenuBase> catSelection;
    bool hasCrossPromo = false;
    float shuffleCatCount = 6.0f;  // pictures shown by the shuffle
    float shuffleCatDt = 0.12f;    // seconds each

    // Every category shown, in order, since the last warm-up (the shuffle's pictures then the real one).
    std::vector<const CategoryDef*> shownCategories;
    bool shuffling = false;

    void Build();
    void OnSetup() override;
    void Show() override;

    void StartGame();
    void OpenShop();
    void OpenSettings();
    void ChangeCategory();
    void OpenDaily();
    void OpenPlayCode();
    // The category display of a newly prepared level.
    void OnWarmup();

private:
    void ShowCategory(const CategoryDef* category);
    void OpenSelection();
    Routine Shuffle();

    std::vector<Subscription> subscriptions;
};

}  // namespace gr
