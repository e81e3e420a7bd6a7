/*
 * Builds the settings card in code and keeps its controls in step with the stored preferences.
 * Build creates the controls and connects them, so it has to run before Show, which loads the
 * current values into them. After that a press goes to a handler that writes the setting first,
 * and the Refresh methods read the stored value back into the labels. The credits and
 * accessibility panels are children of the card that are switched on and off, and their active
 * flags are the record of which one is open.
 */
#include "ui/screens/UISettings.h"

#include "core/TextKeys.h"
#include "meta/app/AppSettings.h"
#include "meta/app/DistanceUnits.h"
#include "platform/engine/GameObject.h"
#include "platform/publisher/PublisherSdk.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/util/VersionUtils.h"
#include "ui/framework/UIBuild.h"
#include "ui/screens/UISwitchRow.h"
#include "ui/widgets/UIInputBlocker.h"

#include <algorithm>

namespace gr {
namespace {

// The card's rows, top down under the title; five of them and the Close button below fit the card, whose
// height the shortest screens allow, with every control a thumb's size there.
constexpr float kRowHeight = uibuild::kSwitchRowHeight;
// Vertical offset of a row from the card's top edge, negative downwards: row 0 sits at -180 and
// row 4 at -180 - 800 = -980.
constexpr float RowTop(int row) {
    return -180.0f - 200.0f * static_cast<float>(row);
}

}  // namespace

// Meant to run once, since each call adds another set of widgets. Children are added in drawing
// order, so the two panels come after the rows they have to cover.
void UISettings::Build() {
    using namespace uibuild;
    // The shade hangs from the menu's own transform, not from the safe area, so it also covers the
    // screen's margins around it.
    AddImage(transform(), "Shade", Full(), Palette::Shade)->gameObject()->AddComponent<UIInputBlocker>();
    Transform* area = AddSafeArea(transform())->transform();
    // One card, everything in it from the title down to its own close button, a gap between rows.
    Transform* card =
        AddImage(area, "Card", Box({0.5f, 0.5f}, {0, 0}, {900, 1480}), Palette::Grape)->transform();
    AddLocalizedText(card, "Title", Box({0.5f, 1.0f}, {0, -20}, {800, 150}), TextKeys::settingsTitle, 80);
    soundsToggle = AddSwitchRow(card, "Sound", RowTop(0), TextKeys::settingsSound);
    vibrationToggle = AddSwitchRow(card, "Vibration", RowTop(1), TextKeys::settingsVibration);
    // Language, its code and the distance unit share a row; credits and privacy share the next, their labels
    // shrinking to fit the longer languages.
    languageButton =
        AddLocalizedButton(card, "Language", Box({0.5f, 1.0f}, {-200, RowTop(2)}, {360, kRowHeight}),
                           TextKeys::settingsLanguage, Palette::Sun, 52);
    languageLabel =
        AddText(card, "LanguageCode", Box({0.5f, 1.0f}, {75, RowTop(2)}, {150, kRowHeight}), "", 64);
    // The unit's symbol is its own label ("km" / "mi", the same in every language); a press moves to the
    // other.
    unitsButton = AddButton(card, "Units", Box({0.5f, 1.0f}, {265, RowTop(2)}, {230, kRowHeight}), "km",
                            Palette::Sun, 60);
    // The text is looked up by the child's name. If no such child exists, unitsLabel stays unset
    // and RefreshUnits does nothing.
    if (Transform* label = unitsButton->transform()->Find("Label"))
        unitsLabel = label->gameObject()->GetComponent<Text>();
    creditsButton =
        AddLocalizedButton(card, "Credits", Box({0.5f, 1.0f}, {-195, RowTop(3)}, {370, kRowHeight}),
                           TextKeys::settingsCredits, Palette::Sky, 56);
    gdprButton = AddLocalizedButton(card, "Privacy", Box({0.5f, 1.0f}, {195, RowTop(3)}, {370, kRowHeight}),
                                    TextKeys::settingsPrivacy, Palette::Sky, 56);
    for (Button* button : {creditsButton.Get(), gdprButton.Get()})
        if (Transform* label = button->transform()->Find("Label"))
            if (Text* text = label->gameObject()->GetComponent<Text>()) {
                // The upper bound equals the labels' normal size of 56, so short words look the
                // same as on a plain button and longer ones shrink, down to 28.
                text->bestFit = true;
                text->bestFitMinSize = 28;
                text->bestFitMaxSize = 56;
            }
    accessibilityButton =
        AddLocalizedButton(card, "Accessibility", Box({0.5f, 1.0f}, {0, RowTop(4)}, {760, kRowHeight}),
                           TextKeys::settingsAccessibility, Palette::Sky, 60);
    closeButton = AddLocalizedButton(card, "Close", Box({0.5f, 0.0f}, {0, 80}, {480, 190}),
                                     TextKeys::buttonClose, Palette::Coral);
    version = AddText(card, "Version", Box({0.5f, 0.0f}, {0, 12}, {800, 60}), "", 40);
    GameObject* credits = AddImage(card, "CreditsPanel", Full(), Palette::Ink)->gameObject();
    UICredits* view = credits->AddComponent<UICredits>();
    view->Build();
    creditsView = view;
    // The Back button is a child of the panel, so it appears and disappears with it. It is
    // connected below to the same toggle that opens the panel.
    Button* back = AddLocalizedButton(credits->transform(), "Back", Box({0.5f, 0.0f}, {0, 140}, {480, 190}),
                                      TextKeys::buttonBack, Palette::Coral);
    credits->SetActive(false);
    creditsPanel = credits;
    GameObject* access = AddImage(card, "AccessibilityPanel", Full(), Palette::Grape)->gameObject();
    UIAccessibility* accessView = access->AddComponent<UIAccessibility>();
    // The panel's own Build has to come before the subscriptions below, which use its backButton.
    accessView->Build();
    accessibility = accessView;
    access->SetActive(false);
    accessibilityPanel = access;

    // The handlers capture this menu, so their subscriptions are kept in a member with the menu's
    // own lifetime.
    subscriptions.push_back(soundsToggle->onValueChanged.Subscribe([this](bool on) { ToggleAudio(on); }));
    subscriptions.push_back(
        vibrationToggle->onValueChanged.Subscribe([this](bool on) { ToggleVibrate(on); }));
    subscriptions.push_back(gdprButton->onClick.Subscribe([this] { ShowGdpr(); }));
    subscriptions.push_back(languageButton->onClick.Subscribe([this] { NextLanguage(); }));
    subscriptions.push_back(unitsButton->onClick.Subscribe([this] { NextUnit(); }));
    subscriptions.push_back(accessibilityButton->onClick.Subscribe([this] { ToggleAccessibility(); }));
    subscriptions.push_back(accessView->backButton->onClick.Subscribe([this] { ToggleAccessibility(); }));
    subscriptions.push_back(creditsButton->onClick.Subscribe([this] { ToggleCredits(); }));
    subscriptions.push_back(back->onClick.Subscribe([this] { ToggleCredits(); }));
    subscriptions.push_back(closeButton->onClick.Subscribe([this] { Hide(); }));
}

// A settings object assigned from outside wins over the shared instance. The result may be null,
// which is why callers test it before use.
AppSettings* UISettings::Settings() const {
    if (AppSettings* given = settings.Get()) return given;
    return AppSettings::Instance();
}

void UISettings::Show() {
    UIMenu::Show();
    if (AppSettings* s = Settings()) {
        // The stored values are set without notification. Otherwise showing the popup would run
        // ToggleVibrate and ToggleAudio and write back what was just read.
        if (Toggle* t = vibrationToggle.Get()) t->SetIsOnWithoutNotify(s->VibrationsEnabled());
        if (Toggle* t = soundsToggle.Get()) t->SetIsOnWithoutNotify(s->AudioEnabled());
    }
    RefreshUnits();
    if (Text* t = version.Get()) {
        const std::string name = VersionUtils::GetVersionData().GetVersionLongName();
        LocalizationManager* l10n = LocalizationManager::Instance();
        // Without a localization manager the bare version name is shown, with no translated
        // wording around it.
        t->text = l10n ? l10n->LocalizeFormat(TextKeys::settingsVersion, name) : name;
    }
    // A panel left open when the popup was last hidden is closed here, so the popup starts on the
    // card itself.
    if (GameObject* c = creditsPanel.Get()) c->SetActive(false);
    if (GameObject* a = accessibilityPanel.Get()) a->SetActive(false);
    // Hidden until the publisher answers. With no app controller or no publisher there is nobody
    // to ask, and the button stays hidden.
    if (Button* gdpr = gdprButton.Get()) gdpr->gameObject()->SetActive(false);
    AppController* app = appController.Get();
    if (app != nullptr && app->publisher != nullptr) {
        // The answer may come later, so the callback holds a reference to the button alone and
        // tests it again, instead of relying on this menu still being there.
        Ref<Button> button = gdprButton.Get();
        app->publisher->IsConsentApplicable([button](bool applies) {
            if (Button* b = button.Get()) b->gameObject()->SetActive(applies);
        });
    }
    RefreshLanguage();
}

void UISettings::NextUnit() {
    // A stored value other than miles moves to miles, so two presses come back to kilometres.
    SetPreferredDistanceUnit(PreferredDistanceUnit() == DistanceUnit::Miles ? DistanceUnit::Kilometres
                                                                            : DistanceUnit::Miles);
    RefreshUnits();
}

void UISettings::RefreshUnits() {
    if (Text* label = unitsLabel.Get())
        label->text = PreferredDistanceUnit() == DistanceUnit::Miles ? "mi" : "km";
}

void UISettings::ToggleVibrate(bool on) {
    if (AppSettings* s = Settings()) s->SetVibrationsEnabled(on);
}

void UISettings::ToggleAudio(bool on) {
    if (AppSettings* s = Settings()) s->SetAudioEnabled(on);
}

void UISettings::ShowGdpr() {
    AppController* app = appController.Get();
    if (app != nullptr && app->publisher != nullptr) app->publisher->ShowConsentSettings();
}

// Moves to the entry after the current one and wraps at the end: with three languages and the last
// one current, (2 + 1) % 3 gives 0. If no entry is marked current, next stays 0 and the first
// language is chosen.
void UISettings::NextLanguage() {
    LocalizationManager* l10n = LocalizationManager::Instance();
    if (l10n == nullptr) return;
    const LocalizationManager::DebugRow row = l10n->DrawDebug();
    // An empty list has to stop here, because the lookup by next below would read past its end.
    if (row.buttons.empty()) return;
    std::size_t next = 0;
    for (std::size_t i = 0; i < row.buttons.size(); ++i)
        if (row.buttons[i].current) next = (i + 1) % row.buttons.size();
    l10n->SetLanguage(row.buttons[next].language);
    RefreshLanguage();
}

void UISettings::RefreshLanguage() {
    Text* label = languageLabel.Get();
    LocalizationManager* l10n = LocalizationManager::Instance();
    if (label == nullptr) return;
    // No manager or no current locale gives an empty label, so an old language code does not
    // linger.
    const LocaleDef* locale = l10n ? l10n->CurrentLocale() : nullptr;
    label->text = locale ? locale->languageCode : "";
}

// One handler serves both the opening button and the panel's Back button; the panel's present
// state decides the direction. Open runs after the panel is activated and is skipped when it
// closes.
void UISettings::ToggleAccessibility() {
    GameObject* a = accessibilityPanel.Get();
    if (a == nullptr) return;
    a->SetActive(!a->activeSelf());
    if (UIAccessibility* view = accessibility.Get(); view != nullptr && a->activeSelf()) view->Open();
}

// Returning true tells the caller that the press was used up. One press closes one panel, with
// accessibility tested first, and with both closed the base menu decides.
bool UISettings::OnBack() {
    for (GameObject* panel : {accessibilityPanel.Get(), creditsPanel.Get()})
        if (panel != nullptr && panel->activeSelf()) {
            panel->SetActive(false);
            return true;
        }
    return UIMenu::OnBack();
}

void UISettings::ToggleCredits() {
    GameObject* c = creditsPanel.Get();
    if (c == nullptr) return;
    c->SetActive(!c->activeSelf());
    if (UICredits* view = creditsView.Get(); view != nullptr && c->activeSelf()) view->Open();
}

}  // namespace gr
