// Distances the player reads: the unit a device starts with, how a distance is written in each unit, and
// the stored choice winning over the device once made (and read back after a restart).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/DefinitionsLoader.h"
#include "meta/app/DistanceUnits.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PersistentFolder.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SystemLanguage.h"
#include "toolkit/localization/LocalesLoader.h"
#include "toolkit/localization/LocalizationManager.h"

namespace gr {
namespace {

// Checks distance display in layers. Tables of literal cases run first through the pure functions,
// which take a locale string to a region and starting unit, and a length in kilometres plus a unit
// to text. The same formatter is then given a style taken from a LocalizationManager that is
// switched from language to language over the shipped data. The last test adds state shared across
// the process, the installed system language and the preference file, so its fixture has to set up
// and undo both around the test body.
TEST(DistanceUnits, DeviceRegionChoosesTheStartingUnit) {
    struct Case {
        const char* locale;
        const char* region;
        DistanceUnit unit;
    };
    // The region is found whether the separator is an underscore or a hyphen, past a script part
    // ("zh_Hant_TW" gives TW) and in lower case ("en_us" gives US). A numeric area such as 419
    // counts as no region, and no region means kilometres.
    const Case cases[] = {
        {"en_US.UTF-8", "US", DistanceUnit::Miles},
        {"en-US", "US", DistanceUnit::Miles},
        {"es_US", "US", DistanceUnit::Miles},
        {"en_LR", "LR", DistanceUnit::Miles},
        {"my_MM.UTF-8", "MM", DistanceUnit::Miles},
        {"my-Mymr-MM", "MM", DistanceUnit::Miles},
        {"en_us", "US", DistanceUnit::Miles},
        {"en_GB.UTF-8", "GB", DistanceUnit::Kilometres},
        {"fr_FR@euro", "FR", DistanceUnit::Kilometres},
        {"zh_Hant_TW", "TW", DistanceUnit::Kilometres},
        {"pt-BR", "BR", DistanceUnit::Kilometres},
        {"es-419", "", DistanceUnit::Kilometres},
        {"en", "", DistanceUnit::Kilometres},
        {"C.UTF-8", "", DistanceUnit::Kilometres},
        {"", "", DistanceUnit::Kilometres},
        // "US" as an encoding or modifier is not a region.
        {"en.US", "", DistanceUnit::Kilometres},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocaleRegion(c.locale), c.region) << c.locale;
        EXPECT_EQ(DefaultDistanceUnit(c.locale), c.unit) << c.locale;
    }
}

TEST(DistanceUnits, WritesKilometresOrMilesFromTheSameMeasure) {
    struct Case {
        float km;
        const char* inKm;
        const char* inMiles;
    };
    // Input is in kilometres for both columns. The number of decimals follows the rounded figure
    // in the unit shown: 9.96 km would round to 10.0, so it reads "10 km", while the same length
    // is about 6.19 miles and keeps its decimal as "6.2 mi". A half rounds up (120.5 gives 121),
    // and a negative length gives a bare dash with no unit.
    const Case cases[] = {
        {0.0f, "0.0 km", "0.0 mi"},         {4.24f, "4.2 km", "2.6 mi"}, {9.96f, "10 km", "6.2 mi"},
        {16.09344f, "16 km", "10 mi"},      {120.5f, "121 km", "75 mi"}, {1609.344f, "1609 km", "1000 mi"},
        {20015.0f, "20015 km", "12437 mi"}, {-1.0f, "-", "-"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatDistance(c.km, DistanceUnit::Kilometres), c.inKm) << c.km;
        EXPECT_EQ(FormatDistance(c.km, DistanceUnit::Miles), c.inMiles) << c.km;
    }
}

// Each shipped language writes the same measure its own way: decimal mark, thousands, unit names.
TEST(DistanceUnits, EachLanguageWritesTheFiguresItsOwnWay) {
    const DefinitionsEnvironment env = DefinitionsEnvironment::ForDataDir("data");
    LocalesListResult list =
        LocalesLoader::Load({env.readText, [env](const std::string& rel) { return env.FileName(rel); }});
    // A fatal check, because list.value() is used from here on.
    ASSERT_TRUE(list) << list.error();
    Scene scene;
    auto* l10n = scene.CreateObject("Localization")->AddComponent<LocalizationManager>(list.value(), false);
    const std::string nb = "\u00a0";  // a space no line break falls on
    struct Case {
        const char* language;
        float km;
        DistanceUnit unit;
        // A std::string rather than a const char*, since several expected texts are joined with nb
        // at run time.
        std::string text;
    };
    const Case cases[] = {
        {"EN", 0.0f, DistanceUnit::Kilometres, "0.0 km"},
        {"EN", 0.4f, DistanceUnit::Kilometres, "0.4 km"},
        {"EN", 12.5f, DistanceUnit::Kilometres, "13 km"},
        {"EN", 999.0f, DistanceUnit::Kilometres, "999 km"},
        {"EN", 1234.0f, DistanceUnit::Kilometres, "1,234 km"},
        {"EN", 20015.0f, DistanceUnit::Kilometres, "20,015 km"},
        {"EN", 0.4f, DistanceUnit::Miles, "0.2 mi"},
        {"EN", 12.5f, DistanceUnit::Miles, "7.8 mi"},
        {"EN", 1234.0f, DistanceUnit::Miles, "767 mi"},
        {"EN", 20015.0f, DistanceUnit::Miles, "12,437 mi"},
        {"FR", 0.4f, DistanceUnit::Kilometres, "0,4" + nb + "km"},
        {"FR", 1234.0f, DistanceUnit::Kilometres, "1" + nb + "234" + nb + "km"},
        {"FR", 12.5f, DistanceUnit::Miles, "7,8" + nb + "mi"},
        {"DE", 1234.0f, DistanceUnit::Kilometres, "1.234" + nb + "km"},
        {"DE", 4.24f, DistanceUnit::Miles, "2,6" + nb + "mi"},
        {"RU", 1234.0f, DistanceUnit::Kilometres, "1" + nb + "234" + nb + "км"},
        {"RU", 20015.0f, DistanceUnit::Miles, "12" + nb + "437" + nb + "миль"},
        {"ES", -1.0f, DistanceUnit::Kilometres, "-"},
    };
    for (const Case& c : cases) {
        const LocaleDef* locale = nullptr;
        for (const auto& l : list.value()->locales)
            if (l && l->languageCode == c.language) locale = l.get();
        // Stops the test if the data has no locale for the code, before the null pointer reaches
        // TestLocale.
        ASSERT_NE(locale, nullptr) << c.language;
        // The style is read from the manager, so the language must be switched before the distance
        // is formatted.
        l10n->TestLocale(locale);
        EXPECT_EQ(FormatDistance(c.km, c.unit, LocaleDistanceStyle(l10n)), c.text)
            << c.language << " " << c.km;
    }
    // Without a language chosen, the plain form.
    EXPECT_EQ(FormatDistance(1234.0f, DistanceUnit::Kilometres, LocaleDistanceStyle(nullptr)), "1234 km");
}

// The preference file in a folder of the test's own, so a restart can be played by reading it again.
class StoredDistanceUnit : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "gr-distance-units-test";
    // The folder is emptied before the reload, so choices left by an earlier run cannot be read
    // back.
    void SetUp() override {
        std::filesystem::remove_all(dir);
        PersistentFolder::SetPath(dir.string());
        Preferences::Reload();
    }
    void TearDown() override {
        // The test installs pointers to its own local objects, which are already destroyed when
        // TearDown runs, so the pointer is dropped first.
        SystemLanguages::Install(nullptr);
        PersistentFolder::SetPath("");
        Preferences::Reload();
        std::filesystem::remove_all(dir);
    }
};

