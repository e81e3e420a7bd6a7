#pragma once

// UISettings: the settings popup over the main menu. Sound and vibration switches (the saved settings),
// the language (each press moves to the next locale), the distance unit (in the preference store), the
// privacy button (only where the publisher says consent applies), the credits (UICredits) and the
// accessibility panel (UIAccessibility), each over the card, and the version. Close hides it; the back key
// closes an open panel first.

#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "ui/framework/UIMenu.h"
#include "ui/screens/UIAccessibility.h"
#include "ui/screens/UICredits.h"

namespace gr {

class AppSettings;

class UISettings : public UIMenu {
public:
    Ref<Text> version;
    Ref<Toggle> vibrationToggle;
    Ref<Toggle> soundsToggle;
    Ref<Button> gdprButton;
    Ref<Button> languageButton;
    Ref<Text> languageLabel;
    Ref<Button> unitsButton;  // cycles km / mi
    Ref<Text> unitsLabel;     // "Distances: km", the unit in use
    Ref<Button> accessibilityButton;
    Ref<GameObject> accessibilityPanel;
    Ref<UIAccessibility> accessibility;
    Ref<Button> creditsButton;
    Ref<GameObject> creditsPanel;
    Ref<UICredits> creditsView;
    Ref<Button> closeButton;
    Ref<AppSettings> settings;  // unset: AppSettings::Instance()

    void Build();
    void Show() override;
    void ToggleVibrate(bool on);
    void ToggleAudio(bool on);
    void ShowGdpr();
    void NextLanguage();
    void ToggleCredits();
    void ToggleAccessibility();
    void NextUnit();
    bool OnBack() override;

private:
    void RefreshUnits();
    AppSettings* Settings() const;
    void RefreshLanguage();
    std::vector<Subscription> subscriptions;
};

}  // namespace gr
