/*
 * Checks how a feature switch is decided for a player: a table gives each feature a default and
 * modifiers by cohort, a provider names the player's cohort, and the controller combines the two
 * and caches the answer. The controller tests use small hand-made tables with a fixed cohort, the
 * provider tests take the cohort from the publisher or from a seeded draw, and the loader tests
 * parse JSON text. The last tests load the shipped table and run it through a controller. A
 * controller also becomes the process-wide feature source, so the tests that create one clear that
 * source when they end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ABFeatures.h"
#include "meta/abtest/ABFeaturesController.h"
#include "meta/abtest/ABFeaturesLoader.h"
#include "meta/abtest/PellisaABCohortProvider.h"
#include "meta/abtest/ToolkitABCohortProvider.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/publisher/HousePublisher.h"
#include "platform/publisher/PublisherConfig.h"
#include "platform_services/ServicesTestKit.h"

namespace gr {
namespace {

// A provider whose cohort the test sets, counting how often it is asked.
class FixedCohort : public IABCohortProvider {
public:
    // The counter is borrowed and may be null. It belongs to the test and has to outlive this
    // provider.
    explicit FixedCohort(std::string cohort, int* asked = nullptr)
        : cohort(std::move(cohort)), asked(asked) {}
    std::string GetPlayerCohort() override {
        if (asked) ++*asked;
        return cohort;
    }
    std::vector<std::string> GetAvailableCohorts() override { return {cohort}; }
    // Public so that a test can change the cohort while the controller already holds the provider.
    std::string cohort;
    int* asked;
};

// Wraps the rows in a shared table that is const to its readers. Tests change features by giving
// the controller a new table, never by editing the current one.
std::shared_ptr<const ABFeaturesDef> Table(std::vector<ABFeature> features) {
    auto def = std::make_shared<ABFeaturesDef>();
    def->features = std::move(features);
    return def;
}

class ABFeaturesControllerTest : public ::testing::Test {
protected:
    ABFeaturesControllerTest() { ab = scene.CreateObject("AB")->AddComponent<ABFeaturesController>(); }
    // The body runs before the members are destroyed, so the process-wide source is cleared while
    // the scene still holds the controller, and the next test starts without one.
    ~ABFeaturesControllerTest() override { SetCurrentABFeatures(nullptr); }

    // Replaces the provider but leaves the controller's cache alone. A test that switches cohorts
    // must read with the cache off or call ClearCache, or it gets the earlier cohort's answers.
    void SetCohort(std::string cohort) {
        ab->cohortProvider = std::make_unique<FixedCohort>(std::move(cohort));
    }

    Scene scene;
    // Owned by the scene through its object, so it dangles once a test destroys that object.
    ABFeaturesController* ab = nullptr;
};

TEST_F(ABFeaturesControllerTest, TheLastMatchingCohortWins) {
    // Max_1_Rounds lists B twice with opposite values to show which entry decides. For cohort B
    // the first entry says false and the second true, so the answer is true; End_Game_Tap and
    // FS_60s have no B entry and keep their defaults, true and false.
    ab->def = Table({{"Max_1_Rounds", false, {{"B", false}, {"B", true}}},
                     {"End_Game_Tap", true, {{"A", false}}},
                     {"FS_60s", false, {{"", true}}}});
    struct Case {
        std::string cohort;
        bool max1Rounds, endGameTap, fs60s;
    };
    const Case cases[] = {
        {"B", true, true, false},
        {"A", false, false, false},
        {"C", false, true, false},
        {"", false, true, true},  // no cohort only matches an entry written for no cohort
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cohort \"" + c.cohort + "\"");
        SetCohort(c.cohort);
        // The false argument bypasses the cache. With it on, the answers for B would be repeated
        // for the three cohorts that follow.
        EXPECT_EQ(ab->IsFeatureActive(ABFeatures::MAX_1_ROUNDS, false), c.max1Rounds);
        EXPECT_EQ(ab->IsFeatureActive(ABFeatures::END_GAME_TAP, false), c.endGameTap);
        EXPECT_EQ(ab->IsFeatureActive(ABFeatures::FS_60S, false), c.fs60s);
        EXPECT_TRUE(ab->CohortIs(c.cohort));
        // One extra letter must fail, so a cohort matches only as a whole and not by its
        // beginning.
        EXPECT_FALSE(ab->CohortIs(c.cohort + "x"));
    }
}

TEST_F(ABFeaturesControllerTest, MissingIdsTablesAndProvidersAnswerTheDefaults) {
    // Ids compare exactly: "fs_60s" is not "FS_60s".
    ab->def = Table({{"FS_60s", true, {{"A", false}}}});
    // Cohort A turns FS_60s off against its default of true, so the true read after the provider
    // is removed can only be the default.
    SetCohort("A");
    EXPECT_FALSE(ab->IsFeatureActive("fs_60s", false));
    EXPECT_FALSE(ab->IsFeatureActive(ABFeatures::FS_AT_END, false)) << "not in the table";
    ab->cohortProvider.reset();
    EXPECT_TRUE(ab->IsFeatureActive(ABFeatures::FS_60S, false)) << "no provider: no cohort, the default";
    ab->def.reset();
    EXPECT_FALSE(ab->IsFeatureActive(ABFeatures::FS_60S, false)) << "no table: inactive";
}

TEST_F(ABFeaturesControllerTest, AnswersAreCachedUntilClearCache) {
    int asked = 0;
    ab->cohortProvider = std::make_unique<FixedCohort>("A", &asked);
    ab->def = Table({{"Props_Unlock", true, {{"A", false}}}});
    // Reading without a second argument uses the cache, so this call works the answer out and
    // stores it.
    EXPECT_FALSE(ab->IsFeatureActive(ABFeatures::PROPS_UNLOCK));
    // The count is remembered instead of being compared with 1: the rule is that a cached read
    // adds no call, not how many calls the first read makes.
    const int askedOnce = asked;
    EXPECT_GT(askedOnce, 0);

    // A new table and a new cohort are not seen through the cache.
    ab->def = Table({{"Props_Unlock", true, {}}});
    // The cast holds because this test installed a FixedCohort itself. The provider object stays
    // the same and only its answer changes.
    static_cast<FixedCohort*>(ab->cohortProvider.get())->cohort = "B";
    EXPECT_FALSE(ab->IsFeatureActive(ABFeatures::PROPS_UNLOCK));
    // A read through the interface has to meet the same cache as a read on the controller.
    EXPECT_FALSE(static_cast<const IABFeatureSource&>(*ab).IsFeatureActive(ABFeatures::PROPS_UNLOCK));
    // Checked before the uncached read below, which goes past the cache and may ask the provider
    // again.
    EXPECT_EQ(asked, askedOnce) << "a cached answer asks nobody";
    EXPECT_TRUE(ab->IsFeatureActive(ABFeatures::PROPS_UNLOCK, false)) << "without the cache: the table now";
    EXPECT_FALSE(ab->IsFeatureActive(ABFeatures::PROPS_UNLOCK)) << "and the uncached read leaves the cache";
    // Still one entry: repeated reads of a feature share it, and the uncached read added none.
    EXPECT_EQ(ab->CachedCount(), 1u);

    ab->ClearCache();
    EXPECT_EQ(ab->CachedCount(), 0u);
    // Worked out afresh: the new table has no modifiers, so cohort B gets the default, true.
    EXPECT_TRUE(ab->IsFeatureActive(ABFeatures::PROPS_UNLOCK));
}

TEST_F(ABFeaturesControllerTest, TheFirstInstanceIsTheMatchsFeatureSource) {
    ab->def = Table({{"End_Game_Tap", true, {}}});
    // The cast yields the address of the interface part of the controller, which is what the
    // source reference points at.
    EXPECT_EQ(&CurrentABFeatures(), static_cast<const IABFeatureSource*>(ab));
    EXPECT_TRUE(CurrentABFeatures().IsFeatureActive(ABFeatures::END_GAME_TAP));

    LogCapture capture;
    // Created while the first is alive, so it logs a warning and neither the source nor Instance
    // moves to it.
    auto* second = scene.CreateObject("AB2")->AddComponent<ABFeaturesController>();
    EXPECT_TRUE(
        capture.Contains(LogLevel::Warning, "There is more than one instance of type ABFeaturesController"));
    EXPECT_EQ(&CurrentABFeatures(), static_cast<const IABFeatureSource*>(ab))
        << "the second does not take over";
    EXPECT_EQ(ABFeaturesController::Instance(), ab);

    // The second goes first, to show that an instance which is not the source leaves the
    // registration alone when it is destroyed.
    Object::DestroyImmediate(second->gameObject());
    EXPECT_EQ(&CurrentABFeatures(), static_cast<const IABFeatureSource*>(ab));
    // Destruction is immediate, so the source is already withdrawn on the next line. From here on
    // ab dangles.
    Object::DestroyImmediate(ab->gameObject());
    // The reference stays usable with no controller behind it, and answers false although the
    // table had this feature on.
    EXPECT_FALSE(CurrentABFeatures().IsFeatureActive(ABFeatures::END_GAME_TAP)) << "gone: every feature off";
    EXPECT_EQ(ABFeaturesController::Instance(), nullptr);
}

TEST(PellisaABCohortProviderTest, ReadsThePublisher) {
    servicestest::TempFolder folder;
    Scene scene;
    auto* sdk = scene.CreateObject("Publisher")->AddComponent<HousePublisher>();
    PublisherConfig config;
    config.runningTests = {"A", "B"};
    sdk->Configure(config);
    PellisaABCohortProvider provider(sdk);
    EXPECT_EQ(provider.GetPlayerCohort(), "");
    // The provider is not rebuilt, so the B read next shows that it asks the publisher at the time
    // of the call.
    sdk->SetPlayerCohort("B");
    EXPECT_EQ(provider.GetPlayerCohort(), "B");
    std::vector<std::string> tests = provider.GetAvailableCohorts();
    EXPECT_EQ(tests, (std::vector<std::string>{"A", "B"}));
    tests.push_back("C");
    EXPECT_EQ(sdk->GetRunningAbTests().size(), 2u) << "a copy";

    // A null publisher is accepted and means no cohort and an empty list.
    PellisaABCohortProvider none(nullptr);
    EXPECT_EQ(none.GetPlayerCohort(), "");
    EXPECT_TRUE(none.GetAvailableCohorts().empty());
}

// ---- The toolkit provider ------------------------------------------------------------------------------

TEST(ToolkitABCohortProviderTest, DrawsByEqualSharesAndLeavesTheRestWithoutCohort) {
    // The share applies to each cohort, with Control placed ahead of the listed ones. Three
    // cohorts at 0.25 cover three quarters of the draws: r = 0.6 is above 0.5 and not above 0.75,
    // so it gives B, while r = 0.9 gives no cohort.
    ABCohortsDef def{0.25f, {"A", "B"}};
    EXPECT_EQ(ToolkitABCohortProvider::GetAvailableCohorts(def),
              (std::vector<std::string>{"Control", "A", "B"}));
    // Sums 0.25 (Control), 0.5 (A), 0.75 (B); above: no cohort.
    auto expected = [](double r) -> std::string {
        if (r <= 0.25) return "Control";
        if (r <= 0.5) return "A";
        if (r <= 0.75) return "B";
        return "";
    };
    std::set<std::string> seen;
    LogCapture capture;
    // The seeds are fixed, so the test gives the same result on each run, and 200 of them are
    // enough to reach all four outcomes.
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        Random random(seed);
        // A copy of the generator shows the number the draw is about to use without advancing the
        // original.
        Random peek = random;
        const double r = peek.NextDouble();
        const std::string drawn = ToolkitABCohortProvider::DrawRandomCohort(random, def);
        EXPECT_EQ(drawn, expected(r)) << "r = " << r;
        // The copy has advanced by one number. Equal states mean the draw took exactly one too,
        // whichever cohort came out.
        EXPECT_EQ(random, peek) << "one number drawn";
        seen.insert(drawn);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Control", "A", "B", ""}));
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "Draw cohort result : B"));
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "Draw cohort result : "));
}

TEST(ToolkitABCohortProviderTest, KeepsTheSavedCohortOrDrawsAndSavesOne) {
    ToolkitABCohortProvider provider(ABCohortsDef{1.0f, {"A"}});  // "Control" always wins the draw
    int reads = 0;
    std::vector<std::string> saved;
    std::optional<std::string> stored = "A";
    // Both delegates capture by reference, so the test sees each read and each save as it happens.
    provider.Setup(
        [&] {
            ++reads;
            return stored;
        },
        [&](const std::string& c) { saved.push_back(c); });
    {
        LogCapture capture;
        EXPECT_EQ(provider.GetPlayerCohort(), "A");
        EXPECT_EQ(provider.GetPlayerCohort(), "A");
        EXPECT_EQ(reads, 1) << "read once, then kept";
        EXPECT_TRUE(saved.empty());
        EXPECT_TRUE(capture.Contains(LogLevel::Info, "Saved cohort was : A"));
    }
    // No saved value and an empty saved value are treated alike: both lead to a draw, and its
    // result is saved.
    for (std::optional<std::string> nothing :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        stored = nothing;
        saved.clear();
        // Setup also forgets the cohort kept so far. Otherwise the provider would go on answering
        // A from the block above and never read again.
        provider.Setup([&] { return stored; }, [&](const std::string& c) { saved.push_back(c); });
        LogCapture capture;
        EXPECT_EQ(provider.GetPlayerCohort(), "Control");
        EXPECT_EQ(saved, std::vector<std::string>{"Control"});
        EXPECT_TRUE(capture.Contains(LogLevel::Info, "New cohort Control set"));
    }
}

TEST(ToolkitABCohortProviderTest, WithoutItsDelegatesItLogsAndAnswersNoCohort) {
    ToolkitABCohortProvider provider(ABCohortsDef{0.5f, {"A"}});
    LogCapture capture;
    EXPECT_EQ(provider.GetPlayerCohort(), "");
    EXPECT_TRUE(capture.Contains(
        LogLevel::Error, "Please call setup of ToolkitABCohortProvider with a valid getSavedCohortDelegate"));

    // A getter without a saver: the draw cannot be kept.
    provider.Setup([] { return std::optional<std::string>(); }, nullptr);
    // Setting a cohort needs the saver. Without one the error is logged and A is not taken, as the
    // empty answer below shows.
    provider.SetCurrentCohort("A");
    EXPECT_TRUE(capture.Contains(
        LogLevel::Error, "Please call setup of ToolkitABCohortProvider with a valid set saveCohortDelegate"));
    EXPECT_EQ(provider.GetPlayerCohort(), "") << "nothing set, the empty cohort is kept";
}

// ---- The table file ------------------------------------------------------------------------------------

TEST(ABFeaturesLoaderTest, ReadsFeaturesAndModifiers) {
    // The "_note" key is accepted beside the features, and the second feature shows that
    // modifierCohort may be left out, which gives an empty list.
    const ABFeaturesDefResult r = ABFeaturesLoader::Parse(R"({"_note": "x", "features": [
        {"id": "End_Game_Tap", "defaultOn": true, "modifierCohort": [{"cohort": "NoTap", "onModifier": false}]},
        {"id": "Fs_At_End", "defaultOn": false}
    ]})");
    ASSERT_TRUE(r) << r.error();
    // Refers into the table held by the result, so r must stay alive while def is used.
    const ABFeaturesDef& def = *r.value();
    ASSERT_EQ(def.features.size(), 2u);
    EXPECT_EQ(def.features[0], (ABFeature{"End_Game_Tap", true, {{"NoTap", false}}}));
    EXPECT_EQ(def.features[1], (ABFeature{"Fs_At_End", false, {}}));
    // Find returns the address of the table's own element, not of a copy. Ids compare with their
    // case, and an unknown one gives null.
    EXPECT_EQ(def.Find("Fs_At_End"), &def.features[1]);
    EXPECT_EQ(def.Find("fs_at_end"), nullptr);
}

TEST(ABFeaturesLoaderTest, RefusesWithOneMessage) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Each message gives the file, the path to the faulty value with indices from 0, and what was
    // expected. For a repeated id the path names the second occurrence, /features/1/id, and a
    // misspelt "features" key is reported as the missing one.
    const Case cases[] = {
        {R"({"features": [{"id": "End_game_tap", "defaultOn": true}]})",
         "data/abfeatures.json: /features/0/id: unknown feature \"End_game_tap\""},
        {R"({"features": [{"id": "FS_60s", "defaultOn": true}, {"id": "FS_60s", "defaultOn": false}]})",
         "data/abfeatures.json: /features/1/id: feature \"FS_60s\" given twice"},
        {R"({"features": [{"id": "FS_60s"}]})",
         "data/abfeatures.json: /features/0/defaultOn: missing, expected true or false"},
        {R"({"features": [{"id": "FS_60s", "defaultOn": "yes"}]})",
         "data/abfeatures.json: /features/0/defaultOn: expected true or false"},
        {R"({"features": [{"id": "FS_60s", "defaultOn": true, "modifierCohort": {}}]})",
         "data/abfeatures.json: /features/0/modifierCohort: expected an array"},
        {R"({"features": [{"id": "FS_60s", "defaultOn": true, "modifierCohort": [{"cohort": "A"}]}]})",
         "data/abfeatures.json: /features/0/modifierCohort/0/onModifier: missing, expected true or false"},
        {R"({"features": [{"id": "FS_60s", "defaultOn": true, "default": false}]})",
         "data/abfeatures.json: /features/0/default: unknown field"},
        {R"({"feature": []})", "data/abfeatures.json: /features: missing, expected an array"},
        {"{", "data/abfeatures.json: expected JSON: syntax error at line 1, column 2"},
    };
    for (const Case& c : cases) {
        const ABFeaturesDefResult r = ABFeaturesLoader::Parse(c.json);
        EXPECT_FALSE(r) << c.json;
        EXPECT_EQ(r.error(), c.error) << c.json;
    }
}

// The shipped table: every feature once; those that add something on, each with a cohort that turns it off;
// the others off, each with a cohort that turns it on; every cohort one of the publisher's running tests.
TEST(ABFeaturesLoaderTest, TheShippedTable) {
    // Capturing starts before the load, because the warnings counted below are logged while it
    // runs.
    LogCapture capture;
    const ABFeaturesDefResult r = ABFeaturesLoader::Load();
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0) << "every feature is in the file";
    const ABFeaturesDef& def = *r.value();
    ASSERT_EQ(def.features.size(), 16u);

    // Written out here and not read from the file, so changing a default in the data also means
    // changing this list.
    const std::set<std::string_view> onByDefault{
        ABFeatures::END_GAME_TAP,      ABFeatures::MULTIPLY_CURRENCY_GAUGE,
        ABFeatures::PROPS_UNLOCK,      ABFeatures::CHANGE_CATEGORY,
        ABFeatures::UNLOCK_CATEGORIES, ABFeatures::REWARDED_VIDEO_POWER_UP};
    for (std::string_view id : ABFeatures::All()) {
        SCOPED_TRACE(std::string(id));
        const ABFeature* f = def.Find(id);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->defaultOn, onByDefault.count(id) == 1);
        // A modifier equal to the default changes nothing, so at least one has to differ from it.
        const bool flipped = std::any_of(f->modifierCohort.begin(), f->modifierCohort.end(),
                                         [&](const ABCohortDef& c) { return c.onModifier != f->defaultOn; });
        EXPECT_TRUE(flipped) << "a cohort switches it";
    }

    const PublisherConfig publisher = PublisherConfigLoader::Load();
    EXPECT_TRUE(publisher.newPlayerCohort.empty()) << "a new player gets the richest game";
    for (const std::string& cohort : def.Cohorts())
        EXPECT_NE(std::find(publisher.runningTests.begin(), publisher.runningTests.end(), cohort),
                  publisher.runningTests.end())
            << cohort << " is not a running test of data/publisher.json";
}

TEST(ABFeaturesLoaderTest, ShippedCohortsSwitchWhatTheyAreNamedFor) {
    const ABFeaturesDefResult r = ABFeaturesLoader::Load();
    ASSERT_TRUE(r) << r.error();
    Scene scene;
    auto* ab = scene.CreateObject("AB")->AddComponent<ABFeaturesController>();
    ab->def = r.value();
    // Gives the features that are on for a cohort. The cached read is used here, so the cache has
    // to be cleared after each change of provider, or every cohort would show the first one's set.
    auto active = [&](const std::string& cohort) {
        ab->cohortProvider = std::make_unique<FixedCohort>(cohort);
        ab->ClearCache();
        std::set<std::string_view> on;
        for (std::string_view id : ABFeatures::All())
            if (ab->IsFeatureActive(id)) on.insert(id);
        return on;
    };
    const std::set<std::string_view> base = active("");
    auto changed = [&](const std::string& cohort) {
        const std::set<std::string_view> on = active(cohort);
        std::set<std::string_view> diff;
        // The symmetric difference catches switches both ways: NoTapBattle removes End_Game_Tap
        // from the base set, and Fs60s adds FS_60s to it. It needs sorted ranges, which std::set
        // provides.
        std::set_symmetric_difference(base.begin(), base.end(), on.begin(), on.end(),
                                      std::inserter(diff, diff.begin()));
        return diff;
    };
    EXPECT_EQ(changed("NoTapBattle"), std::set<std::string_view>{ABFeatures::END_GAME_TAP});
    EXPECT_EQ(changed("Fs60s"), std::set<std::string_view>{ABFeatures::FS_60S});
    // Progression_Alt_1 only counts without Unlock_Categories: its cohort turns both.
    EXPECT_EQ(changed("ProgressionAlt1"),
              (std::set<std::string_view>{ABFeatures::PROGRESSION_ALT_1, ABFeatures::UNLOCK_CATEGORIES}));
    EXPECT_TRUE(changed("SomeOtherCohort").empty());
    // No fixture does it here, so the source is cleared by hand while the scene and its controller
    // are still alive.
    SetCurrentABFeatures(nullptr);
}

}  // namespace
}  // namespace gr
