#include "ui/screens/UISettings.h"

#include "actors/contestants/ContestantPalette.h"
#include "core/TextKeys.h"
#include "meta/app/AppSettings.h"
#include "meta/app/DistanceUnits.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/publisher/PublisherSdk.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/util/VersionUtils.h"
#include "ui/framework/UIBuild.h"
#include "ui/widgets/UIInputBlocker.h"

#include <algorithm>

#include <glm/common.hpp>

namespace gr {
namespace {

// The switch's look: the knob slides to its side and the track takes the on colour, eased on unscaled
// time (the settings open over a paused game).
class UISwitchKnob : public Component {
public:
    Ref<Toggle> toggle;
    Ref<RectTransform> knob;
    Ref<Image> track;
    float travel = 50.0f;  // the knob's offset from the track's middle, reference pixels
    float speed = 14.0f;   // share of the way per second

protected:
    void Start() override { Apply(1.0f); }
    void Update() override { Apply(std::min(1.0f, speed * Time::unscaledDeltaTime())); }

private:
    void Apply(float k) {
        const Toggle* t = toggle.Get();
        RectTransform* k_rect = knob.Get();
        if (t == nullptr || k_rect == nullptr) return;
        const float goal = t->isOn() ? 1.0f : 0.0f;
        side += (goal - side) * k;
        k_rect->SetAnchoredPosition({(side * 2.0f - 1.0f) * travel, 0.0f});
        if (Image* image = track.Get())
            image->color = glm::mix(glm::vec4(0.55f, 0.57f, 0.66f, 1.0f), uibuild::Palette::Grass, side);
    }
    float side = 0.0f;
};

// The card's rows, top down under the title; five of them and the Close button below fit the card, whose
// height the shortest screens allow, with every control a thumb's size there.
constexpr float kRowHeight = 190.0f;
constexpr float RowTop(int row) {
    return -180.0f - 200.0f * static_cast<float>(row);
}

// A switch: a wide pressable row with its label and a track whose knob slides to on or off.
Toggle* AddSwitch(Transform* parent, const std::string& name, float y, std::string_view key) {
    using namespace uibuild;
    Image* row = AddImage(parent, name, Box({0.5f, 1.0f}, {0, y}, {760, kRowHeight}), Palette::Sky);
    auto* toggle = row->gameObject()->AddComponent<Toggle>();
    AddLocalizedText(row->transform(), "Label", Box({0.0f, 0.5f}, {40, 0}, {460, kRowHeight}), key, 60,
                     Palette::White, TextAnchor::MiddleLeft);
    Image* track =
        AddImage(row->transform(), "Track", Box({1.0f, 0.5f}, {-40, 0}, {200, 100}), Palette::Grass);
    track->raycastTarget = false;
    Image* knob = AddImage(track->transform(), "Knob", Box({0.5f, 0.5f}, {0, 0}, {84, 84}), Palette::White);
    knob->raycastTarget = false;
    auto* look = row->gameObject()->AddComponent<UISwitchKnob>();
    look->toggle = toggle;
    look->knob = RectTransform::Of(knob->gameObject());
    look->track = track;
    return toggle;
}

}  // namespace

void UISettings::Build() {
    using namespace uibuild;
    AddImage(transform(), "Shade", Full(), Palette::Shade)->gameObject()->AddComponent<UIInputBlocker>();
    Transform* area = AddSafeArea(transform())->transform();
    // One card, everything in it from the title down to its own close button, a gap between rows.
    Transform* card =
        AddImage(area, "Card", Box({0.5f, 0.5f}, {0, 0}, {900, 1480}), Palette::Grape)->transform();
    AddLocalizedText(card, "Title", Box({0.5f, 1.0f}, {0, -20}, {800, 150}), TextKeys::settingsTitle, 80);
    soundsToggle = AddSwitch(card, "Sound", RowTop(0), TextKeys::settingsSound);
    vibrationToggle = AddSwitch(card, "Vibration", RowTop(1), TextKeys::settingsVibration);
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
                text->bestFit = true;
                text->bestFitMinSize = 28;
                text->bestFitMaxSize = 56;
            }
    colourBlindToggle = AddSwitch(card, "ColourBlind", RowTop(4), TextKeys::settingsColourBlind);
    closeButton = AddLocalizedButton(card, "Close", Box({0.5f, 0.0f}, {0, 80}, {480, 190}),
                                     TextKeys::buttonClose, Palette::Coral);
    version = AddText(card, "Version", Box({0.5f, 0.0f}, {0, 12}, {800, 60}), "", 40);
    GameObject* credits = AddImage(card, "CreditsPanel", Full(), Palette::Ink)->gameObject();
    UICredits* view = credits->AddComponent<UICredits>();
    view->Build();
    creditsView = view;
    Button* back = AddLocalizedButton(credits->transform(), "Back", Box({0.5f, 0.0f}, {0, 140}, {480, 190}),
                                      TextKeys::buttonBack, Palette::Coral);
    credits->SetActive(false);
    creditsPanel = credits;

