// The authored meta data: the shipped data/meta.json and data/ambiances.json load and hold together, and
// each kind of mistake in them stops the load with one message that says where and what.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "meta/ambiances/AmbianceController.h"
#include "meta/ambiances/AmbianceTemplates.h"
#include "meta/ambiances/AmbiancesLoader.h"
#include "meta/customizables/MetaDefLoader.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TemplateRegistry.h"

namespace gr {
namespace {

using nlohmann::json;

// The folder is a relative path, so the tests count on a working directory that contains data/.
// The messages expected further down spell out the same data/ prefix, so the two must change
// together.
DefinitionsEnvironment DataDir() {
    return DefinitionsEnvironment::ForDataDir("data");
}

// Gives a fresh, editable copy of a shipped file. An unreadable file is recorded as a test failure
// with EXPECT, because an ASSERT cannot be used in a function that returns a value.
json ShippedJson(const std::string& file) {
    const std::optional<std::string> text = DataDir().readText(file);
    EXPECT_TRUE(text.has_value()) << file;
    // After a failed read the parser gets an empty object instead of empty text, which json::parse
    // would answer with an exception on top of the failure already recorded.
    return json::parse(text.value_or("{}"));
}

// Checks the shipped data rather than the loader: the counts, prices and indexes here are pinned
// to the authored file, so an edit to the skins may need a matching edit in this test.
TEST(MetaDataTest, ShippedMetaDefinitionHoldsTogether) {
    const MetaDefResult result = MetaDefLoader::LoadMetaDef(DataDir());
    ASSERT_TRUE(result.ok()) << result.error();
    const MetaDef& meta = *result.value();
    // An exact count: adding or removing a skin fails here. Inserting one before index 13 also
    // breaks the Viking lookup at the end.
    EXPECT_EQ(meta.playerSkins.size(), 16u);
    EXPECT_EQ(meta.playerSkins.front().purchaseCost, 0);
    std::map<PlayerSkinRarity, int> perRarity;
    for (const PlayerSkinDef& s : meta.playerSkins) {
        ++perRarity[s.rarity];
        EXPECT_FALSE(s.thumbnail.empty()) << s.name;
        // The starting skin is recognised by its address, so the loop has to run by reference;
        // with a copy per step the comparison would never match and the free first skin would fail
        // the price check.
        if (&s != &meta.playerSkins.front()) {
            EXPECT_GT(s.purchaseCost, 0) << s.name;
        }
    }
    for (PlayerSkinRarity r : {PlayerSkinRarity::COMMON, PlayerSkinRarity::RARE, PlayerSkinRarity::LEGENDARY,
                               PlayerSkinRarity::CHEST_ROOM}) {
        // A rarity that no skin uses is inserted with a count of 0 by the map's index operator, so
        // it fails this check like a rarity with a single skin.
        EXPECT_GE(perRarity[r], 2) << PlayerSkinRarityName(r);
        // Every rarity has a shop panel with a draw button: none of them is given away.
        const auto it =
            std::find_if(meta.gachaDef.gachaCostPerRarity.begin(), meta.gachaDef.gachaCostPerRarity.end(),
                         [r](const RarityGachaCost& c) { return c.rarity == r; });
        // This has to be an ASSERT, since the iterator is dereferenced right after and end() must
        // not be.
        ASSERT_NE(it, meta.gachaDef.gachaCostPerRarity.end()) << PlayerSkinRarityName(r);
        EXPECT_GT(it->cost, 0);
    }
    EXPECT_GT(meta.gachaDef.stepCount, 0);
    EXPECT_GT(meta.gachaDef.stepStartDuration, 0.0f);
    EXPECT_GT(meta.freeCoinsRv, 0);
    EXPECT_GT(meta.props.propCostFirst, 0);
    EXPECT_GT(meta.props.propCostInc, 0);
    // The set folds placements that share an id into one entry. Ten or more distinct ids are
    // wanted, and strictly fewer ids than placements, which can be true only if at least one id is
    // repeated.
    std::set<std::string> ids;
    for (const PlanetPropPlacement& p : meta.planetProps) ids.insert(p.id);
    EXPECT_GE(ids.size(), 10u);
    EXPECT_LT(ids.size(), meta.planetProps.size());  // a pair sold together
    EXPECT_EQ(meta.SkinPointers().size(), meta.playerSkins.size());
    // Compares pointers, not contents: the lookup must return the element inside the definition's
    // own list. The next check shows that the name is case-sensitive and that an unknown name
    // gives null.
    EXPECT_EQ(meta.FindSkin("Viking"), &meta.playerSkins[13]);
    EXPECT_EQ(meta.FindSkin("viking"), nullptr);
}

// Loads the ambiances, checks that each prefab they name is a registered template, then drives a
// controller through enough levels to meet each ambiance while the log is watched for complaints.
TEST(MetaDataTest, ShippedAmbiancesLoadAndApplyWithoutComplaint) {
    const DefResult<AmbiancesFile> result = AmbiancesLoader::Load(DataDir());
    ASSERT_TRUE(result.ok()) << result.error();
    const AmbiancesFile& file = result.value();
    EXPECT_EQ(file.ambiancesDef->ambiances.size(), 6u);
    EXPECT_EQ(file.changeAmbianceSectionCount, 5);

    Scene scene;
    // The registry belongs to this scene, so the templates have to be registered before the Has
    // checks and before the controller is created.
    RegisterAmbianceTemplates(scene.templates());
    for (const auto& a : file.ambiancesDef->ambiances) {
        for (const SpecialPrefabDef& p : a->specialPrefabs)
            EXPECT_TRUE(scene.templates().Has(p.prefab)) << p.prefab;
        // The fire variant is optional and carries a prefab list of its own, so it is checked
        // separately when present.
        if (a->fireAmbiance) {
            for (const SpecialPrefabDef& p : a->fireAmbiance->specialPrefabs)
                EXPECT_TRUE(scene.templates().Has(p.prefab)) << p.prefab;
        }
    }
    // Capturing starts before the controller exists, so that complaints made while it is being set
    // up count as well as those from level changes.
    LogCapture log;
    auto* controller = scene.CreateObject("Ambiances")->AddComponent<AmbianceController>(file);
    std::set<std::string> seen;
    // Thirty levels are six ambiances times the section count of 5 checked above, and by the end
    // six different names must have been seen. Odd levels pass true for the second argument and
    // even levels false, so both settings are exercised.
    for (int level = 0; level < 30; ++level) {
        controller->SetLevelIdx(level, level % 2 == 1, true);
        seen.insert(controller->CurrentAmbiance()->name);
        EXPECT_FALSE(controller->SkyMat()->textures.at("_FrontTex").empty());
    }
    EXPECT_EQ(seen.size(), 6u);
    // The decorations with their own components, under every ambiance.
    for (std::string_view t : AmbianceTemplates::All()) scene.templates().Instantiate(t);
    // One frame gives the components on the instantiated decorations a chance to run, so that
    // errors from their updates also reach the log before it is counted.
    scene.Tick(1.0f / 60);
    // The first logged line is added to the failure text. The emptiness test is needed because
    // front() on an empty list is undefined.
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.Lines().empty() ? "" : log.Lines().front().text);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// One authored mistake: a label for the failure output, an edit that puts the mistake into a valid
// document, and the complete message expected for it.
struct BadCase {
    const char* what;
    std::function<void(json&)> edit;
    std::string message;
};

// The file is read again for each case, so edits do not pile up and a document holds a single
// mistake. The edited document goes back to text before parsing, so the loader takes the same path
// as for a real file, and the result is compared as a whole string.
void ExpectMessages(const std::string& file, const std::vector<BadCase>& cases,
                    const std::function<std::string(const std::string&)>& parse) {
    for (const BadCase& c : cases) {
        json doc = ShippedJson(file);
        c.edit(doc);
        EXPECT_EQ(parse(doc.dump()), c.message) << c.what;
    }
}

TEST(MetaDataTest, MistakesInTheMetaFileAreReportedByPlace) {
    // The edits address the shipped file by position, and the place in a message is a JSON pointer
    // with indexes from 0. The twin case names skin 5 Hiker and expects the complaint at index 5,
    // so the shipped Hiker has to stand before it.
    const std::vector<BadCase> cases = {
        {"rarity", [](json& d) { d["playerSkins"][3]["rarity"] = "EPIC"; },
         "data/meta.json: /playerSkins/3/rarity: expected one of COMMON, RARE, LEGENDARY, CHEST_ROOM"},
        {"missing", [](json& d) { d.erase("freeCoinsRv"); },
         "data/meta.json: /freeCoinsRv: missing, expected an integer of at least 0"},
        {"twin names", [](json& d) { d["playerSkins"][5]["name"] = "Hiker"; },
         "data/meta.json: /playerSkins/5/name: duplicate skin name \"Hiker\""},
        {"paid start", [](json& d) { d["playerSkins"][0]["purchaseCost"] = 10; },
         "data/meta.json: /playerSkins/0/purchaseCost: expected 0: the first skin is the starting skin"},
        {"negative price", [](json& d) { d["playerSkins"][2]["purchaseCost"] = -1; },
         "data/meta.json: /playerSkins/2/purchaseCost: expected an integer of at least 0"},
        {"two costs", [](json& d) { d["gachaDef"]["gachaCostPerRarity"][2]["rarity"] = "COMMON"; },
         "data/meta.json: /gachaDef/gachaCostPerRarity/2/rarity: second cost for rarity COMMON"},
        {"no picture", [](json& d) { d["playerSkins"][1]["thumbnail"] = "images/skins/nobody.png"; },
         "data/meta.json: /playerSkins/1/thumbnail: picture not found: data/images/skins/nobody.png"},
        {"outside", [](json& d) { d["playerSkins"][1]["thumbnail"] = "../secret.png"; },
         "data/meta.json: /playerSkins/1/thumbnail: expected a picture path under data/, got "
         "\"../secret.png\""},
        {"no skins", [](json& d) { d["playerSkins"] = json::array(); },
         "data/meta.json: /playerSkins: expected a non-empty array"},
        {"typo", [](json& d) { d["props"]["propCostIncrement"] = 5; },
         "data/meta.json: /props/propCostIncrement: unknown field"},
        {"no mesh", [](json& d) { d["playerSkins"][4]["mesh"] = ""; },
         "data/meta.json: /playerSkins/4/mesh: expected a non-empty string"},
        {"giant prop", [](json& d) { d["planetProps"][2]["scale"] = 1000; },
         "data/meta.json: /planetProps/2/scale: expected a number greater than 0 and of at most 100"},
        {"slow steps", [](json& d) { d["gachaDef"]["stepIncDuration"] = -0.1; },
         "data/meta.json: /gachaDef/stepIncDuration: expected a number from 0 to 60"},
        {"prop at sea",
         [](json& d) {
             // The braces build a two-element JSON array. Latitude 95 is past the limit of 90
             // while longitude 0 is valid, so the latitude alone causes the refusal.
             d["planetProps"][0]["coordinates"] = {95.0, 0.0};
         },
         "data/meta.json: /planetProps/0/coordinates: expected [latitude, longitude] in degrees (latitude "
         "from -90 "
         "to 90, longitude from -180 to 180)"},
    };
    ExpectMessages("meta.json", cases, [](const std::string& text) {
        // The environment is passed along with the text because the picture cases have to be
        // looked up in the data folder.
        const MetaDefResult r = MetaDefLoader::ParseMetaDef(text, DataDir());
        // An accepted document turns into the word loaded, which equals none of the expected
        // messages, so a mistake that slips through fails its case.
        return r.ok() ? std::string("loaded") : r.error();
    });
}

TEST(MetaDataTest, MistakesInTheAmbiancesFileAreReportedByPlace) {
    // The reported place is not always the edited one. The flipped clash renames entry 1, yet the
    // message names entry 2, where the id turns up for the second time; a missing sky texture is
    // reported at the textures object that should hold it.
    const std::vector<BadCase> cases = {
        {"unknown special", [](json& d) { d["ambiances"][2]["specialColors"][0]["id"] = "Oceann"; },
         "data/ambiances.json: /ambiances/2/specialColors/0/id: unknown special material \"Oceann\" "
         "(expected the "
         "id of an entry of /specialsMatRef)"},
        {"twin names", [](json& d) { d["ambiances"][3]["name"] = "Daylight"; },
         "data/ambiances.json: /ambiances/3/name: duplicate ambiance name \"Daylight\""},
        {"sky face", [](json& d) { d["skyMatRef"]["textures"].erase("_UpTex"); },
         "data/ambiances.json: /skyMatRef/textures: the sky box material must declare the texture _UpTex"},
        {"template", [](json& d) { d["ambiances"][1]["specialPrefabs"][0]["prefab"] = "DecoUfo"; },
         "data/ambiances.json: /ambiances/1/specialPrefabs/0/prefab: unknown template \"DecoUfo\""},
        {"flipped clash", [](json& d) { d["specialsMatRef"][1]["id"] = "Clouds_f"; },
         "data/ambiances.json: /specialsMatRef/2/id: special material id \"Clouds_f\" is used twice"},
        {"fire of fire", [](json& d) { d["ambiances"][0]["fireAmbiance"]["fireAmbiance"] = json::object(); },
         "data/ambiances.json: /ambiances/0/fireAmbiance/fireAmbiance: a fire variant cannot have a fire "
         "variant "
         "of its own"},
        {"no ambiance", [](json& d) { d["ambiances"] = json::array(); },
         "data/ambiances.json: /ambiances: expected a non-empty array"},
        {"offset",
         [](json& d) {
             // Becomes an array of two numbers, one short of the three that an offset needs.
             d["ambiances"][0]["specialPrefabs"][0]["offsetMax"] = {1, 2};
         },
         "data/ambiances.json: /ambiances/0/specialPrefabs/0/offsetMax: expected [x, y, z] (three numbers)"},
        {"sky picture", [](json& d) { d["ambiances"][4]["skyLeft"] = "images/sky/nowhere.png"; },
         "data/ambiances.json: /ambiances/4/skyLeft: picture not found: data/images/sky/nowhere.png"},
        {"missing face", [](json& d) { d["ambiances"][4].erase("skyDown"); },
         "data/ambiances.json: /ambiances/4/skyDown: missing, expected a picture path"},
        {"colour", [](json& d) { d["specialsMatRef"][0]["materialRef"]["colors"]["_TintColor"] = "white"; },
         "data/ambiances.json: /specialsMatRef/0/materialRef/colors/_TintColor: expected a colour "
         "\"#RRGGBB\", "
         "\"#RRGGBBAA\" or [r, g, b, a] with components from 0 to 1"},
        {"count", [](json& d) { d["changeAmbianceSectionCount"] = -1; },
         "data/ambiances.json: /changeAmbianceSectionCount: expected an integer from 0 to 1000000"},
    };
    ExpectMessages("ambiances.json", cases, [](const std::string& text) {
        // No scene or template registry is handed over, yet the unknown template case has to be
        // caught here, at parse time and not when an ambiance is applied.
        const DefResult<AmbiancesFile> r = AmbiancesLoader::Parse(text, DataDir());
        return r.ok() ? std::string("loaded") : r.error();
    });
}

// Covers input that fails before any field is checked: a file that does not exist, and text that
// breaks off early.
TEST(MetaDataTest, MissingFilesAndBrokenTextNeverGetFurtherThanTheMessage) {
    DefinitionsEnvironment env = DataDir();
    EXPECT_EQ(MetaDefLoader::LoadMetaDef(env, "nothing.json").error(), "data/nothing.json: file not found");
    EXPECT_EQ(AmbiancesLoader::Load(env, "nothing.json").error(), "data/nothing.json: file not found");
    // Every cut of the real files is refused cleanly (none of them is a whole document).
    for (const std::string file : {"meta.json", "ambiances.json"}) {
        const std::string text = *env.readText(file);
        // Starts with the empty text and steps by 7 to keep the number of parses down; 20
        // characters would be cut at 0, 7 and 14. Writing n + 1 on the left avoids the wrap-around
        // of size() - 1 on an empty text, and leaves at least two characters off, so dropping just
        // a final newline never passes for a cut.
        for (size_t n = 0; n + 1 < text.size(); n += 7) {
            const std::string cut = text.substr(0, n);
            const bool ok = file == "meta.json" ? MetaDefLoader::ParseMetaDef(cut, env).ok()
                                                : AmbiancesLoader::Parse(cut, env).ok();
            EXPECT_FALSE(ok) << file << " cut at " << n;
        }
    }
}

}  // namespace
}  // namespace gr
