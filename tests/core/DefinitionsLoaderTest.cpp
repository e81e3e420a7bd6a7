/*
 * Loads the shipped definitions from disk and from memory, then damages them and compares the
 * loader's answer with the exact message expected. Files keeps the shipped texts in a map; Edit
 * rewrites one of them, Environment hands them to the loader through callbacks, and Load ties the
 * two together. The table of bad cases changes one thing per row, and the tests after it cover
 * omitted fields, range limits, other value forms and reads through Resources or real folders.
 * Edits start from the shipped data, so indices and some numbers in the messages depend on what
 * that data holds.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>

#include <nlohmann/json.hpp>

#include "core/CoreTemplates.h"
#include "core/DefinitionsLoader.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"

namespace gr {
namespace {

using nlohmann::json;

// The build has to define GR_DATA_DIR as the path of the data folder.
const std::filesystem::path kDataDir = GR_DATA_DIR;

// The shipped files, held in memory so that each case can change one of them.
struct Files {
    // Keyed by the path relative to the data folder, spelled as core.json lists it, for example
    // "targets/capitals.json".
    std::map<std::string, std::string> text;
    // Only the paths, relative to the data folder and with forward slashes on each platform; the
    // contents are not kept.
    std::set<std::string> pictures;

    static Files Shipped() {
        Files files;
        // Reading goes through the same kind of environment the loader uses on a real folder. The
        // value() calls below throw when a shipped file is absent, so a broken checkout shows up
        // here and not as a puzzling message later.
        const DefinitionsEnvironment real = DefinitionsEnvironment::ForDataDir(kDataDir);
        // core.json and every target file it lists; every picture of data/images.
        files.text["core.json"] = real.readText("core.json").value();
        const json core = json::parse(files.text["core.json"]);
        // Entries that are objects are targets written inline and have no file to fetch.
        for (const json& entry : core.at("targetsList"))
            if (entry.is_string())
                files.text[entry.get<std::string>()] = real.readText(entry.get<std::string>()).value();
        // Subfolders are walked too. generic_string gives forward slashes, without which the
        // lookups in pictureExists would miss on a platform with another separator.
        for (const auto& e :
             std::filesystem::recursive_directory_iterator(std::filesystem::path(kDataDir) / "images"))
            if (e.is_regular_file())
                files.pictures.insert(std::filesystem::relative(e.path(), kDataDir).generic_string());
        return files;
    }

    // The callbacks keep a pointer to this object and look things up at each call. The Files must
    // therefore outlive the environment, and edits made after this call are still seen by it.
    DefinitionsEnvironment Environment() const {
        DefinitionsEnvironment env;
        env.readText = [this](const std::string& rel) -> std::optional<std::string> {
            const auto it = text.find(rel);
            // An empty optional is how a missing file is told to the loader, which turns it into
            // "file not found"; an empty string would be a file with nothing in it and gives a
            // syntax error instead.
            if (it == text.end()) return std::nullopt;
            return it->second;
        };
        // Asks the static list of core templates, so no scene is needed.
        env.templateExists = [](std::string_view name) { return CoreTemplates::Contains(name); };
        // Tests only that the path is known. Whether the bytes are an image is checked further
        // down, on real folders.
        env.pictureExists = [this](const std::string& rel) { return pictures.count(rel) != 0; };
        return env;
    }

    // Applies `edit` to the parsed content of `file`.
    template <class F>
    void Edit(const std::string& file, F&& edit) {
        // at() throws on a file name that was never loaded, so a misspelt name in a case stops the
        // test instead of creating a new entry that nobody reads. The text is written out again
        // with fresh line breaks, which is why cases that expect a line and column replace the raw
        // text and do not use Edit.
        json doc = json::parse(text.at(file));
        edit(doc);
        text[file] = doc.dump(2);
    }

    CoreDefResult Load() const { return DefinitionsLoader::LoadCoreDef(Environment()); }
};

// Numbers in the path step into arrays and names into objects: "/levels/3/roundCount" is the round
// count of the fourth level.
json::json_pointer Ptr(const std::string& p) {
    return json::json_pointer(p);
}

TEST(DefinitionsLoaderShipped, CoreJsonLoadsFromTheDataFolder) {
    const CoreDefResult result = DefinitionsLoader::LoadCoreDef(DefinitionsEnvironment::ForDataDir(kDataDir));
    ASSERT_TRUE(result) << result.error();
    const CoreDef& def = *result.value();

    // Lower bounds, not exact counts, so content can be added without touching this test.
    EXPECT_GE(def.categories.size(), 3u);
    for (const char* id : {"capitals", "countries", "landmarks"}) {
        const CategoryDef* category = def.GetCategory(id);
        ASSERT_NE(category, nullptr) << id;
        size_t count = 0;
        // The comparison is 1 or 0, so the sum is the number of targets in the category.
        for (const GeoTargetDefPtr& t : def.targetsList) count += t->category == id;
        EXPECT_GE(count, 10u) << id;
    }
    EXPECT_FALSE(def.levels.empty());
    EXPECT_FALSE(def.levelsAlt1.empty());
    EXPECT_FALSE(def.levelsUnlockCategories.empty());
    EXPECT_GE(def.opponents.size(), 5u);
    EXPECT_GE(def.names.GetNames(NameSex::Neutral).size(), 30u);

    // Every distance a guess can have falls in a band, the antipode (about 20015 km) included.
    EXPECT_GT(def.distancesSteps.back().maxDistance, 20015.0f);

    // A level plays forced targets: they are the catalogue's own records, not copies.
    bool sawForced = false;
    // A forced target is written as a name in the level and must come back as the same shared
    // pointer as the catalogue's entry. Comparing pointers catches a copy that comparing names
    // would let through.
    for (const LevelDef& level : def.levels) {
        for (const GeoTargetDefPtr& forced : level.forcedTargets) {
            sawForced = true;
            bool inCatalogue = false;
            for (const GeoTargetDefPtr& t : def.targetsList) inCatalogue = inCatalogue || t == forced;
            EXPECT_TRUE(inCatalogue) << forced->name;
        }
    }
    // If no level forced a target, the loops above would check nothing and still pass.
    EXPECT_TRUE(sawForced);

    const GeoTargetDef* paris = nullptr;
    // The loop can run on after a match because target names are unique; the loader refuses
    // duplicates.
    for (const GeoTargetDefPtr& t : def.targetsList) {
        if (t->name == "capital_paris") paris = t.get();
    }
    ASSERT_NE(paris, nullptr);
    // x holds the latitude and y the longitude, in the order the file writes them, so swapping the
    // two would put x near 2.35 and fail here.
    EXPECT_NEAR(paris->coordinates.x, 48.857f, 0.01f);
    EXPECT_NEAR(paris->coordinates.y, 2.352f, 0.01f);
    EXPECT_EQ(paris->category, "capitals");
}

TEST(DefinitionsLoaderShipped, LoadsFromMemoryTheSameWay) {
    const CoreDefResult result = Files::Shipped().Load();
    ASSERT_TRUE(result) << result.error();
    // Each byte is divided by 255: 0x2F is 47, which gives about 0.184. Exact equality holds
    // because the test does the same division.
    EXPECT_EQ(result.value()->player.playerOpponent.color,
              glm::vec4(0x2F / 255.0f, 0x80 / 255.0f, 0xED / 255.0f, 1));
}

// One way to damage the shipped files and the complete message it must produce. The name becomes
// part of the test's name, so it must be unique in the table and made of letters, digits or
// underscores.
struct BadCase {
    const char* name;
    std::function<void(Files&)> edit;
    std::string message;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class DefinitionsLoaderBadFile : public testing::TestWithParam<BadCase> {};

// Each case starts from its own copy of the shipped files, so no damage carries over. The whole
// message is compared, so a second complaint added to it, or a different path, fails as surely as
// different wording.
TEST_P(DefinitionsLoaderBadFile, StopsWithOneMessage) {
    Files files = Files::Shipped();
    GetParam().edit(files);
    const CoreDefResult result = files.Load();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), GetParam().message);
}

// Builds an edit that writes `value` at `pointer`. The closure captures by value because it runs
// long after the table's temporaries are gone. Writing through a pointer creates an object member
// that does not exist yet, which is how the UnknownField row adds the misspelt "circleAcel".
auto Set(const std::string& file, const std::string& pointer, json value) {
    return [=](Files& f) { f.Edit(file, [&](json& doc) { doc[Ptr(pointer)] = value; }); };
}
// Short form for core.json, the file most rows change.
auto Set(const std::string& pointer, json value) {
    return Set("core.json", pointer, std::move(value));
}
// Builds an edit that removes one member. The pointer is split into parent and last part:
// "/ai/moveSpeed" looks up "/ai" and erases "moveSpeed" there. It is meant for object members,
// since erasing by a text key does not work on an array.
auto Erase(const std::string& pointer) {
    return [=](Files& f) {
        f.Edit("core.json", [&](json& doc) {
            const json::json_pointer p = Ptr(pointer);
            doc[p.parent_pointer()].erase(p.back());
        });
    };
}

// Some expected numbers come from the neighbouring data. BandsNotIncreasing writes 250 into band 2
// and is told "greater than 300", the maximum of band 1, so changing that band changes this
// message too. Other limits are fixed: 10800 degrees per second is 180 degrees, half a turn, in
// one frame at 60 frames a second, and 648000 is 60 times that. Rows with a value just outside,
// such as 10801 or 600.5, pin the limit itself.
INSTANTIATE_TEST_SUITE_P(
    Table, DefinitionsLoaderBadFile,
    testing::Values(
        BadCase{"MissingFile", [](Files& f) { f.text.erase("core.json"); }, "data/core.json: file not found"},
        BadCase{"NotJson", [](Files& f) { f.text["core.json"] = "{\n  \"rotationSpeed\": 70,\n  oops\n}"; },
                "data/core.json: expected JSON: syntax error at line 3, column 3"},
        BadCase{"EmptyText", [](Files& f) { f.text["core.json"] = ""; },
                "data/core.json: expected JSON: syntax error at line 1, column 1"},
        BadCase{"RootNotObject", [](Files& f) { f.text["core.json"] = "[1, 2]"; },
                "data/core.json: expected an object"},
        BadCase{"WrongTypeNested", Set("/levels/3/roundCount", "four"),
                "data/core.json: /levels/3/roundCount: expected an integer from 1 to 1000"},
        BadCase{"FractionForInteger", Set("/levels/0/levelCount", 1.5),
                "data/core.json: /levels/0/levelCount: expected an integer of at least 0"},
        BadCase{"StringForBool", Set("/lockX", "no"), "data/core.json: /lockX: expected true or false"},
        BadCase{"MissingRequired", Erase("/ai/moveSpeed"),
                "data/core.json: /ai/moveSpeed: missing, expected a number of degrees per second greater than 0 "
                "and of at most 10800"},
        BadCase{"UnknownField", Set("/endRound/circleAcel", 3),
                "data/core.json: /endRound/circleAcel: unknown field"},
        BadCase{"UnknownCategoryInPool", Set("/levels/1/randomCategoryPool/1/element", "citys"),
                "data/core.json: /levels/1/randomCategoryPool/1/element: unknown category \"citys\" "
                "(expected the "
                "id of an entry of /categories)"},
        BadCase{
            "UnknownCategoryInTargetFile", Set("targets/countries.json", "/2/category", "Countries"),
            "data/targets/countries.json: /2/category: unknown category \"Countries\" (expected the id of an "
            "entry of /categories)"},
        BadCase{"UnknownTemplate", Set("/earthPrefab", "Erth"),
                "data/core.json: /earthPrefab: unknown template \"Erth\""},
        BadCase{"UnknownEffect", Set("/distancesSteps/0/characFx", "FxNope"),
                "data/core.json: /distancesSteps/0/characFx: unknown template \"FxNope\""},
        BadCase{
            "XRotationMax95", Set("/xRotationMax", 95),
            "data/core.json: /xRotationMax: expected a number below 90 while compensateLatitudeSpeed is on "
            "(the spin speed is divided by the cosine of the tilt)"},
        BadCase{
            "XRotationMax90", Set("/xRotationMax", 90),
            "data/core.json: /xRotationMax: expected a number below 90 while compensateLatitudeSpeed is on "
            "(the spin speed is divided by the cosine of the tilt)"},
        BadCase{"EmptyLevelList", Set("/levelsAlt1", json::array()),
                "data/core.json: /levelsAlt1: expected a non-empty array"},
        BadCase{
            "BandsNotIncreasing", Set("/distancesSteps/2/maxDistance", 250),
            "data/core.json: /distancesSteps/2/maxDistance: expected a number of kilometres greater than 300 "
            "and of at most 40075 (bands are ordered by increasing maxDistance)"},
        BadCase{
            "BandsEqual", Set("/distancesSteps/1/maxDistance", 100),
            "data/core.json: /distancesSteps/1/maxDistance: expected a number of kilometres greater than 100 "
            "and of at most 40075 (bands are ordered by increasing maxDistance)"},
        BadCase{
            "MissingPicture", Set("/categories/1/thumbnail", "images/categories/rivers.png"),
            "data/core.json: /categories/1/thumbnail: picture not found: data/images/categories/rivers.png"},
        BadCase{"MissingTargetImage",
                Set("targets/landmarks.json", "/0/images", json::array({"images/x.png"})),
                "data/targets/landmarks.json: /0/images/0: picture not found: data/images/x.png"},
        BadCase{"PictureOutsideData", Set("/categories/0/thumbnail", "../secret.png"),
                "data/core.json: /categories/0/thumbnail: expected a picture path under data/, got "
                "\"../secret.png\""},
        BadCase{"MissingTargetFile", Set("/targetsList/1", "targets/rivers.json"),
                "data/core.json: /targetsList/1: file not found: data/targets/rivers.json"},
        BadCase{"TargetFileOutsideData", Set("/targetsList/0", "/etc/passwd"),
                "data/core.json: /targetsList/0: expected a target object or a file name under data/, got "
                "\"/etc/passwd\""},
        BadCase{"TargetFileNotJson", [](Files& f) { f.text["targets/capitals.json"] = "[{\"name\": }]"; },
                "data/targets/capitals.json: expected JSON: syntax error at line 1, column 11"},
        BadCase{"TargetFileNotArray", [](Files& f) { f.text["targets/capitals.json"] = "{}"; },
                "data/targets/capitals.json: expected a non-empty array"},
        BadCase{
            "TargetOffTheGlobe", Set("targets/capitals.json", "/4/coordinates", json::array({91.0, 0.0})),
            "data/targets/capitals.json: /4/coordinates: expected [latitude, longitude] in degrees (latitude "
            "from -90 to 90, longitude from -180 to 180)"},
        BadCase{"DuplicateTargetName", Set("targets/landmarks.json", "/1/name", "capital_paris"),
                "data/targets/landmarks.json: /1/name: duplicate target name \"capital_paris\""},
        BadCase{"UnknownForcedTarget", Set("/levels/0/forcedTargets/1", "capital_tokio"),
                "data/core.json: /levels/0/forcedTargets/1: unknown target \"capital_tokio\" (expected the "
                "name of "
                "an entry of /targetsList)"},
        BadCase{
            "BadColour", Set("/player/playerOpponent/color", "#12345"),
            "data/core.json: /player/playerOpponent/color: expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or "
            "[r, g, b, a] with components from 0 to 1"},
        BadCase{"ColourComponentAboveOne", Set("/opponents/2/color", json::array({1.0, 0.5, 255, 1})),
                "data/core.json: /opponents/2/color: expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or "
                "[r, g, b, a] with components from 0 to 1"},
        BadCase{"DuplicateCategoryId", Set("/categories/2/id", "capitals"),
                "data/core.json: /categories/2/id: duplicate category id \"capitals\""},
        BadCase{"CategoryWithoutTargets",
                [](Files& f) {
                    // The added category must be sound in all but its lack of targets, or another
                    // complaint would come first.
                    f.Edit("core.json", [](json& doc) {
                        // A full copy of a shipped entry, so each required field and the thumbnail
                        // are already valid.
                        json rivers = doc["categories"][0];
                        rivers["name"] = "CategoryRivers";
                        // A new id keeps the duplicate check quiet. The expected path ends in
                        // index 8 because the new entry is appended after the eight shipped ones.
                        rivers["id"] = "rivers";
                        doc["categories"].push_back(rivers);
                    });
                },
                "data/core.json: /categories/8/id: expected at least one target of category \"rivers\" in "
                "/targetsList"},
        BadCase{
            "PoolWithoutWeight",
            Set("/levels/2/randomDiffPool", json::parse(R"([{"element": 0, "weight": 0}])")),
            "data/core.json: /levels/2/randomDiffPool: expected at least one entry with a weight above 0"},
        BadCase{"NegativeWeight", Set("/levels/2/randomDiffPool/0/weight", -1),
                "data/core.json: /levels/2/randomDiffPool/0/weight: expected an integer from 0 to 1000000"},
        BadCase{"ZeroBattleDuration", Set("/finalBattleDef/endBattleDuration", 0),
                "data/core.json: /finalBattleDef/endBattleDuration: expected a number of seconds greater than 0 "
                "and of at most 600"},
        BadCase{
            "CircleThatStops", Set("/endRoundFaster/circleDecel", 0),
            "data/core.json: /endRoundFaster/circleDecel: expected a number greater than 0 and of at most 1"},
        BadCase{"RadarRangeEmpty", Set("/player/vibrationMaxDist", 100),
                "data/core.json: /player/vibrationMaxDist: expected a number of kilometres greater than 100 and "
                "of at most 40075"},
        BadCase{"UnknownSex", Set("/names/names/3/sex", "male"),
                "data/core.json: /names/names/3/sex: expected \"Male\", \"Female\" or \"Neutral\""},
        BadCase{"NoNames", Set("/names/names", json::array()),
                "data/core.json: /names/names: expected a non-empty array"},
        BadCase{"NoOpponents", Set("/opponents", json::array()),
                "data/core.json: /opponents: expected a non-empty array"},
        BadCase{"HugeNumberForFloat",
                [](Files& f) { f.Edit("core.json", [](json& doc) { doc["rotationSpeed"] = 1e300; }); },
                "data/core.json: /rotationSpeed: expected a number of degrees per second greater than 0 and of "
                "at most 10800"},
        BadCase{"IntegerOverflow", Set("/maxOpponents", 4294967296LL),
                "data/core.json: /maxOpponents: expected an integer from 1 to 2147483647"},
        // Values that would stall a match or make it unplayable: a wait of many minutes, a marker that
        // crosses the globe within one frame, counts that build objects without end.
        BadCase{"EndOfRoundThatNeverEnds", Set("/endRound/sectionEndingDuration", 1e38),
                "data/core.json: /endRound/sectionEndingDuration: expected a number of seconds from 0 to 600"},
        BadCase{"PauseJustPastTenMinutes", Set("/endRoundFaster/scorePauseDuration", 600.5),
                "data/core.json: /endRoundFaster/scorePauseDuration: expected a number of seconds from 0 to "
                "600"},
        BadCase{"AiDelayPastTenMinutes", Set("/ai/startMoveDelayMax", 3600),
                "data/core.json: /ai/startMoveDelayMax: expected a number of seconds from 0.8 to 600"},
        BadCase{"PowerUpForAnHour", Set("/powersUpDuration", 3600),
                "data/core.json: /powersUpDuration: expected a number of seconds from 0 to 600"},
        BadCase{"GlobeSpinPastAFrame", Set("/rotationSpeed", 1e38),
                "data/core.json: /rotationSpeed: expected a number of degrees per second greater than 0 and of "
                "at most 10800"},
        BadCase{"AiSpeedPastAFrame", Set("/ai/moveSpeedAfterPlayerValidation", 10801),
                "data/core.json: /ai/moveSpeedAfterPlayerValidation: expected a number of degrees per second "
                "greater than 0 and of at most 10800"},
        BadCase{"EjectionPastAFrame", Set("/ai/ejectionSpeedFire", 1e9),
                "data/core.json: /ai/ejectionSpeedFire: expected a number of degrees per second from 0 to "
                "10800"},
        BadCase{"ArrowsPastAFrame", Set("/endRound/arrowsToTargetSpeed", 1e20),
                "data/core.json: /endRound/arrowsToTargetSpeed: expected a number of degrees per second greater "
                "than 0 and of at most 10800"},
        BadCase{"CircleAccelerationPastAFrame", Set("/endRound/circleAccel", 1e7),
                "data/core.json: /endRound/circleAccel: expected a number of degrees per second squared greater "
                "than 0 and of at most 648000"},
        BadCase{"SoldiersPastAFrame", Set("/finalBattleDef/moveFinalSoldierSpeed", 5e4),
                "data/core.json: /finalBattleDef/moveFinalSoldierSpeed: expected a number of degrees per second "
                "greater than 0 and of at most 10800"},
        BadCase{"ErrorAngleBeyondTheAntipode", Set("/ai/maxErrorAngle", 200),
                "data/core.json: /ai/maxErrorAngle: expected a number of degrees from 0 to 180"},
        BadCase{"BattleWiderThanTheGlobe", Set("/finalBattleDef/battleWidth", 1e30),
                "data/core.json: /finalBattleDef/battleWidth: expected a number of degrees from 0 to 180"},
        BadCase{"BandBeyondTheEarth", Set("/distancesSteps/5/maxDistance", 1e6),
                "data/core.json: /distancesSteps/5/maxDistance: expected a number of kilometres greater than "
                "3000 and of at most 40075 (bands are ordered by increasing maxDistance)"},
        BadCase{"RadarBarBeyondTheEarth", Set("/player/barsDists/0", 50000),
                "data/core.json: /player/barsDists/0: expected a number of kilometres greater than 0 and of at "
                "most 40075"},
        BadCase{"BandScoreWithoutEnd", Set("/distancesSteps/0/score", 2000000000),
                "data/core.json: /distancesSteps/0/score: expected an integer from 0 to 1000"},
        BadCase{"NegativeBandScore", Set("/distancesSteps/5/score", -1),
                "data/core.json: /distancesSteps/5/score: expected an integer from 0 to 1000"},
        BadCase{"PickupsWithoutEnd", Set("/pickups/0/addPerLevel", 100000000),
                "data/core.json: /pickups/0/addPerLevel: expected an integer from 0 to 1000"},
        BadCase{"EjectionScaleAbove100", Set("/ai/ejectionMultiplierForABTest", 1000),
                "data/core.json: /ai/ejectionMultiplierForABTest: expected a number from 0 to 100"},
        BadCase{"CurrencyMultiplierAbove100", Set("/currencies/currencyMultiplier", 1000),
                "data/core.json: /currencies/currencyMultiplier: expected an integer from 1 to 100"},
        BadCase{"NumberBeyondADouble",
                [](Files& f) { f.text["core.json"] = "{\n  \"rotationSpeed\": 1e309\n}"; },
                "data/core.json: expected JSON: number too large at line 2, column 20"},
        BadCase{"TextAfterANulByte",
                [](Files& f) {
                    const std::string shipped = f.text["core.json"];
                    f.text["core.json"] = std::string("{}\n") + '\0' + shipped;
                },
                "data/core.json: expected JSON: NUL byte at line 2, column 1"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// Strips many optional fields in one go and checks that the load succeeds and what each takes
// instead. Whole sections such as prestartDef can be absent as well as single fields inside a
// section that stays.
TEST(DefinitionsLoaderGood, OmittedFieldsTakeTheirDefaults) {
    Files files = Files::Shipped();
    files.Edit("core.json", [](json& doc) {
        doc.erase("prestartDef");
        doc.erase("replaySameLevels");
        doc.erase("sections");
        doc.erase("pickups");
        doc.erase("lootOnDeath");
        doc["endRound"].erase("showTargetDuration");
        doc["endRound"].erase("sectionEndingDuration");
        doc["endRound"].erase("circleDecel");
        doc["distancesSteps"][0].erase("canEliminate");
        doc["ai"].erase("ejectionMultiplierForABTest");
        // Four fields of one section go together; the section itself stays, with its other fields
        // as shipped.
        for (const char* key : {"armiesDx", "timeBeforeFirstKillAfterCharge", "endBattleDuration",
                                "endBattleDurationAbTestEndGameTap"}) {
            doc["finalBattleDef"].erase(key);
        }
        // An entry without a weight counts as 1, so it still takes part in the draw; a weight of 0
        // would take it out.
        doc["levels"][1]["randomCategoryPool"][0].erase("weight");
        doc["categories"][0].erase("thumbnail");
        // The leading underscore makes the difference: without it the loader would refuse this as
        // an unknown field, as the table shows for "circleAcel".
        doc["_note"] = "keys starting with an underscore are comments";
    });
    files.Edit("targets/capitals.json", [](json& doc) {
        // The first target of this file is read back below as targetsList[0], so the two lines
        // about it test the edit only while capitals.json is the first entry of targetsList.
        doc[0].erase("displayName");
        doc[0].erase("images");
    });
    const CoreDefResult result = files.Load();
    ASSERT_TRUE(result) << result.error();
    const CoreDef& def = *result.value();
    // Floats are compared exactly here and below: the loader must store the very value, with no
    // rounding in between.
    EXPECT_EQ(def.prestartDef.showAiDelay, 0.5f);
    EXPECT_EQ(def.prestartDef.prestartDuration, 0.5f);
    EXPECT_TRUE(def.replaySameLevels);
    EXPECT_TRUE(def.sections.empty());
    EXPECT_TRUE(def.pickups.empty());
    EXPECT_EQ(def.lootOnDeath, "");
    EXPECT_EQ(def.endRound.showTargetDuration, 1.5f);
    EXPECT_EQ(def.endRound.sectionEndingDuration, 2.0f);
    EXPECT_EQ(def.endRound.circleDecel, 0.5f);
    // A band eliminates unless it says otherwise.
    EXPECT_TRUE(def.distancesSteps[0].canEliminate);
    EXPECT_EQ(def.ai.ejectionMultiplierForABTest, 2.0f);
    EXPECT_EQ(def.finalBattleDef.armiesDx, 10.0f);
    EXPECT_EQ(def.finalBattleDef.timeBeforeFirstKillAfterCharge, 1.15f);
    EXPECT_EQ(def.finalBattleDef.endBattleDuration, 0.2f);
    EXPECT_EQ(def.finalBattleDef.endBattleDurationAbTestEndGameTap, 4.0f);
    EXPECT_EQ(def.levels[1].randomCategoryPool[0].weight, 1);
    // No thumbnail is an empty string, which is not looked up as a picture; a path that is given
    // must exist.
    EXPECT_EQ(def.categories[0].thumbnail, "");
    EXPECT_EQ(def.targetsList[0]->displayName, "");
    EXPECT_TRUE(def.targetsList[0]->images.empty());
}

// The bounds refuse only what would stall or break a match: tuning at their very edge still loads.
TEST(DefinitionsLoaderGood, ValuesAtTheEdgeOfTheirRangeLoad) {
    Files files = Files::Shipped();
    // Each value sits on a limit from the table above: 600 seconds where 600.5 is refused, 10800
    // degrees per second where 10801 is, so both sides of the limit are covered.
    files.Edit("core.json", [](json& doc) {
        doc["endRound"]["sectionEndingDuration"] = 600;
        // A wait may be 0, while speeds such as moveSpeed must be above it.
        doc["prestartDef"]["prestartDuration"] = 0;
        doc["ai"]["startMoveDelayMax"] = 600;
        doc["rotationSpeed"] = 10800;
        doc["ai"]["moveSpeed"] = 0.01;
        // Unlike moveSpeed, the ejection speed may be 0.
        doc["ai"]["ejectionSpeed"] = 0;
        doc["endRound"]["circleAccel"] = 648000;
        doc["ai"]["maxErrorAngle"] = 180;
        // Band 5 is the last one, read back below through back(). Its maximum may equal 40075 and
        // needs only to stay above that of the band before.
        doc["distancesSteps"][5]["maxDistance"] = 40075;
        doc["distancesSteps"][0]["score"] = 1000;
        doc["pickups"][0]["addPerRound"] = 1000;
        doc["ai"]["ejectionMultiplierForABTest"] = 100;
        doc["currencies"]["currencyMultiplier"] = 100;
    });
    const CoreDefResult result = files.Load();
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(result.value()->endRound.sectionEndingDuration, 600.0f);
    EXPECT_EQ(result.value()->rotationSpeed, 10800.0f);
    EXPECT_EQ(result.value()->distancesSteps.back().maxDistance, 40075.0f);
}

TEST(DefinitionsLoaderGood, ValueFormsAndInlineTargets) {
    Files files = Files::Shipped();
    files.Edit("core.json", [](json& doc) {
        // Must be switched off in the same edit that raises the tilt: with the compensation on, 95
        // is refused, as the XRotationMax95 row shows.
        doc["compensateLatitudeSpeed"] = false;
        doc["xRotationMax"] = 95;  // fine without the latitude compensation
        // Eight hex digits carry the alpha last: 0x80 is 128, which gives 128 / 255, about 0.502.
        doc["opponents"][0]["color"] = "#FF000080";
        // Three components are enough; the alpha then becomes 1.
        doc["opponents"][1]["color"] = json::array({0.25, 0.5, 0.75});
        doc["opponents"][2]["color"] = json::array({0, 1, 0, 0.5});
        // Replaces the whole list, so the size and the order checked below are those written here.
        doc["names"]["names"] =
            json::parse(R"([{"name": "Zoe", "sex": "Female"}, {"name": "Max", "sex": "Male"}])");
        // An inline catalogue entry beside the files, and a forced target of the level's own.
        doc["targetsList"].push_back(json::parse(
            R"({"name": "inline_lima", "category": "capitals", "difficulty": 2, "coordinates": [-12.05, -77.04],
                "answer": "A_LIMA"})"));
        // Mixes both forms: a string is looked up in the catalogue by name, while an object
        // defines a target that belongs to this level. Latitude 90 is also the edge of the
        // accepted range.
        doc["levels"][0]["forcedTargets"] = json::parse(
            R"(["inline_lima", {"name": "tutorial_north_pole", "category": "landmarks", "difficulty": 0,
                                 "coordinates": [90, 0]}])");
    });
    const CoreDefResult result = files.Load();
    ASSERT_TRUE(result) << result.error();
    const CoreDef& def = *result.value();
    EXPECT_EQ(def.xRotationMax, 95.0f);
    EXPECT_EQ(def.opponents[0].color, glm::vec4(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(def.opponents[1].color, glm::vec4(0.25f, 0.5f, 0.75f, 1));
    EXPECT_EQ(def.opponents[2].color, glm::vec4(0, 1, 0, 0.5f));
    ASSERT_EQ(def.names.names.size(), 2u);
    EXPECT_EQ(def.names.names[0].sex, NameSex::Female);
    EXPECT_EQ(def.names.names[1].sex, NameSex::Male);

    // The catalogue follows the order of targetsList, with each file's targets in the place of its
    // name, so the entry pushed last is the last target.
    const GeoTargetDefPtr& lima = def.targetsList.back();
    EXPECT_EQ(lima->name, "inline_lima");
    EXPECT_EQ(lima->answer, "A_LIMA");
    ASSERT_EQ(def.levels[0].forcedTargets.size(), 2u);
    // The same pointer as the catalogue's entry: targets written inline can be referred to by name
    // just like those from files.
    EXPECT_EQ(def.levels[0].forcedTargets[0], lima);
    // This one was never in targetsList, so it can be reached only through its level.
    EXPECT_EQ(def.levels[0].forcedTargets[1]->name, "tutorial_north_pole");
    EXPECT_EQ(def.levels[0].forcedTargets[1]->coordinates, glm::vec2(90, 0));
}

// Puts a recording callback in the place of the template check. First it refuses a single name, to
// show that the loader believes the callback even where the static list knows that name. Then it
// accepts everything, to collect each name the shipped data asks for.
TEST(DefinitionsLoaderGood, TemplatesAreCheckedOnlyThroughTheGivenRegistry) {
    Files files = Files::Shipped();
    DefinitionsEnvironment env = files.Environment();
    std::set<std::string> asked;
    // Replaces only this callback; texts and pictures still come from `files`, which therefore has
    // to stay alive.
    env.templateExists = [&](std::string_view name) {
        asked.emplace(name);
        return name != "LootOnDeath";
    };
    const CoreDefResult refused = DefinitionsLoader::LoadCoreDef(env);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "data/core.json: /lootOnDeath: unknown template \"LootOnDeath\"");

    // Every name the shipped data uses is in the one list the app registers.
    asked.clear();
    // Accepting whatever is asked lets the load run to its end. A refusal would stop it with an
    // error, and the names after that point might never be recorded.
    env.templateExists = [&](std::string_view name) {
        asked.emplace(name);
        return true;
    };
    ASSERT_TRUE(DefinitionsLoader::LoadCoreDef(env));
    // The check goes one way: each name in use must be in the list, but a listed name that the
    // data does not use passes unnoticed.
    for (const std::string& name : asked) EXPECT_TRUE(CoreTemplates::Contains(name)) << name;
    // Guards the loop above, which would pass with nothing recorded. The three names show that the
    // check reaches templates of different kinds.
    EXPECT_TRUE(asked.count("Earth") && asked.count("Soldier") && asked.count("FxEliminate"));
}

// Loads twice through one environment: once while the scene has no templates, which must fail, and
// once after each core template has been registered, which must succeed.
TEST(DefinitionsLoaderResources, ShippedDataLoadsOnceTheAppRegisteredEveryCoreTemplate) {
    // The data folder is set for the whole process, so it is put back to empty at the end for the
    // tests that follow.
    Resources::SetDataDir(kDataDir.string());
    Scene scene;
    // Given the address of the scene's registry, so the scene must outlive the environment, and
    // templates registered later are seen without building a new one.
    const DefinitionsEnvironment env = DefinitionsEnvironment::FromResources(&scene.templates());
    const CoreDefResult empty = DefinitionsLoader::LoadCoreDef(env);
    ASSERT_FALSE(empty);
    // Named as opened, under the data folder given.
    EXPECT_EQ(empty.error(),
              (kDataDir / "core.json").string() + ": /earthPrefab: unknown template \"Earth\"");

    // The loader checks only that a name is registered, so a builder that makes a bare object is
    // enough here.
    for (std::string_view name : CoreTemplates::All()) {
        scene.templates().Register(std::string(name), [](Scene& s, Transform* parent) {
            return s.CreateObject("Placeholder", parent);
        });
    }
    const CoreDefResult loaded = DefinitionsLoader::LoadCoreDef(env);
    EXPECT_TRUE(loaded) << loaded.error();
    Resources::SetDataDir("");
}

// Messages name files as they were opened, under whatever data folder was given (--data-dir).
TEST(DefinitionsLoaderResources, MessagesNameTheFilesUnderTheFolderGiven) {
    // A folder outside the data tree, so that a path in a message can come only from the folder
    // given and not from a built-in "data/".
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("gr-defs-elsewhere-" + std::to_string(testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    // Only core.json is copied, so the first file it refers to must be reported as missing. That
    // is the first category's thumbnail. Overwriting lets the test run again over a folder left
    // behind.
    std::filesystem::copy_file(kDataDir / "core.json", dir / "core.json",
                               std::filesystem::copy_options::overwrite_existing);
    const CoreDefResult alone = DefinitionsLoader::LoadCoreDef(DefinitionsEnvironment::ForDataDir(dir));
    ASSERT_FALSE(alone);
    EXPECT_EQ(alone.error(), (dir / "core.json").string() + ": /categories/0/thumbnail: picture not found: " +
                                 (dir / "images/categories/capitals.png").string());

    Resources::SetDataDir(dir.string());
    // The second argument names the file to start from in place of core.json. The load ends at
    // once because that file does not exist, so leaving out the template registry has no effect.
    const CoreDefResult missing =
        DefinitionsLoader::LoadCoreDef(DefinitionsEnvironment::FromResources(), "nothing.json");
    Resources::SetDataDir("");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), (dir / "nothing.json").string() + ": file not found");
    std::filesystem::remove_all(dir);
}

// A picture that is there but could never be shown is refused like a missing one, through either way of
// reaching the data folder.
TEST(DefinitionsLoaderResources, PicturesThatAreNotImagesAreRefused) {
    // Works on a full copy of the data folder, because the test overwrites pictures and must leave
    // the shipped ones alone.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("gr-defs-pictures-" + std::to_string(testing::UnitTest::GetInstance()->random_seed()));
    // A recursive copy without an overwrite option fails on files that already exist, so the
    // remains of an earlier run have to go first.
    std::filesystem::remove_all(dir);
    std::filesystem::copy(kDataDir, dir, std::filesystem::copy_options::recursive);
    // One environment serves each load on this folder: it reads the disk at each load, so damage
    // done afterwards is noticed.
    const DefinitionsEnvironment env = DefinitionsEnvironment::ForDataDir(dir);
    // The baseline: with the untouched copy loading, a later refusal can only come from the bytes
    // written below.
    ASSERT_TRUE(DefinitionsLoader::LoadCoreDef(env)) << "the copy loads before any damage";

    // Replaces the whole file. Binary mode keeps the bytes as they are, and the temporary stream
    // closes at the end of the statement, so the data is written before the next load reads it.
    const auto write = [&](const char* rel, const std::string& bytes) {
        std::ofstream(dir / rel, std::ios::binary | std::ios::trunc) << bytes;
    };
    std::string noise(2000, '\0');
    // A fixed seed gives the same noise in each run, so a failure can be repeated.
    std::mt19937 random(3);
    for (char& c : noise) c = static_cast<char>(random());
    // Taken from the shipped folder, not from the copy, and used twice: cut short as a damaged
    // picture, and whole to repair the copy afterwards.
    const std::string original =
        DefinitionsEnvironment::ForDataDir(kDataDir).readText("images/categories/countries.png").value();
    // Three ways to be no picture: nothing at all, 2000 bytes of noise, and a beginning without
    // the rest. In a PNG the first 16 bytes are the signature plus the length and type of the
    // header chunk, with the width and height still to come, so looking at the signature alone
    // would let this one pass.
    for (const std::string& bytes : {std::string(), noise, original.substr(0, 16)}) {
        write("images/categories/countries.png", bytes);
        const CoreDefResult refused = DefinitionsLoader::LoadCoreDef(env);
        ASSERT_FALSE(refused) << bytes.size() << " bytes";
        EXPECT_EQ(refused.error(),
                  (dir / "core.json").string() + ": /categories/1/thumbnail: picture not readable: " +
                      (dir / "images/categories/countries.png").string() + " (expected a PNG or JPEG image)");
    }
    write("images/categories/countries.png", original);
    // With the real bytes back the load succeeds again, so a refusal is not remembered from one
    // load to the next.
    EXPECT_TRUE(DefinitionsLoader::LoadCoreDef(env));

    // The second way in, through Resources, with another picture. The first one must be whole
    // again by now, or its entry, which comes earlier in the categories, would be reported
    // instead.
    write("images/categories/landmarks.png", "");
    Resources::SetDataDir(dir.string());
    const CoreDefResult throughResources =
        DefinitionsLoader::LoadCoreDef(DefinitionsEnvironment::FromResources());
    Resources::SetDataDir("");
    ASSERT_FALSE(throughResources);
    EXPECT_EQ(throughResources.error(),
              (dir / "core.json").string() + ": /categories/2/thumbnail: picture not readable: " +
                  (dir / "images/categories/landmarks.png").string() + " (expected a PNG or JPEG image)");
    std::filesystem::remove_all(dir);
}

// The check runs in a child process, so the exit does not end the test program. GoogleTest
// compares the status with 2 and searches what the child wrote to standard error for the text,
// read as a regular expression, so the message must go there and not to standard output.
TEST(DefinitionsLoaderExit, PrintsTheMessageAndExitsWithStatus2) {
    DefinitionsEnvironment env;
    // Answers each file name with the same text, so no data folder is needed. `true` is valid JSON
    // of the wrong type, so the load fails on the value and not on the syntax.
    env.readText = [](const std::string&) -> std::optional<std::string> {
        return "{\"rotationSpeed\": true}";
    };
    EXPECT_EXIT(
        LoadCoreDefOrExit(env), testing::ExitedWithCode(2),
        "data/core.json: /rotationSpeed: expected a number of degrees per second greater than 0 and of "
        "at most 10800\n");
}

}  // namespace
}  // namespace gr