    subscriptions.push_back(soundsToggle->onValueChanged.Subscribe([this](bool on) { ToggleAudio(on); }));
    subscriptions.push_back(
        vibrationToggle->onValueChanged.Subscribe([this](bool on) { ToggleVibrate(on); }));
    subscriptions.push_back(gdprButton->onClick.Subscribe([this] { ShowGdpr(); }));
    subscriptions.push_back(languageButton->onClick.Subscribe([this] { NextLanguage(); }));
    subscriptions.push_back(unitsButton->onClick.Subscribe([this] { NextUnit(); }));
    subscriptions.push_back(
        colourBlindToggle->onValueChanged.Subscribe([this](bool on) { ToggleColourBlind(on); }));
    subscriptions.push_back(creditsButton->onClick.Subscribe([this] { ToggleCredits(); }));
    subscriptions.push_back(back->onClick.Subscribe([this] { ToggleCredits(); }));
    subscriptions.push_back(closeButton->onClick.Subscribe([this] { Hide(); }));
}

AppSettings* UISettings::Settings() const {
    if (AppSettings* given = settings.Get()) return given;
    return AppSettings::Instance();
}

void UISettings::Show() {
    UIMenu::Show();
    if (AppSettings* s = Settings()) {
        if (Toggle* t = vibrationToggle.Get()) t->SetIsOnWithoutNotify(s->VibrationsEnabled());
        if (Toggle* t = soundsToggle.Get()) t->SetIsOnWithoutNotify(s->AudioEnabled());
    }
    if (Toggle* t = colourBlindToggle.Get()) t->SetIsOnWithoutNotify(ContestantPalette::Enabled());
    RefreshUnits();
    if (Text* t = version.Get()) {
        const std::string name = VersionUtils::GetVersionData().GetVersionLongName();
        LocalizationManager* l10n = LocalizationManager::Instance();
        t->text = l10n ? l10n->LocalizeFormat(TextKeys::settingsVersion, name) : name;
    }
    if (GameObject* c = creditsPanel.Get()) c->SetActive(false);
    if (Button* gdpr = gdprButton.Get()) gdpr->gameObject()->SetActive(false);
    AppController* app = appController.Get();
    if (app != nullptr && app->publisher != nullptr) {
        Ref<Button> button = gdprButton.Get();
        app->publisher->IsConsentApplicable([button](bool applies) {
            if (Button* b = button.Get()) b->gameObject()->SetActive(applies);
        });
    }
    RefreshLanguage();
}

void UISettings::NextUnit() {
    SetPreferredDistanceUnit(PreferredDistanceUnit() == DistanceUnit::Miles ? DistanceUnit::Kilometres
                                                                            : DistanceUnit::Miles);
    RefreshUnits();
}

void UISettings::ToggleColourBlind(bool on) {
    ContestantPalette::SetEnabled(on);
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

void UISettings::NextLanguage() {
    LocalizationManager* l10n = LocalizationManager::Instance();
    if (l10n == nullptr) return;
    const LocalizationManager::DebugRow row = l10n->DrawDebug();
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
    const LocaleDef* locale = l10n ? l10n->CurrentLocale() : nullptr;
    label->text = locale ? locale->languageCode : "";
}

void UISettings::ToggleCredits() {
    GameObject* c = creditsPanel.Get();
    if (c == nullptr) return;
    c->SetActive(!c->activeSelf());
    if (UICredits* view = creditsView.Get(); view != nullptr && c->activeSelf()) view->Open();
}

}  // namespace gr
