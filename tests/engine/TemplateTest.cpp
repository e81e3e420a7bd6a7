/*
 * Checks the template registry of a scene: registering builders under names, looking up their ids,
 * and instantiating them active or inactive. The fixture registers one builder that makes a parent
 * with a child, each with a Probe that writes its lifecycle calls to the shared journal, and one
 * that returns null. The tests read the journal to see when the components wake, and count objects
 * to see that nothing is left behind.
 */
#include <gtest/gtest.h>

#include "EngineTestKit.h"
#include "platform/engine/Log.h"

namespace gr {
namespace {

using testing::Journal;
using testing::Probe;

class Templates : public ::testing::Test {
protected:
    Journal journal;  // before the scene: its teardown still writes here
    Scene scene;

    void SetUp() override {
        // The builder captures the fixture to reach its journal and is kept by the scene's
        // registry, so it must not be called once the fixture is gone.
        scene.templates().Register("Coin", [this](Scene& s, Transform* parent) {
            GameObject* coin = s.CreateObject("Coin", parent);
            coin->AddComponent<Probe>(journal, "coin");
            s.CreateObject("Shine", coin->transform())->AddComponent<Probe>(journal, "shine");
            return coin;
        });
        scene.templates().Register("Broken", [](Scene&, Transform*) -> GameObject* { return nullptr; });
    }
};

TEST_F(Templates, RegistryKnowsNamesAndStableIds) {
    const TemplateRegistry& registry = scene.templates();
    EXPECT_TRUE(registry.Has("Coin"));
    EXPECT_FALSE(registry.Has("coin"));
    EXPECT_EQ(registry.Names(), (std::vector<std::string>{"Coin", "Broken"}));
    const int coinId = registry.IdOf("Coin");
    EXPECT_GT(coinId, 0);
    EXPECT_NE(coinId, registry.IdOf("Broken"));
    EXPECT_EQ(registry.IdOf("Nope"), -1);
    // Registering a known name again replaces the builder but keeps the id, so ids already looked
    // up stay valid.
    scene.templates().Register("Coin", [](Scene& s, Transform* p) { return s.CreateObject("Coin2", p); });
    EXPECT_EQ(scene.templates().IdOf("Coin"), coinId);
    EXPECT_EQ(scene.templates().Instantiate("Coin")->name(), "Coin2");
}

TEST_F(Templates, InstantiateBuildsUnderParentAndMarksTheRoot) {
    GameObject* container = scene.CreateObject("Container");
    GameObject* coin = scene.templates().Instantiate("Coin", container->transform());
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->transform()->parent(), container->transform());
    EXPECT_EQ(coin->templateName(), "Coin");
    // Only the root carries the template name; the child made by the same builder has none.
    EXPECT_TRUE(coin->transform()->GetChild(0)->gameObject()->templateName().empty());
    EXPECT_TRUE(coin->activeInHierarchy());
    EXPECT_EQ(journal, (Journal{"coin:Awake", "coin:OnEnable", "shine:Awake", "shine:OnEnable"}));
}

TEST_F(Templates, StartInactiveWakesNothingUntilActivated) {
    GameObject* container = scene.CreateObject("Container");
    // Taken after the container is made, so the growth of 2 below is exactly the coin and its
    // child.
    const int before = scene.ObjectCount();
    GameObject* coin = scene.templates().Instantiate("Coin", container->transform(), false);
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(coin->transform()->parent(), container->transform());
    EXPECT_EQ(container->transform()->childCount(), 1);
    EXPECT_EQ(scene.ObjectCount(), before + 2);  // the temporary holder is gone
    coin->SetActive(true);
    EXPECT_EQ(journal, (Journal{"coin:Awake", "coin:OnEnable", "shine:Awake", "shine:OnEnable"}));
}

TEST_F(Templates, UnknownOrEmptyTemplateIsAnError) {
    LogCapture capture;
    EXPECT_EQ(scene.templates().Instantiate("Nope"), nullptr);
    // Passing false takes the inactive path, so the final count of 0 also shows that a failed
    // build leaves no holder object in the scene.
    EXPECT_EQ(scene.templates().Instantiate("Broken", nullptr, false), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Unknown template Nope"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Template Broken built nothing"));
    EXPECT_EQ(scene.ObjectCount(), 0);
}

}  // namespace
}  // namespace gr
