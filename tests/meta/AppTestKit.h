/*
 * Builds a new scene, match and save controller for each test and wires them into an AppController
 * that has not started yet. A test can therefore change features or the controller's fields first
 * and then call StartApp. SetUp also replaces process-wide state (the current scene, the random
 * seeds, the feature source), and what a test saved is checked by reading the file back from disk.
 */
#pragma once

// The application as the app's scene builds it, for the application controller's tests: the real match
// scene and definitions (data/), the meta definition, a house publisher, a save folder of its own, and a
// feature switchboard the test sets.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "actors/globe/TouchInput.h"
#include "core/ABFeatures.h"
#include "core/DefinitionsLoader.h"
#include "match/CoreController.h"
#include "match/MatchScene.h"
#include "match/MatchTemplates.h"
#include "meta/SaveTestKit.h"
#include "meta/app/AppController.h"
#include "meta/customizables/MetaDefLoader.h"
#include "toolkit/save/PersitantDataUtils.h"
#include "meta/save/SavedData.h"
#include "meta/save/SavedDataController.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/globe/CitiesProvider.h"
#include "platform/publisher/HousePublisher.h"

namespace gr::apptest {

// An id that was never set is inactive. The set is read at each query, so a change made in the
// middle of a test shows at the next one.
class Features final : public IABFeatureSource {
public:
    bool IsFeatureActive(std::string_view id) const override { return on.count(std::string(id)) != 0; }
    void Set(std::string_view id, bool active) {
        if (active)
            on.insert(std::string(id));
        else
            on.erase(std::string(id));
    }
    std::set<std::string> on;
};

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Fixed seeds make the draws repeatable. The clock override is process-wide and lasts
        // until TearDown lifts it.
        Random::SetClockSeedOverride(5);
        Random::SeedShared(5);
        SetCurrentABFeatures(&features);
        scene = std::make_unique<Scene>();
        Scene::SetCurrent(scene.get());
        // The templates go in before the environment is made from the same registry, which the
        // definition loaders then use.
        RegisterMatchTemplates(scene->templates());
        const DefinitionsEnvironment env = DefinitionsEnvironment::FromResources(&scene->templates());
        CoreDefResult core = DefinitionsLoader::LoadCoreDef(env);
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs, so it
        // must cope with a half-built fixture.
        ASSERT_TRUE(core) << core.error();
        coreDef = core.value();
        MetaDefResult meta = MetaDefLoader::LoadMetaDef(env);
        ASSERT_TRUE(meta) << meta.error();
        metaDef = meta.value();
        ASSERT_FALSE(CitiesProvider::Instance().Cities().empty());

        match = BuildMatchScene(*scene, coreDef, std::make_shared<TouchFeed>(1920.0f));
        saves = std::make_unique<SavedDataController>();
        GameObject* appObject = scene->CreateObject("App");
        publisher = appObject->AddComponent<HousePublisher>();
        publisher->Configure(PublisherConfig{});
        app = appObject->AddComponent<AppController>();
        // These are plain pointers: the fixture owns the saves and the features, while the
        // publisher sits on the same scene object as the controller.
        app->coreGame = match.controller;
        app->savedDataController = saves.get();
        app->metaDef = metaDef;
        app->publisher = publisher;
        app->features = &features;
    }

    void TearDown() override {
        // The scene goes first, while the saves and features its components point to still exist.
        // From here on publisher and app dangle.
        scene.reset();
        SetCurrentABFeatures(nullptr);
        Random::SetClockSeedOverride(std::nullopt);
    }

    // The first frame: the controller's Start quits to the menu.
    void StartApp() {
        // Setup comes before the first tick, so set whatever Start should see before calling this.
        app->Setup();
        scene->Tick(1.0f / 60.0f);
    }

    CoreController& Core() { return *match.controller; }

    // The record as the file on disk holds it now.
    SavedData FileRecord() const {
        // Reads the disk and not the controller's memory, so a change that was not yet saved does
        // not show. A failed parse fails the test but still returns the record.
        const std::string text = folder.Read(SavedDataController::kDefaultDataPath);
        SavedDataReadResult read = SavedDataFromJson(text, "file");
        EXPECT_TRUE(read.ok) << read.error << "\n" << text;
        return read.record;
    }
    static std::int64_t Count(const SavedData& record, const SavedDataTUType& key) {
        return record.inventory.GetCount(key);
    }

    // Declared first and so destroyed last, after the save controller.
    savetest::TempSaveFolder folder;
    Features features;
    std::unique_ptr<Scene> scene;
    std::shared_ptr<const CoreDef> coreDef;
    std::shared_ptr<const MetaDef> metaDef;
    MatchScene match;
    std::unique_ptr<SavedDataController> saves;
    HousePublisher* publisher = nullptr;
    AppController* app = nullptr;
};

}  // namespace gr::apptest
