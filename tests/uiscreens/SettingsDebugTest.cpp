// The settings popup's switches write the saved settings and show them again; the debug panel's lists
// hold what they name, in order, and their entries act on the application.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/contestants/ContestantPalette.h"
#include "core/TextKeys.h"
#include "meta/AppTestKit.h"
#include "meta/abtest/ABFeaturesController.h"
#include "meta/app/AppSettings.h"
#include "meta/app/DistanceUnits.h"
#include "meta/app/GuideMe.h"
#include "platform/engine/Log.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/SystemLanguage.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "toolkit/util/Accessibility.h"
#include "ui/framework/UIFramework.h"
#include "ui/screens/UIDebug.h"
#include "ui/screens/UISettings.h"
#include "ui/screens/UISwitchRow.h"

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

// The unit and the accessibility choices are preferences, not saved-record fields: they are read back
// after a restart.
TEST_F(SettingsDebugTest, UnitAndAccessibilityChoicesStayInThePreferences) {
    FixedSystemLanguage american(SystemLanguage::English, "en_US.UTF-8");
    SystemLanguages::Install(&american);
    Preferences::DeleteKey(kDistanceUnitPref);
    ContestantPalette::SetEnabled(false);
    Accessibility::SetTextSizePercent(100);
    Accessibility::SetReduceMotion(false);
    GuideMe::SetEnabled(false);
    const auto unitLabel = [this] { return settingsMenu->unitsLabel->text; };
    UIAccessibility& panel = *settingsMenu->accessibility;

    settingsMenu->Show();
    EXPECT_TRUE(unitLabel().ends_with("mi")) << unitLabel();
    settingsMenu->unitsButton->onClick.Invoke();
    EXPECT_TRUE(unitLabel().ends_with("km")) << unitLabel();
    settingsMenu->accessibilityButton->onClick.Invoke();
    ASSERT_TRUE(settingsMenu->accessibilityPanel->activeInHierarchy());
    EXPECT_FALSE(panel.colourBlindToggle->isOn());
    EXPECT_FALSE(panel.reduceMotionToggle->isOn());
    EXPECT_FALSE(panel.guideMeToggle->isOn());
    panel.colourBlindToggle->SetIsOn(true);
    panel.reduceMotionToggle->SetIsOn(true);
    panel.guideMeToggle->SetIsOn(true);
    EXPECT_TRUE(GuideMe::Enabled()) << "at once: the next round is guided";
    EXPECT_EQ(panel.textSizeValue->text, "100%");
    panel.textSizeButton->onClick.Invoke();
    panel.textSizeButton->onClick.Invoke();
    EXPECT_EQ(panel.textSizeValue->text, "150%");
    EXPECT_FLOAT_EQ(Text::SizeScale(), 1.5f);  // at once, not at the next start
    EXPECT_LT(ParticleSystem::EmissionShare(), 0.5f);
    panel.backButton->onClick.Invoke();
    EXPECT_FALSE(settingsMenu->accessibilityPanel->activeInHierarchy());

    // A restart: the store read again from its file, the engine's knobs from the store.
    Text::SetSizeScale(1.0f);
    ParticleSystem::SetEmissionShare(1.0f);
    Preferences::Reload();
    Accessibility::Apply();
    EXPECT_FLOAT_EQ(Text::SizeScale(), 1.5f);
    EXPECT_LT(ParticleSystem::EmissionShare(), 0.5f);
    settingsMenu->Show();
    EXPECT_EQ(PreferredDistanceUnit(), DistanceUnit::Kilometres);
    EXPECT_TRUE(unitLabel().ends_with("km")) << unitLabel();
    EXPECT_FALSE(settingsMenu->accessibilityPanel->activeSelf());  // the card shows first
    settingsMenu->accessibilityButton->onClick.Invoke();
    EXPECT_TRUE(panel.colourBlindToggle->isOn());
    EXPECT_TRUE(panel.reduceMotionToggle->isOn());
    EXPECT_TRUE(panel.guideMeToggle->isOn());
    EXPECT_TRUE(ContestantPalette::Enabled());
    EXPECT_TRUE(GuideMe::Enabled());
    EXPECT_EQ(Accessibility::TextSizePercent(), 150);
    EXPECT_EQ(panel.textSizeValue->text, "150%");
    // Past the largest size the row goes round to the smallest.
    panel.textSizeButton->onClick.Invoke();
    EXPECT_EQ(panel.textSizeValue->text, "100%");
    EXPECT_FLOAT_EQ(Text::SizeScale(), 1.0f);
    panel.textSizeButton->onClick.Invoke();
    EXPECT_FLOAT_EQ(Text::SizeScale(), 1.25f);
    // The back key closes the panel before the popup.
    EXPECT_TRUE(settingsMenu->OnBack());
    EXPECT_FALSE(settingsMenu->accessibilityPanel->activeSelf());
    EXPECT_TRUE(settingsMenu->gameObject()->activeSelf());
    settingsMenu->unitsButton->onClick.Invoke();
    EXPECT_EQ(PreferredDistanceUnit(), DistanceUnit::Miles);

    ContestantPalette::SetEnabled(false);
    Accessibility::SetTextSizePercent(100);
    Accessibility::SetReduceMotion(false);
    GuideMe::SetEnabled(false);
    Preferences::DeleteKey(kDistanceUnitPref);
    SystemLanguages::Install(nullptr);
}