TEST_F(StoredDistanceUnit, WinsOverTheDeviceAndSurvivesARestart) {
    // Both devices speak English and differ only in region, so the region alone accounts for a
    // change of unit.
    FixedSystemLanguage american(SystemLanguage::English, "en_US.UTF-8");
    FixedSystemLanguage british(SystemLanguage::English, "en_GB.UTF-8");
    SystemLanguages::Install(&american);
    EXPECT_EQ(PreferredDistanceUnit(), DistanceUnit::Miles);
    SystemLanguages::Install(&british);
    // Nothing has been chosen yet, so this also shows that the earlier read did not store Miles as
    // a choice.
    EXPECT_EQ(PreferredDistanceUnit(), DistanceUnit::Kilometres);

    // The choice is the opposite of the British device's default, so the check after the reload
    // passes only if the stored value was written and wins.
    SetPreferredDistanceUnit(DistanceUnit::Miles);
    Preferences::Reload();
    EXPECT_EQ(PreferredDistanceUnit(), DistanceUnit::Miles);
    SystemLanguages::Install(&american);
    SetPreferredDistanceUnit(DistanceUnit::Kilometres);
    Preferences::Reload();
    EXPECT_EQ(PreferredDistanceUnit(), DistanceUnit::Kilometres);
}

}  // namespace
}  // namespace gr
