// The progression views on the real application: the HUD's strip of the level's rounds (which cells are
// done, which is under way, the level numbers at its ends) and the main menu's road to the next ambiance
// (its labels, its markers, its gauge and the unlock on the fifth level).

#include <gtest/gtest.h>

#include <string>

#include "meta/AppTestKit.h"
#include "meta/ambiances/AmbianceController.h"
#include "meta/ambiances/AmbianceTemplates.h"
#include "meta/ambiances/AmbiancesLoader.h"
#include "ui/framework/UIFramework.h"
#include "ui/screens/UIAmbiancesProgression.h"
#include "ui/screens/UILevelSectionsProgression.h"

namespace gr {
namespace {

class ProgressionViewsTest : public apptest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        if (HasFatalFailure()) return;
        Canvas::SetScreenSize({1080.0f, 1920.0f});
        canvas = uibuild::CreateCanvas(*scene, "UI", 10);
        StartApp();
    }
    void Tick(int frames) {
        for (int i = 0; i < frames; ++i) scene->Tick(1.0f / 60.0f);
    }
    Canvas* canvas = nullptr;
};

TEST_F(ProgressionViewsTest, RoundStripMarksTheDoneRoundsAndTheOneUnderWay) {
    ASSERT_NE(Core().CurrentLevelDef, nullptr);
    ASSERT_EQ(Core().CurrentLevelDef->roundCount, 3);  // level 1
    auto* strip = UILevelSectionsProgression::Build(canvas->transform(), uibuild::Band(1.0f, -124, 60, 30));
    strip->Setup(app);
    strip->InitSections();
    EXPECT_EQ(strip->startSection->levelTxt->text, "1");
    ASSERT_EQ(strip->sections.size(), 3u);
    // Only the last round's cell carries a number: the level that winning it reaches.
    EXPECT_FALSE(strip->sections[0]->levelCont->activeSelf());
    EXPECT_FALSE(strip->sections[1]->levelCont->activeSelf());
    ASSERT_TRUE(strip->sections[2]->levelCont->activeSelf());
    EXPECT_EQ(strip->sections[2]->levelTxt->text, "2");

    auto states = [&] {
        std::string out;
        for (const Ref<UISection>& cell : strip->sections)
            out += std::string(cell->Current() ? "C" : "-") + (cell->Complete() ? "x" : ".") + " ";
        return out;
    };
    EXPECT_EQ(states(), "C. -. -. ");
    // The first round completed, then the next section, then the second round completed.
    Core().onRoundCompleted.Invoke();
    EXPECT_EQ(states(), "Cx -. -. ");
    Core().CurrentRoundIndex = 1;
    Core().onSectionChanged.Invoke();
    EXPECT_EQ(states(), "-x C. -. ");
    Tick(30);
    Core().onRoundCompleted.Invoke();
    EXPECT_EQ(states(), "-x Cx -. ");
    Tick(6);
    EXPECT_GT(strip->sections[1]->transform()->localScale().x, 1.05f) << "a round done pops its cell";
    EXPECT_FLOAT_EQ(strip->sections[0]->transform()->localScale().x, 1.0f) << "only the one just done";
    // A revive's new start over the same level keeps what is done.
    Core().CurrentRoundIndex = 2;
    strip->InitSections();
    EXPECT_EQ(states(), "-x -x C. ");
    Tick(30);
    for (const Ref<UISection>& cell : strip->sections)
        EXPECT_FLOAT_EQ(cell->transform()->localScale().x, 1.0f);
}

TEST_F(ProgressionViewsTest, AmbianceRoadShowsTheLevelsToTheNextAmbiance) {
    RegisterAmbianceTemplates(scene->templates());
    const DefResult<AmbiancesFile> file =
        AmbiancesLoader::Load(DefinitionsEnvironment::FromResources(&scene->templates()));
    ASSERT_TRUE(file.ok()) << file.error();
    auto* ambiances = scene->CreateObject("Ambiances")->AddComponent<AmbianceController>(file.value());
    ASSERT_EQ(ambiances->changeAmbianceSectionCount, 5);
    const auto& list = ambiances->ambiancesDef->ambiances;
    ASSERT_GE(list.size(), 3u);

    auto* road =
        UIAmbiancesProgression::Build(canvas->transform(), uibuild::Box({0.5f, 1.0f}, {0, -760}, {900, 200}));
    road->ambiances = ambiances;
    ambiances->SetLevelIdx(12, false, true);  // the third ambiance, its third level
    ASSERT_EQ(ambiances->CurrentAmbianceIdx(), 2);
    road->Refresh();
    EXPECT_EQ(road->levelStart->text, "11");
    EXPECT_EQ(road->levelEnd->text, "16");
    ASSERT_EQ(road->levels.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const UIAmbiancesProgressionLevel& marker = *road->levels[static_cast<std::size_t>(i)];
        EXPECT_EQ(marker.levelTxt->text, std::to_string(12 + i));
        EXPECT_FLOAT_EQ(marker.rectTransform->anchorMin().x, 0.2f * static_cast<float>(i + 1));
        EXPECT_FLOAT_EQ(marker.rectTransform->anchorMax().x, 0.2f * static_cast<float>(i + 1));
        EXPECT_FLOAT_EQ(marker.rectTransform->anchorMin().y, 0.5f);
    }
    const int real = ambiances->CurrentAmbianceRealIdx();
    EXPECT_EQ(road->thumbCurrent->sprite, list[static_cast<std::size_t>(real)]->thumb);
    EXPECT_EQ(road->thumbAfter->sprite, list[static_cast<std::size_t>(real + 1) % list.size()]->thumb);
    EXPECT_FLOAT_EQ(road->progression->CurrentValue, 0.4f) << "at once, no fill";
    EXPECT_FALSE(road->unlockObject->activeSelf());

    road->Victory();  // the third level won: three of five
    Tick(120);
    EXPECT_NEAR(road->progression->CurrentValue, 0.6f, 1e-4f);
    EXPECT_FALSE(road->unlockObject->activeSelf());

    // A change of ambiance redraws the road by itself (it listens from its first frame on).
    ambiances->SetLevelIdx(14, false, true);
    EXPECT_EQ(road->levelStart->text, "11");
    EXPECT_FLOAT_EQ(road->progression->CurrentValue, 0.8f);
    road->Victory();  // the fifth level of the ambiance won: the next one is unlocked
    EXPECT_TRUE(road->unlockObject->activeSelf());
    ambiances->SetLevelIdx(20, false, true);
    EXPECT_EQ(road->levelStart->text, "21");
    EXPECT_EQ(road->levelEnd->text, "26");
    EXPECT_FALSE(road->unlockObject->activeSelf());
}

}  // namespace
}  // namespace gr
