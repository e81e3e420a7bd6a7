/*
 * Checks how a CoreBehaviour finds its CoreDef: CoreDef() climbs from the component's own object
 * through its parents to the nearest CoreDefProvider and stores what it finds in the `coreDef`
 * field. Once that field is set, by the lookup or by hand, later reads use it and no longer ask
 * the provider. A failed lookup stores nothing, logs a warning and is tried again on the next
 * read.
 */
#include <gtest/gtest.h>

#include "core/CoreBehaviour.h"
#include "core/CoreDefProvider.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace gr {
namespace {

// Compared as a whole with the logged line, so rewording the message means changing it here too.
constexpr const char* kWarning = "CoreBehaviour should be a child of its CoreDefProvider";

// Adds nothing of its own; it only gives AddComponent a type to create.
class Reader : public CoreBehaviour {};

// The rotation speed serves as a label that tells one definition from another.
std::shared_ptr<const gr::CoreDef> MakeDef(float rotationSpeed) {
    auto def = std::make_shared<gr::CoreDef>();
    def->rotationSpeed = rotationSpeed;
    return def;
}

TEST(CoreBehaviourCoreDef, FindsTheNearestProviderAndKeepsIt) {
    Scene scene;
    GameObject* outer = scene.CreateObject("Outer");
    outer->AddComponent<CoreDefProvider>()->coreDef = MakeDef(1);
    GameObject* match = scene.CreateObject("Match", outer->transform());
    auto* provider = match->AddComponent<CoreDefProvider>();
    provider->coreDef = MakeDef(2);
    // Globe has no provider, so the search must climb past it to reach Match, and must stop there
    // before Outer.
    GameObject* marker =
        scene.CreateObject("Marker", scene.CreateObject("Globe", match->transform())->transform());
    auto* reader = marker->AddComponent<Reader>();

    LogCapture log;
    const gr::CoreDef* def = reader->CoreDef();
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def, provider->coreDef.get());  // the nearer provider, by reference
    EXPECT_EQ(reader->coreDef, provider->coreDef);

    // Kept: later changes to the provider do not reach a reader that already found it.
    provider->coreDef = MakeDef(3);
    // The reader shares ownership through its own field, so `def` stays valid after the provider
    // has dropped it.
    EXPECT_EQ(reader->CoreDef(), def);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST(CoreBehaviourCoreDef, ProviderOnTheObjectItselfAndOnInactiveParents) {
    Scene scene;
    GameObject* self = scene.CreateObject("Self");
    self->AddComponent<CoreDefProvider>()->coreDef = MakeDef(4);
    EXPECT_EQ(self->AddComponent<Reader>()->CoreDef()->rotationSpeed, 4.0f);

    GameObject* hidden = scene.CreateObject("Hidden");
    hidden->AddComponent<CoreDefProvider>()->coreDef = MakeDef(5);
    // The provider sits on an inactive parent; the search must not skip it.
    hidden->SetActive(false);
    GameObject* child = scene.CreateObject("Child", hidden->transform());
    LogCapture log;
    ASSERT_NE(child->AddComponent<Reader>()->CoreDef(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST(CoreBehaviourCoreDef, AFieldSetDirectlyNeedsNoProvider) {
    Scene scene;
    auto* reader = scene.CreateObject("Alone")->AddComponent<Reader>();
    reader->coreDef = MakeDef(6);
    LogCapture log;
    EXPECT_EQ(reader->CoreDef(), reader->coreDef.get());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST(CoreBehaviourCoreDef, WithoutProviderWarnsOnEveryReadUntilOneAppears) {
    Scene scene;
    GameObject* root = scene.CreateObject("Root");
    GameObject* opponent = scene.CreateObject("Ai_Emma", root->transform());
    auto* reader = opponent->AddComponent<Reader>();

    LogCapture log;
    EXPECT_EQ(reader->CoreDef(), nullptr);
    EXPECT_EQ(reader->CoreDef(), nullptr);
    // Two reads give two warnings: a miss is neither remembered nor reported just once.
    ASSERT_EQ(log.Texts(LogLevel::Warning), (std::vector<std::string>{kWarning, kWarning}));
    EXPECT_EQ(log.Lines()[0].context, "Ai_Emma");

    // The lookup is repeated: a provider added later is found, and the warnings stop.
    root->AddComponent<CoreDefProvider>()->coreDef = MakeDef(7);
    ASSERT_NE(reader->CoreDef(), nullptr);
    EXPECT_EQ(reader->CoreDef()->rotationSpeed, 7.0f);
    // Still the two from before: the successful reads added none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

}  // namespace
}  // namespace gr
