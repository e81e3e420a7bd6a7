// The settings popup's switches write the saved settings and show them again; the debug panel's lists
// hold what they name, in order, and their entries act on the application.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/contestants/ContestantPalette.h"
#include "meta/AppTestKit.h"
#include "meta/abtest/ABFeaturesController.h"
#include "meta/app/AppSettings.h"
#include "meta/app/DistanceUnits.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/SystemLanguage.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "ui/framework/UIFramework.h"
#include "ui/screens/UIDebug.h"
#include "ui/screens/UISettings.h"

namespace gr {
namespace {

class SettingsDebugTest : public apptest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        if (HasFatalFailure()) return;
        Canvas::SetScreenSize({1080.0f, 1920.0f});
        Canvas* canvas = uibuild::CreateCanvas(*scene, "UI", 10);
        settingsMenu =
            uibuild::CreateMenu<UISettings>(canvas->transform(), "UISettings", {.animated = false});
        settingsMenu->Build();
        debug = uibuild::CreateMenu<UIDebug>(canvas->transform(), "UIDebug", {.animated = false});
        debug->Build();
        appSettings = scene->CreateObject("Settings")->AddComponent<AppSettings>(saves.get());
        settingsMenu->settings = appSettings;
        StartApp();
        settingsMenu->Setup(app);
        debug->Setup(app);
    }

    UISettings* settingsMenu = nullptr;
    UIDebug* debug = nullptr;
    AppSettings* appSettings = nullptr;
};

TEST_F(SettingsDebugTest, SwitchesWriteAndShowTheSavedSettings) {
    appSettings->SetAudioEnabled(true);
    appSettings->SetVibrationsEnabled(false);
    settingsMenu->Show();
    EXPECT_TRUE(settingsMenu->soundsToggle->isOn());
    EXPECT_FALSE(settingsMenu->vibrationToggle->isOn());
    settingsMenu->soundsToggle->SetIsOn(false);
    settingsMenu->vibrationToggle->SetIsOn(true);
    EXPECT_FALSE(appSettings->AudioEnabled());
    EXPECT_TRUE(appSettings->VibrationsEnabled());
    EXPECT_FALSE(FileRecord().audioEnabled);
    settingsMenu->closeButton->onClick.Invoke();
    EXPECT_FALSE(settingsMenu->gameObject()->activeSelf());
}

// The unit and the palette are preferences, not saved-record fields: they are read back after a restart.
TEST_F(SettingsDebugTest, UnitAndPaletteChoicesStayInThePreferences) {
    FixedSystemLanguage american(SystemLanguage::English, "en_US.UTF-8");
    SystemLanguages::Install(&american);
    Preferences::DeleteKey(kDistanceUnitPref);
    ContestantPalette::SetEnabled(false);
    const auto unitLabel = [this] { return settingsMenu->unitsLabel->text; };

    settingsMenu->Show();
    EXPECT_TRUE(unitLabel().ends_with("mi")) << unitLabel();
    EXPECT_FALSE(settingsMenu->colourBlindToggle->isOn());
    settingsMenu->unitsButton->onClick.Invoke();
    settingsMenu->colourBlindToggle->SetIsOn(true);
    EXPECT_TRUE(unitLabel().ends_with("km")) << unitLabel();

    Preferences::Reload();
    settingsMenu->Show();
    EXPECT_EQ(PreferredDistanceUnit(), DistanceUnit::Kilometres);
    EXPECT_TRUE(unitLabel().ends_with("km")) << unitLabel();
    EXPECT_TRUE(settingsMenu->colourBlindToggle->isOn());
    EXPECT_TRUE(ContestantPalette::Enabled());
    settingsMenu->unitsButton->onClick.Invoke();
    EXPECT_EQ(PreferredDistanceUnit(), DistanceUnit::Miles);

    ContestantPalette::SetEnabled(false);
    Preferences::DeleteKey(kDistanceUnitPref);
    SystemLanguages::Install(nullptr);
}

