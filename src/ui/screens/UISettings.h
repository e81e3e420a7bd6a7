#pragma once

// UISettings: the settings popup over the main menu. Sound and vibration switches (the saved settings),
// the language (each press moves to the next locale), the distance unit and the colour-blind palette
// (both in the preference store), the privacy button (only where the publisher says
// consent applies), the credits (UICredits, over the card) and the version. Back or Close hides it.

#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "ui/framework/UIMenu.h"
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
    Ref<Button> unitsButton;        // cycles km / mi
    Ref<Text> unitsLabel;           // "Distances: km", the unit in use
    Ref<Toggle> colourBlindToggle;  // contestants, bands and the death circle in the colour-blind palette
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
    void NextUnit();
    void ToggleColourBlind(bool on);

private:
    void RefreshUnits();
    AppSettings* Settings() const;
    void RefreshLanguage();
    std::vector<Subscription> subscriptions;
};

}  // namespace gr