// A stored text size that is not one of the choices reads as 100 %, and setting one is refused.
TEST_F(SettingsDebugTest, OnlyTheOfferedTextSizesAreKept) {
    Preferences::SetInt(Accessibility::kTextSizePreference, 175);
    EXPECT_EQ(Accessibility::TextSizePercent(), 100);
    Accessibility::SetTextSizePercent(125);
    {
        LogCapture log;
        Accessibility::SetTextSizePercent(120);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Text size 120 % ignored"));
    }
    EXPECT_EQ(Accessibility::TextSizePercent(), 125);
    EXPECT_FLOAT_EQ(Text::SizeScale(), 1.25f);
    Accessibility::SetTextSizePercent(100);
    EXPECT_FLOAT_EQ(Text::SizeScale(), 1.0f);
}

struct Control {
    std::string name;
    Rect rect;
};

// The buttons and switches on show under `root`, at any depth.
void CollectControls(Transform* root, std::vector<Control>& out) {
    for (int i = 0; i < root->childCount(); ++i) {
        GameObject* child = root->GetChild(i)->gameObject();
        if (!child->activeInHierarchy()) continue;
        if (child->GetComponent<Button>() != nullptr || child->GetComponent<Toggle>() != nullptr)
            out.push_back({child->name(), RectTransform::Of(child)->ScreenRect()});
        else
            CollectControls(child->transform(), out);
    }
}

void ExpectInsideAndApart(const Rect& frame, const std::vector<Control>& controls) {
    for (const Control& c : controls) {
        EXPECT_GE(c.rect.x, frame.x - 0.5f) << c.name;
        EXPECT_GE(c.rect.y, frame.y - 0.5f) << c.name;
        EXPECT_LE(c.rect.x + c.rect.width, frame.x + frame.width + 0.5f) << c.name;
        EXPECT_LE(c.rect.y + c.rect.height, frame.y + frame.height + 0.5f) << c.name;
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

// Every control of the settings card lies inside the card and clear of every other: a row added without
// moving the Close button once slid under it, half hidden and half pressing the wrong thing. The same
// holds on the accessibility panel, also with switches added in every row it keeps free.
TEST_F(SettingsDebugTest, TheCardsControlsLieInsideItAndApart) {
    settingsMenu->Show();
    Transform* card = settingsMenu->transform()->Find("SafeArea");
    if (card != nullptr) card = card->Find("Card");
    ASSERT_NE(card, nullptr);
    const Rect cardRect = RectTransform::Of(card->gameObject())->ScreenRect();
    std::vector<Control> controls;
    CollectControls(card, controls);
    ASSERT_GE(controls.size(),
              6u);  // sound, vibration, language, units, credits, privacy, accessibility, close
    ExpectInsideAndApart(cardRect, controls);

    settingsMenu->accessibilityButton->onClick.Invoke();
    Transform* panel = settingsMenu->accessibilityPanel->transform();
    EXPECT_EQ(RectTransform::Of(panel->gameObject())->ScreenRect(), cardRect);
    controls.clear();
    CollectControls(panel, controls);
    ASSERT_GE(controls.size(), 5u);  // colour blind, text size, reduce motion, guide me, back
    ExpectInsideAndApart(cardRect, controls);

    for (int row = UIAccessibility::kFirstFreeRow; row < UIAccessibility::kRowCount; ++row)
        uibuild::AddSwitchRow(panel, "Added" + std::to_string(row), UIAccessibility::RowTop(row),
                              TextKeys::settingsSound);
    controls.clear();
    CollectControls(panel, controls);
    ExpectInsideAndApart(cardRect, controls);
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