// Every control of the settings card lies inside the card and clear of every other: a row added without
// moving the Close button once slid under it, half hidden and half pressing the wrong thing.
TEST_F(SettingsDebugTest, TheCardsControlsLieInsideItAndApart) {
    settingsMenu->Show();
    Transform* card = settingsMenu->transform()->Find("SafeArea");
    if (card != nullptr) card = card->Find("Card");
    ASSERT_NE(card, nullptr);
    const Rect cardRect = RectTransform::Of(card->gameObject())->ScreenRect();
    struct Control {
        std::string name;
        Rect rect;
    };
    std::vector<Control> controls;
    for (int i = 0; i < card->childCount(); ++i) {
        GameObject* child = card->GetChild(i)->gameObject();
        if (child->GetComponent<Button>() == nullptr && child->GetComponent<Toggle>() == nullptr) continue;
        controls.push_back({child->name(), RectTransform::Of(child)->ScreenRect()});
    }
    ASSERT_GE(controls.size(), 6u);  // sound, vibration, language, credits, units, privacy, palette, close
    for (const Control& c : controls) {
        EXPECT_GE(c.rect.x, cardRect.x - 0.5f) << c.name;
        EXPECT_GE(c.rect.y, cardRect.y - 0.5f) << c.name;
        EXPECT_LE(c.rect.x + c.rect.width, cardRect.x + cardRect.width + 0.5f) << c.name;
        EXPECT_LE(c.rect.y + c.rect.height, cardRect.y + cardRect.height + 0.5f) << c.name;
    }
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const Rect& a = controls[i].rect;
            const Rect& b = controls[j].rect;
            const bool apart = a.x >= b.x + b.width || b.x >= a.x + a.width || a.y >= b.y + b.height ||
                               b.y >= a.y + a.height;
            EXPECT_TRUE(apart) << controls[i].name << " overlaps " << controls[j].name;
        }
}

TEST_F(SettingsDebugTest, DebugListsInOrderAndTheirEntriesAct) {
    debug->OpenLevels();
    ASSERT_EQ(debug->Entries().size(), Core().def->sections.size() + 1);
    EXPECT_EQ(debug->Entries()[0].label, "DEFAULT LEVELS");
    for (std::size_t i = 0; i < Core().def->sections.size(); ++i)
        EXPECT_EQ(debug->Entries()[i + 1].label, Core().def->sections[i].name);

    // Cohorts: none, the SDK's running tests, the separator, then the table's other cohorts marked off.
    publisher->SetRunningAbTests({"Blue"});
    auto* ab = scene->CreateObject("AB")->AddComponent<ABFeaturesController>();
    auto def = std::make_shared<ABFeaturesDef>();
    def->features = {{"F1", false, {{"Blue", true}, {"Green", true}}},
                     {"F2", true, {{"Green", false}, {"Red", false}}}};
    ab->def = def;
    debug->abFeatures = ab;
    debug->OpenAbCohorts();
    std::vector<std::string> labels;
    for (const UIDebug::Entry& e : debug->Entries()) labels.push_back(e.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"NO COHORT", "Blue", UIDebug::kCohortSeparator, "[OFF]Green",
                                                "[OFF]Red"}));
    debug->Entries()[1].button->onClick.Invoke();
    EXPECT_EQ(publisher->GetPlayerCohort(), "Blue");
    EXPECT_NE(debug->infos->text.find("A/B Cohort : Blue"), std::string::npos);

    // Categories: one entry per id; choosing one forces it for the next level.
    debug->OpenCategories();
    ASSERT_EQ(debug->Entries().size(), Core().def->categories.size());
    const CategoryDef& last = Core().def->categories.back();
    EXPECT_EQ(debug->Entries().back().label, last.id);
    debug->Entries().back().button->onClick.Invoke();
    EXPECT_EQ(Core().CurrentCategoryDef, &last);
    EXPECT_TRUE(Core().CurrentCategoryWasForced);
}

TEST_F(SettingsDebugTest, DebugShortcutsReachTheApplication) {
    const std::int64_t level = app->GetPlayerLevel();
    debug->LevelUp();
    EXPECT_EQ(app->GetPlayerLevel(), level + 1);
    debug->Rich();
    EXPECT_GT(app->GetCurrencies(), 0);
    debug->Poor();
    EXPECT_EQ(app->GetCurrencies(), 0);
}

}  // namespace
}  // namespace gr
