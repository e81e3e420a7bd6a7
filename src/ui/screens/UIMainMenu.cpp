/*
 * Builds the main menu, fills it from the application's state and sends its buttons to the other
 * menus. Build makes the widgets and wires the clicks, OnSetup adds the application's events, and
 * Show rereads scores, features and publisher banners each time the menu appears. The category
 * card runs on its own path: the game's warmup event starts OnWarmup, which either shows the
 * chosen category at once or runs the Shuffle routine, and both end in ShowCategory. The props
 * button is a small view of its own, refreshed on show, on warmup, on a cohort change and after
 * each press.
 */
#include "ui/screens/UIMainMenu.h"

#include "toolkit/util/Accessibility.h"

#include <cmath>

#include "core/ABFeatures.h"
#include "core/TextKeys.h"
#include "match/CoreController.h"
#include "meta/props/UnlockablePropsController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/publisher/PublisherSdk.h"
#include "toolkit/localization/LocalizationManager.h"
#include "ui/framework/UIBuild.h"
#include "ui/screens/UIAmbiancesProgression.h"
#include "ui/widgets/UIUtil.h"
#include "ui/widgets/UIWidgetBuild.h"

namespace gr {
namespace {

// Build declares these parameters on the card's animator, and OnWarmup and Shuffle set them under
// the same names.
constexpr std::string_view kCategoryReset = "Reset";
constexpr std::string_view kCategoryShuffle = "Shuffle";

// A missing application counts as every feature being off.
bool FeatureOn(const AppController* app, std::string_view id) {
    return app != nullptr && app->Features().IsFeatureActive(id);
}

}  // namespace

// ---- Props button --------------------------------------------------------------------------------------

void UIPropsButton::Setup(AppController* controller) {
    app = controller;
    // Ends the previous subscription, so a second Setup doesn't make one press buy twice.
    click.Unsubscribe();
    if (Button* b = button.Get()) click = b->onClick.Subscribe([this] { OnClick(); });
}

// Does nothing until the game has its current earth; the labels and the button keep what they had.
// OnWarmup calls this again later in the game's course.
void UIPropsButton::Refresh() {
    AppController* controller = app.Get();
    if (controller == nullptr || controller->coreGame == nullptr ||
        controller->coreGame->CurrentEarth.Get() == nullptr)
        return;
    UnlockablePropsController& props = controller->PropsController();
    unlocked = static_cast<int>(props.GetUnLockedProps().size());
    all = static_cast<int>(props.GetAllProps().size());
    // Drives the animation, the empty cost and the disabled button below. With no props at all, 0
    // equals 0 and the button also counts as full.
    full = unlocked == all;
    if (Animator* a = anim.Get()) a->SetBool(FullAnim, full);
    // Reads like 3/12: owned, then the total.
    if (Text* t = count.Get()) t->text = std::to_string(unlocked) + "/" + std::to_string(all);
    if (Text* t = cost.Get()) t->text = full ? "" : std::to_string(props.GetPurchaseNextCost().count);
    if (Button* b = button.Get()) b->interactable = !full;
}

void UIPropsButton::OnClick() {
    AppController* controller = app.Get();
    if (controller == nullptr) return;
    // The price is checked at the press and not at the last Refresh, so what was earned or spent
    // in between counts.
    if (controller->PropsController().CanPurchaseNext())
        controller->UnlockNextProp();
    else {
        // Counts the refused presses; the trigger after it plays the shake that Build bound to it.
        ++notEnough;
        if (Animator* a = anim.Get()) a->SetTrigger(NotEnoughAnim);
    }
    // Runs after both outcomes, so a purchase updates the count, the next price and the full state
    // at once.
    Refresh();
}

// ---- Main menu -----------------------------------------------------------------------------------------

void UIMainMenu::Build() {
    using namespace uibuild;
    Transform* area = AddSafeArea(transform())->transform();
    level = AddText(area, "Level", Box({0.5f, 1.0f}, {0, -90}, {800, 140}), "", 84, Palette::White);
    bestScore = AddText(area, "BestScore", Box({0.5f, 1.0f}, {0, -232}, {800, 70}), "", 52, Palette::Sun);

    // The next level's category: a card under the scores, its title, picture and name one under the other.
    // Settings sit top left, clear of the coin counter in the top right.
    Image* card = AddImage(area, "CategoryCard", Box({0.5f, 1.0f}, {0, -310}, {720, 420}), Palette::Shade);
    card->raycastTarget = false;
    AddLocalizedText(card->transform(), "UpNext", Box({0.5f, 1.0f}, {0, -20}, {680, 70}),
                     TextKeys::menuNextCategory, 48);
    categoryImg =
        AddImage(card->transform(), "CategoryImg", Box({0.5f, 1.0f}, {0, -100}, {300, 190}), Palette::White);
    categoryImg->preserveAspect = true;
    categoryImg->raycastTarget = false;
    // The animator sits on the card, while the flip tween below sits on the picture alone, so only
    // the picture turns.
    categoryAnim = AddAnimator(card->gameObject(), {{kCategoryReset, AnimatorParameterType::Trigger},
                                                    {kCategoryShuffle, AnimatorParameterType::Bool}});
    categoryFlip = categoryImg->gameObject()->AddComponent<UITriggerTween>();
    category =
        AddText(card->transform(), "Category", Box({0.5f, 0.0f}, {0, 20}, {680, 80}), "", 60, Palette::White);

    // At the bottom between the shop and the props, the road to the next ambiance: the middle of the screen
    // is the globe's.
    ambianceProgression = UIAmbiancesProgression::Build(area, Box({0.5f, 0.0f}, {0, 66}, {380, 160}));

    playButton = AddLocalizedButton(area, "Play", Box({0.5f, 0.0f}, {0, 330}, {680, 220}),
                                    TextKeys::buttonPlay, Palette::Grass, 96);
    shopButton = AddLocalizedButton(area, "Shop", Box({0.0f, 0.0f}, {40, 60}, {300, 190}),
                                    TextKeys::buttonShop, Palette::Grape, 56);
    settingsButton = AddLocalizedButton(area, "Settings", Box({0.0f, 1.0f}, {30, -16}, {190, 190}),
                                        TextKeys::buttonSettings, Palette::Sky, 30);
    // This button and the next share one place and one label; Show activates at most one of them,
    // depending on the features.
    catSelectionButton = AddLocalizedButton(area, "ChangeCategory", Box({0.5f, 0.0f}, {0, 570}, {560, 190}),
                                            TextKeys::buttonChangeCategory, Palette::Coral, 48);
    catSelectionButtonNoRV =
        AddLocalizedButton(area, "ChangeCategoryNoRV", Box({0.5f, 0.0f}, {0, 570}, {560, 190}),
                           TextKeys::buttonChangeCategory, Palette::Coral, 48);

    // The shared matches, one at each side, clear of the globe's centre where the player's marker stands.
    dailyButton = AddLocalizedButton(area, "Daily", Box({0.0f, 0.0f}, {30, 800}, {230, 190}),
                                     TextKeys::buttonDaily, Palette::Sun, 40);
    playCodeButton = AddLocalizedButton(area, "PlayCode", Box({1.0f, 0.0f}, {-30, 800}, {230, 190}),
                                        TextKeys::buttonPlayCode, Palette::Sky, 34);

    // Its own label stays empty because the title, count and cost are separate texts laid over it.
    Button* props = AddButton(area, "Props", Box({1.0f, 0.0f}, {-40, 60}, {300, 190}), "", Palette::Sun, 40);
    auto* propsView = props->gameObject()->AddComponent<UIPropsButton>();
    propsView->button = props;
    propsView->anim =
        AddAnimator(props->gameObject(), {{UIPropsButton::NotEnoughAnim, AnimatorParameterType::Trigger},
                                          {UIPropsButton::FullAnim, AnimatorParameterType::Bool}});
    // Links the animator's trigger to the shake, so OnClick only has to set the trigger.
    props->gameObject()->AddComponent<UITriggerTween>()->Bind(
        propsView->anim.Get(), std::string(UIPropsButton::NotEnoughAnim), UITriggerTween::Kind::Shake);
    AddLocalizedText(props->transform(), "Title", Box({0.5f, 1.0f}, {0, -30}, {280, 50}), TextKeys::menuProps,
                     36, Palette::Ink);
    propsView->count =
        AddText(props->transform(), "Count", Box({0.5f, 0.5f}, {0, -5}, {280, 50}), "", 40, Palette::Ink);
    propsView->cost =
        AddText(props->transform(), "Cost", Box({0.5f, 0.0f}, {0, 30}, {280, 44}), "", 34, Palette::Ink);
    propsButton = propsView;

    // No null checks are needed, as all these buttons were made just above. The navigation
    // handlers look up the application and target menus at the press, so those can be assigned
    // after Build.
    subscriptions.push_back(playButton->onClick.Subscribe([this] { StartGame(); }));
    subscriptions.push_back(shopButton->onClick.Subscribe([this] { OpenShop(); }));
    subscriptions.push_back(settingsButton->onClick.Subscribe([this] { OpenSettings(); }));
    subscriptions.push_back(catSelectionButton->onClick.Subscribe([this] { ChangeCategory(); }));
    subscriptions.push_back(catSelectionButtonNoRV->onClick.Subscribe([this] { ChangeCategory(); }));
    subscriptions.push_back(dailyButton->onClick.Subscribe([this] { OpenDaily(); }));
    subscriptions.push_back(playCodeButton->onClick.Subscribe([this] { OpenPlayCode(); }));
}

// Needs appController to be set beforehand; without it neither the events nor the props button get
// connected.
void UIMainMenu::OnSetup() {
    AppController* app = appController.Get();
    if (app == nullptr) return;
    // The cohort may change which props apply or what they cost, so the button's figures are read
    // again.
    subscriptions.push_back(app->onCohortChanged.Subscribe([this] {
        if (UIPropsButton* props = propsButton.Get()) props->Refresh();
    }));
    // Warmup drives the category card; without a game the card is never filled.
    if (app->coreGame != nullptr)
        subscriptions.push_back(app->coreGame->onWarmup.Subscribe([this] { OnWarmup(); }));
    if (UIPropsButton* props = propsButton.Get()) props->Setup(app);
}

void UIMainMenu::Show() {
    UIMenu::Show();
    AppController* app = appController.Get();
    if (app == nullptr) return;
    if (Text* t = bestScore.Get())
        t->text = UIUtil::LocalizedFormat(TextKeys::menuBestScore, app->GetBestScore());
    // The stored level counts from 0, so a player at 4 sees 5.
    if (Text* t = level.Get())
        t->text = UIUtil::LocalizedFormat(TextKeys::menuLevel, app->GetPlayerLevel() + 1);
    if (UIAmbiancesProgression* road = ambianceProgression.Get()) {
        // The road gets its application here, right before its Refresh reads it, and not in Build,
        // where none is at hand.
        road->appController = app;
        road->Refresh();
    }
    // The publisher is optional; without one the menu simply opens without banners.
    if (PublisherSdk* sdk = app->publisher) {
        sdk->ShowConsentBanner();
        sdk->ShowBanner();
        if (hasCrossPromo) sdk->ShowCrossPromo();
    }
    if (UIPropsButton* props = propsButton.Get()) {
        // The feature is looked up on every show, so the button can come and go between visits. A
        // hidden one is not refreshed here.
        const bool on = FeatureOn(app, ABFeatures::PROPS_UNLOCK);
        props->gameObject()->SetActive(on);
        if (on) props->Refresh();
    }
    // Without the change feature both buttons are hidden. With it, the second feature picks the
    // variant: off shows catSelectionButton, on shows catSelectionButtonNoRV.
    const bool change = FeatureOn(app, ABFeatures::CHANGE_CATEGORY);
    const bool rvAfter = FeatureOn(app, ABFeatures::CHANGE_CATEGORY_RV_AFTER);
    if (Button* b = catSelectionButton.Get()) b->gameObject()->SetActive(change && !rvAfter);
    if (Button* b = catSelectionButtonNoRV.Get()) b->gameObject()->SetActive(change && rvAfter);
}

void UIMainMenu::StartGame() {
    if (AppController* app = appController.Get()) app->Go();
}

// The shop replaces the menu, so the cross promotion is taken down with it; Show brings it back.
void UIMainMenu::OpenShop() {
    AppController* app = appController.Get();
    if (UIMenuBase* s = shop.Get()) s->Show();
    Hide();
    if (hasCrossPromo && app != nullptr && app->publisher != nullptr) app->publisher->HideCrossPromo();
}

// Unlike the shop, the settings open over the menu, which is not hidden; only the cross promotion
// is taken away.
void UIMainMenu::OpenSettings() {
    AppController* app = appController.Get();
    if (hasCrossPromo && app != nullptr && app->publisher != nullptr) app->publisher->HideCrossPromo();
    if (UIMenuBase* s = settings.Get()) s->Show();
}

// Opens over the menu too, and does nothing when no daily menu was assigned.
void UIMainMenu::OpenDaily() {
    if (UIMenuBase* d = daily.Get()) d->Show();
}

void UIMainMenu::OpenPlayCode() {
    if (UIMenuBase* p = playCode.Get()) p->Show();
}

// Serves both category buttons, so the feature is asked again here and not derived from which one
// was pressed. With it on, the selection opens straight away; otherwise a rewarded video comes
// first.
void UIMainMenu::ChangeCategory() {
    AppController* app = appController.Get();
    if (app == nullptr) return;
    if (FeatureOn(app, ABFeatures::CHANGE_CATEGORY_RV_AFTER)) {
        OpenSelection();
        return;
    }
    // This variant has no way to the selection but the video, so without a publisher the press has
    // no effect.
    if (app->publisher == nullptr) return;
    // The answer can come after the menu is gone. The callback therefore holds a Ref and tests it,
    // instead of capturing `this`.
    Ref<UIMainMenu> self = this;
    app->publisher->ShowRewardedVideo([self](bool watched) {
        // A video closed early leaves the player on the menu.
        if (UIMainMenu* menu = self.Get(); menu != nullptr && watched) menu->OpenSelection();
    });
}

void UIMainMenu::OpenSelection() {
    if (UIMenuBase* s = catSelection.Get()) s->Show();
    Hide();
}

// Runs for each warmup, so it first ends whatever the previous one left going.
void UIMainMenu::OnWarmup() {
    if (UIPropsButton* props = propsButton.Get()) props->Refresh();
    AppController* app = appController.Get();
    if (app == nullptr || app->coreGame == nullptr) return;
    // A shuffle still running would go on changing the card alongside the new one.
    StopAllRoutines();
    // A stopped routine never reaches its own last lines, so the flag, and the animator's boolean
    // below, are reset here by hand.
    shuffling = false;
    shownCategories.clear();
    if (Animator* a = categoryAnim.Get()) {
        a->SetTrigger(kCategoryReset);
        a->SetBool(kCategoryShuffle, false);
    }
    CoreController& core = *app->coreGame;
    // Cases with nothing to shuffle: the feature is off, the category was forced, or there is no
    // list to draw from. The last two tests also protect Shuffle, which reads the list without
    // checking it.
    if (!FeatureOn(app, ABFeatures::CHANGE_CATEGORY) || core.CurrentCategoryWasForced ||
        core.def == nullptr || core.def->categories.empty()) {
        ShowCategory(core.CurrentCategoryDef);
        return;
    }
    StartRoutine(Shuffle());
}

Routine UIMainMenu::Shuffle() {
    // Set before the first picture, as ShowCategory plays the flip only while this is true.
    shuffling = true;
    if (Animator* a = categoryAnim.Get()) a->SetBool(kCategoryShuffle, true);
    // Seeded from the frame, not from the clock seeds: the pictures are for show and must not shift the
    // seeds the rest of the game draws (headless runs replay those).
    Random fresh(static_cast<std::uint32_t>(Time::frameCount()) * 2654435761u + 12345u);
    AppController* app = appController.Get();
    // A reference into the game's definition, not a copy, so the definition has to stay in place
    // through the waits below.
    const std::vector<CategoryDef>& all = app->coreGame->def->categories;
    // Reduced motion: no pictures flicking by eight times a second; the same wait, then the real one.
    const bool still = Accessibility::ReduceMotion();
    // The count is a float, so a fraction adds a whole step: 7.5 gives 8 passes, i from 0 to 7.
    for (int i = 0; static_cast<float>(i) < shuffleCatCount; ++i) {
        if (!still)
            ShowCategory(&all[static_cast<std::size_t>(fresh.Range(0, static_cast<int>(all.size())))]);
        // Waited in reduced motion as well, so the real category appears after the same time in
        // both modes.
        co_await Wait::Seconds(shuffleCatDt);
    }
    // Everything is looked up afresh, since the application or game may have gone during the
    // waits, and the current category is read only now.
    if (AppController* a = appController.Get(); a != nullptr && a->coreGame != nullptr)
        ShowCategory(a->coreGame->CurrentCategoryDef);
    // Cleared after the real category is shown, not before, or that last picture would appear
    // without its flip.
    shuffling = false;
    if (Animator* a = categoryAnim.Get()) a->SetBool(kCategoryShuffle, false);
}

// A null category leaves the card as it is and is not recorded.
void UIMainMenu::ShowCategory(const CategoryDef* shown) {
    if (shown == nullptr) return;
    // Keeps the order of what was shown since the last warmup, repeats included; outside a shuffle
    // that is a single entry.
    shownCategories.push_back(shown);
    if (Text* t = category.Get()) t->text = UIUtil::Localized(shown->displayName);
    if (Image* img = categoryImg.Get()) {
        uibuild::SetPicture(*img, shown->thumbnail);
        // A category without a picture switches the image off, so no blank white square or earlier
        // picture stays on the card.
        img->SetEnabled(!shown->thumbnail.empty());
    }
    // While shuffling, every picture (the last, the real one, too) turns in over one step of the shuffle.
    if (shuffling)
        if (UITriggerTween* flip = categoryFlip.Get()) flip->Play(UITriggerTween::Kind::FlipIn, shuffleCatDt);
}

}  // namespace gr
