/*
 * Checks the object pools and what is built on them by driving a small scene by hand: factories
 * registered under template names build the objects, PoolsManager hands them out and takes them
 * back, and the tests inspect names, parents, used flags, pool lists and logged warnings.
 * Spawners, timed release and effects are then tested as clients of the same pools. The fixtures
 * share one scene, a log capture and two root transforms, one for parked objects and one for
 * objects in play. Time moves only when a test calls Tick, and a destroyed object is looked for
 * only after a flush or a tick. Most pooling calls are static and find the manager themselves, so
 * a test adds a manager first unless it is about having none.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/PersistentFolder.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "toolkit/pooling/DelayedDestroy.h"
#include "toolkit/pooling/FX.h"
#include "toolkit/pooling/FXCamAnimator.h"
#include "toolkit/pooling/PooledObject.h"
#include "toolkit/pooling/PoolsManager.h"
#include "toolkit/pooling/PrefabSpawner.h"
#include "toolkit/util/Accessibility.h"
#include "toolkit/util/ApplicationEvents.h"

namespace gr {
namespace {

// One simulated step. Delays below are chosen against it: 0.5 s is 30 steps and 0.25 s is 15.
constexpr float kFrame = 1.0f / 60.0f;

// Counts what a pooled object's components are told.
struct Probe : Component, PooledObjectListener {
    // Running totals that nothing sets back to zero. A reused instance keeps its components, so a
    // second take shows as 2, not as 1 again.
    int awakes = 0, resets = 0, releases = 0;
    void Awake() override { ++awakes; }
    void OnReset() override { ++resets; }
    void OnRelease() override { ++releases; }
};

// Base for the fixtures further down. GoogleTest builds a new one for each test, so no pool,
// template registration or captured message is carried over through these members.
class PoolingTest : public ::testing::Test {
protected:
    // Only registers factories and creates the two roots. No manager is added here, because some
    // tests need a scene without one and others need to choose the preload list.
    void SetUp() override {
        // "Fx": pooled, a probe on the root and one on an inactive child.
        scene.templates().Register("Fx", [](Scene& s, Transform* parent) {
            GameObject* root = s.CreateObject("Fx", parent);
            root->AddComponent<PooledObject>();
            root->AddComponent<Probe>();
            GameObject* child = s.CreateObject("Part", root->transform());
            child->AddComponent<Probe>();
            // The inactive child shows whether reset and release calls reach the whole hierarchy
            // or just its active part. It has to stay the first child, since ChildProbe looks at
            // index 0.
            child->SetActive(false);
            return root;
        });
        // Has no PooledObject component, which is what sends it down the plain create and destroy
        // path even when a manager exists.
        scene.templates().Register(
            "Plain", [](Scene& s, Transform* parent) { return s.CreateObject("Plain", parent); });
        // Both are separate roots, so comparing an object's parent tells whether it is parked or
        // in play.
        container = scene.CreateObject("Pools")->transform();
        world = scene.CreateObject("World")->transform();
    }

    // The manager is usable as soon as this returns: its pools can be queried and preloaded
    // instances are already parked. The container has to exist by then, which SetUp ensures.
    PoolsManager* AddManager(std::vector<PreloadPrefab> preload = {}) {
        GameObject* go = scene.CreateObject("PoolsManager");
        return go->AddComponent<PoolsManager>(container, std::move(preload));
    }

    static Probe* RootProbe(GameObject* go) { return go->GetComponent<Probe>(); }
    // Valid only for objects made from "Fx", because it dereferences the first child without a
    // check.
    static Probe* ChildProbe(GameObject* go) { return go->transform()->GetChild(0)->GetComponent<Probe>(); }

    // Declared before the scene on purpose to keep: members are destroyed in reverse order, so the
    // capture outlives the scene and everything torn down with it.
    LogCapture log;
    Scene scene;
    // Non-owning pointers into the scene, null until SetUp has run.
    Transform* container = nullptr;
    Transform* world = nullptr;
};

// The free list is a queue. Parking 1, 0, 2 means the next takes return 1 and then 0, whereas a
// stack would return 2 first.
TEST_F(PoolingTest, InstancesAreNamedCountedAndReusedOldestParkedFirst) {
    PoolsManager* manager = AddManager();
    std::vector<GameObject*> taken;
    for (int i = 0; i < 3; ++i) taken.push_back(PoolsManager::InstantiatePrefab("Fx", world, {}, {}, true));
    EXPECT_EQ(taken[0]->name(), "Fx_0");
    EXPECT_EQ(taken[1]->name(), "Fx_1");
    EXPECT_EQ(taken[2]->name(), "Fx_2");
    for (GameObject* go : taken) {
        EXPECT_EQ(go->transform()->parent(), world);
        EXPECT_TRUE(go->activeSelf());
        EXPECT_TRUE(go->GetComponent<PooledObject>()->Used());
    }

    // Released in the order 1, 0, 2.
    for (int i : {1, 0, 2}) PoolsManager::ReleaseObject(taken[i]);
    // Looked up by template name. The pool came into being with the first take, as no preload was
    // given.
    Pool* pool = manager->GetPoolFromPrefab("Fx");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->freeObjects.size(), 3u);
    EXPECT_TRUE(pool->usedObjets.empty());
    // Counts the instances the pool has made, parked or in use, so it stays at 3 while objects
    // move between the two lists.
    EXPECT_EQ(pool->totalObjectsCount, 3);
    for (GameObject* go : taken) {
        EXPECT_FALSE(go->activeSelf());
        EXPECT_EQ(go->transform()->parent(), container);
        EXPECT_FALSE(go->GetComponent<PooledObject>()->Used());
        // The pool id is the template's id, which is how an instance finds its way back to the
        // right pool.
        EXPECT_EQ(go->GetComponent<PooledObject>()->PoolId(), scene.templates().IdOf("Fx"));
    }

    // The position is applied on reuse as well, after the object has sat under the container. It
    // is local to the new parent.
    GameObject* again = PoolsManager::InstantiatePrefab("Fx", world, glm::vec3(1, 2, 3), {}, true);
    EXPECT_EQ(again, taken[1]);
    EXPECT_EQ(again->transform()->parent(), world);
    EXPECT_EQ(again->transform()->localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(PoolsManager::InstantiatePrefab("Fx", world), taken[0]);
    EXPECT_EQ(pool->totalObjectsCount, 3) << "reuse creates nothing";
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// The child probe is inactive throughout, yet its counts must match those of the root.
TEST_F(PoolingTest, ListenersHearTakeAndReleaseInactiveChildrenIncluded) {
    AddManager();
    GameObject* go = PoolsManager::InstantiatePrefab("Fx", world, {}, {}, true);
    EXPECT_EQ(RootProbe(go)->resets, 1);
    EXPECT_EQ(ChildProbe(go)->resets, 1);
    PoolsManager::ReleaseObject(go);
    EXPECT_EQ(RootProbe(go)->releases, 1);
    EXPECT_EQ(ChildProbe(go)->releases, 1);
    // Getting the same object back is what makes the totals below comparable: one reset from the
    // first take plus one from this one gives 2.
    EXPECT_EQ(PoolsManager::InstantiatePrefab("Fx", world, {}, {}, true), go);
    EXPECT_EQ(RootProbe(go)->resets, 2);
    EXPECT_EQ(ChildProbe(go)->resets, 2);
}

// A reset is delivered even to an object that starts inactive, so OnReset can run before Awake.
// Listeners must not rely on Awake having prepared anything on the first take.
TEST_F(PoolingTest, StartInactiveMeansNothingWakesUp) {
    AddManager();
    GameObject* go = PoolsManager::InstantiatePrefab("Fx", world);  // startActive defaults to false
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(RootProbe(go)->awakes, 0);
    EXPECT_EQ(RootProbe(go)->resets, 1);
    // Awake is merely postponed to the first activation, not lost.
    go->SetActive(true);
    EXPECT_EQ(RootProbe(go)->awakes, 1);

    // The inactive default holds for unpooled templates too, so callers see the same behaviour
    // whichever kind they ask for.
    GameObject* plain = PoolsManager::InstantiatePrefab("Plain", world, glm::vec3(0, 0, 5));
    EXPECT_FALSE(plain->activeSelf());
    EXPECT_EQ(plain->transform()->parent(), world);
    EXPECT_EQ(plain->transform()->localPosition(), glm::vec3(0, 0, 5));
}

// The used flag guards the release. Without it the object would enter the free list twice and
// could be given to two callers at once.
TEST_F(PoolingTest, ReleasingTwiceOnlyWarns) {
    PoolsManager* manager = AddManager();
    GameObject* go = PoolsManager::InstantiatePrefab("Fx", world, {}, {}, true);
    PoolsManager::ReleaseObject(go);
    PoolsManager::ReleaseObject(go);
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{"Releasing a non used object"});
    EXPECT_EQ(manager->GetPoolFromPrefab("Fx")->freeObjects.size(), 1u) << "parked once";
    // Listeners are not told about the refused second release either.
    EXPECT_EQ(RootProbe(go)->releases, 1);
}

TEST_F(PoolingTest, InstanceOfUnknownPoolStaysWhereItIs) {
    PoolsManager* manager = AddManager();
    GameObject* go = PoolsManager::InstantiatePrefab("Fx", world, {}, {}, true);
    // Overwrites the pool id with one that belongs to no pool in this test.
    go->GetComponent<PooledObject>()->AddToPool(999);
    // Calls the manager's own overload for a PooledObject, not the static one for a GameObject
    // used elsewhere.
    manager->ReleaseObject(go->GetComponent<PooledObject>());
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"Releasing used object but no pool found"});
    // When no pool matches, the release changes nothing: the object stays active, keeps its parent
    // and still counts as used.
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(go->transform()->parent(), world);
    EXPECT_TRUE(go->GetComponent<PooledObject>()->Used());
    go->GetComponent<PooledObject>()->AddToPool(manager->GetPrefabPoolId("Fx"));  // quiet teardown
}

// Lack of a manager degrades to ordinary copies instead of failing. The signs of that are the name
// without a number and the pool id of -1.
TEST_F(PoolingTest, WithoutManagerPooledTemplatesArePlainCopiesWithAWarningEach) {
    GameObject* a = PoolsManager::InstantiatePrefab("Fx", world, {}, {}, true);
    GameObject* b = PoolsManager::InstantiatePrefab("Fx", world, {}, {}, true);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name(), "Fx");
    EXPECT_EQ(a->GetComponent<PooledObject>()->PoolId(), -1);
    const std::string warning =
        "Trying to instantiate a pooled object whereas ther is no PoolsManager in the scene";
    // Two calls, two identical messages: the warning is not limited to the first occurrence.
    EXPECT_EQ(log.Texts(LogLevel::Warning), (std::vector<std::string>{warning, warning}));

    // A Ref turns empty once its object is gone, so it can be tested after destruction, where the
    // raw pointer could not.
    Ref<GameObject> ref(a);
    PoolsManager::ReleaseObject(a);
    // Destruction is deferred, so the reference is checked only after the flush.
    scene.FlushDestroyed();
    EXPECT_FALSE(ref) << "released without a pool: destroyed";
    EXPECT_EQ(log.Count(LogLevel::Warning), 2) << "no pooled-object destruction warning outside a pool";
}

// ReleaseObject is valid for any instance the manager returned: callers need not know whether the
// template is pooled, as an unpooled object is simply destroyed.
TEST_F(PoolingTest, UnpooledTemplateWithManagerIsCreatedAndDestroyed) {
    PoolsManager* manager = AddManager();
    GameObject* plain = PoolsManager::InstantiatePrefab("Plain", world, {}, {}, true);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->name(), "Plain");
    EXPECT_FALSE(manager->IsPooledTemplate("Plain"));
    // Despite its name, GetPoolId takes a template id and returns a pool, here null because
    // "Plain" has none.
    EXPECT_EQ(manager->GetPoolId(scene.templates().IdOf("Plain")), nullptr);
    Ref<GameObject> ref(plain);
    PoolsManager::ReleaseObject(plain);
    scene.FlushDestroyed();
    EXPECT_FALSE(ref);
    EXPECT_EQ(scene.FindObject("Plain", true), nullptr) << "the look-up left nothing behind";
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// An unknown name is reported as an error, not a warning, and callers have to be ready for a null
// result.
TEST_F(PoolingTest, UnknownTemplateGivesNull) {
    AddManager();
    EXPECT_EQ(PoolsManager::InstantiatePrefab("Nope", world), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unknown template Nope"));
}

// The walk has to decide by the used flag. Going by the active flag would miss b, and going by the
// mere presence of PooledObject would release the parked one twice.
TEST_F(PoolingTest, ReleaseAllPooledChildrenSkipsParkedAndReachesInactiveUsed) {
    PoolsManager* manager = AddManager();
    Transform* dynamic = scene.CreateObject("Dynamic", world)->transform();
    GameObject* a = PoolsManager::InstantiatePrefab("Fx", dynamic, {}, {}, true);
    GameObject* b = PoolsManager::InstantiatePrefab("Fx", dynamic, {}, {}, true);
    GameObject* parked = PoolsManager::InstantiatePrefab("Fx", dynamic, {}, {}, true);
    PoolsManager::ReleaseObject(parked);
    // Releasing moved it under the container, so it is put back by hand to make the walk meet an
    // unused instance.
    parked->transform()->SetParent(dynamic, false);  // a parked one lying under the container
    b->SetActive(false);                             // used, but switched off by its owner
    GameObject* plain = scene.CreateObject("NotPooled", dynamic);

    PoolsManager::ReleaseAllPooledChildren(dynamic);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "the parked one was not released again";
    for (GameObject* go : {a, b}) {
        EXPECT_FALSE(go->GetComponent<PooledObject>()->Used());
        EXPECT_EQ(go->transform()->parent(), container);
    }
    // The parked one plus a and b makes 3; a double release would have shown up here as well as in
    // the log.
    EXPECT_EQ(manager->GetPoolFromPrefab("Fx")->freeObjects.size(), 3u);
    EXPECT_EQ(plain->transform()->parent(), dynamic) << "objects outside pools are left alone";
}

// An instance destroyed while parked must leave the free list, or the next take would return a
// dead object.
TEST_F(PoolingTest, DestroyedInstanceWarnsAndIsNeverHandedOutAgain) {
    PoolsManager* manager = AddManager();
    GameObject* go = PoolsManager::InstantiatePrefab("Fx", world, {}, {}, true);
    PoolsManager::ReleaseObject(go);
    Object::Destroy(go);  // the misuse
    scene.FlushDestroyed();
    EXPECT_EQ(
        log.Texts(LogLevel::Warning),
        std::vector<std::string>{
            "Pooled object Fx_0destroyed whereas not ready. You should not destroy a pooled , but use the "
            "PoolsManager"});

    // With the free list empty, a new instance is built. It becomes Fx_1, so the number of the
    // destroyed one is not given out again.
    GameObject* next = PoolsManager::InstantiatePrefab("Fx", world, {}, {}, true);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->name(), "Fx_1");
    EXPECT_TRUE(manager->GetPoolFromPrefab("Fx")->freeObjects.empty());
}

// Preloading uses the same numbering and free list as later takes, so the first take gets Fx_0 and
// builds nothing.
TEST_F(PoolingTest, PreloadParksInstancesAtCreation) {
    PoolsManager* manager = AddManager({{"Fx", 2}});
    Pool* pool = manager->GetPoolFromPrefab("Fx");
    ASSERT_EQ(pool->freeObjects.size(), 2u);
    EXPECT_EQ(pool->totalObjectsCount, 2);
    GameObject* first = pool->freeObjects.front()->gameObject();
    EXPECT_EQ(first->name(), "Fx_0");
    EXPECT_EQ(first->transform()->parent(), container);
    EXPECT_FALSE(first->activeSelf());
    // Parked instances are built inactive, which puts off the cost and side effects of Awake until
    // they are first activated.
    EXPECT_EQ(RootProbe(first)->awakes, 0) << "preloaded instances stay asleep";

    EXPECT_EQ(PoolsManager::InstantiatePrefab("Fx", world, {}, {}, true), first);
    EXPECT_EQ(pool->totalObjectsCount, 2);
}

// Three instances in use at once become a single entry with a count of 3, in the list the manager
// preloads from.
TEST_F(PoolingTest, SaveCurrentToPreloadingRecordsWhatARunNeeded) {
    PoolsManager* manager = AddManager();
    for (int i = 0; i < 3; ++i) PoolsManager::InstantiatePrefab("Fx", world, {}, {}, true);
    manager->SaveCurrentToPreloading();
    ASSERT_EQ(manager->preloadPrefabs.size(), 1u);
    EXPECT_EQ(manager->preloadPrefabs[0].prefab, "Fx");
    EXPECT_EQ(manager->preloadPrefabs[0].preloadCount, 3);
}

TEST_F(PoolingTest, ClearDestroysEveryInstanceQuietly) {
    // One preloaded instance serves the first take and the second take has to build another.
    // Releasing that one leaves one used and one parked, so clearing is tested on both lists.
    PoolsManager* manager = AddManager({{"Fx", 1}});
    Ref<GameObject> used(PoolsManager::InstantiatePrefab("Fx", world, {}, {}, true));
    Ref<GameObject> other(PoolsManager::InstantiatePrefab("Fx", world, {}, {}, true));
    PoolsManager::ReleaseObject(other.Get());
    // Raised by hand, which shows that the manager listens to this event without being called
    // directly.
    ApplicationEvents::onApplicationQuit.Invoke();  // the application quitting clears the pools
    scene.FlushDestroyed();
    EXPECT_FALSE(used);
    EXPECT_FALSE(other);
    Pool* pool = manager->GetPoolFromPrefab("Fx");
    EXPECT_TRUE(pool->freeObjects.empty());
    EXPECT_TRUE(pool->usedObjets.empty());
    EXPECT_EQ(pool->totalObjectsCount, 0);
    // Clearing destroys pooled objects too, but as the pool does it itself, the warning about
    // destroying a pooled object must not appear.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    // Numbering starts over at 0 after a clear, unlike after the loss of a single instance.
    EXPECT_EQ(PoolsManager::InstantiatePrefab("Fx", world)->name(), "Fx_0");
}

TEST_F(PoolingTest, DelayReleaseObjectWaitsGameTime) {
    PoolsManager* manager = AddManager();
    GameObject* go = PoolsManager::InstantiatePrefab("Fx", world, {}, {}, true);
    // DelayReleaseObject only builds the routine; it has to be started on a component, here the
    // manager, for the wait to advance with the ticks.
    manager->StartRoutine(PoolsManager::DelayReleaseObject(go, 0.5f));
    // 29 steps are about 0.483 s, still short of the delay, and two more make about 0.517 s. Step
    // 30 falls right on the limit and is deliberately not checked, as rounding could tip it either
    // way.
    for (int i = 0; i < 29; ++i) scene.Tick(kFrame);
    EXPECT_TRUE(go->GetComponent<PooledObject>()->Used());
    for (int i = 0; i < 2; ++i) scene.Tick(kFrame);
    EXPECT_FALSE(go->GetComponent<PooledObject>()->Used());
}

// The first manager keeps the role, and a later one only causes a warning.
TEST_F(PoolingTest, SecondManagerIsRefusedAndADestroyedOneStopsCounting) {
    PoolsManager* first = AddManager();
    PoolsManager* second = AddManager();
    EXPECT_EQ(PoolsManager::Instance(), first);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"There is more than one instance of type PoolsManager"});
    (void)second;

    Object::Destroy(first->gameObject());
    scene.FlushDestroyed();
    // The second manager is still in the scene but is not promoted when the first goes. Only a
    // manager added afterwards takes the free place.
    EXPECT_EQ(PoolsManager::Instance(), nullptr);
    PoolsManager* third = AddManager();
    EXPECT_EQ(PoolsManager::Instance(), third);
}

// ---- Spawners -----------------------------------------------------------------------------------------

class SpawnerTest : public PoolingTest {
protected:
    void SetUp() override {
        // Must run first: it registers "Fx", which the card's spawner asks for by name, and
        // creates the roots.
        PoolingTest::SetUp();
        // A pooled card whose visual is a spawned, pooled "Fx".
        scene.templates().Register("Card", [](Scene& s, Transform* parent) {
            GameObject* root = s.CreateObject("Card", parent);
            root->AddComponent<PooledObject>();
            GameObject* slot = s.CreateObject("Slot", root->transform());
            // Sits on a child, so filling and emptying the slot depends on pool events reaching
            // below the pooled root.
            slot->AddComponent<PrefabSpawner>("Fx");
            return root;
        });
    }
};

TEST_F(SpawnerTest, SpawnsOneInstanceAtCreationAtTheLocalOrigin) {
    AddManager();
    GameObject* node = scene.CreateObject("Node", world);
    node->transform()->SetLocalPosition(glm::vec3(4, 0, 0));
    // Adding the component to an active node already spawns; no separate call is needed.
    auto* spawner = node->AddComponent<PrefabSpawner>("Fx");
    ASSERT_TRUE(spawner->instance);
    Transform* t = spawner->instance.Get();
    EXPECT_EQ(t->parent(), node->transform());
    // The node is at x = 4, so a zero local position means the instance follows its node and was
    // not placed at the world origin.
    EXPECT_EQ(t->localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(t->localScale(), glm::vec3(1.0f));
    EXPECT_TRUE(t->gameObject()->activeSelf());
    EXPECT_EQ(node->transform()->childCount(), 1);

    // The old instance is released before the new one is taken. In the opposite order the pool
    // would have been empty and a second object would have been built.
    spawner->Spawn();  // replaces it
    EXPECT_EQ(node->transform()->childCount(), 1);
    EXPECT_EQ(spawner->instance.Get(), t) << "the same pooled instance came back";
}

// Ownership follows the hierarchy, not the stored reference: whatever sits under the node at that
// moment is released, whoever put it there, and a spawned object moved elsewhere belongs to its
// new holder.
TEST_F(SpawnerTest, CleanKeepsAChildMovedAwayButReleasesWhatIsUnderIt) {
    AddManager();
    GameObject* node = scene.CreateObject("Node", world);
    auto* spawner = node->AddComponent<PrefabSpawner>("Fx");
    GameObject* spawned = spawner->instance->gameObject();
    spawned->transform()->SetParent(world);  // taken by a caller
    GameObject* dropped = PoolsManager::InstantiatePrefab("Fx", node->transform(), {}, {}, true);  // put here

    spawner->Clean();
    EXPECT_TRUE(spawned->GetComponent<PooledObject>()->Used());
    EXPECT_EQ(spawned->transform()->parent(), world);
    EXPECT_FALSE(dropped->GetComponent<PooledObject>()->Used());
    EXPECT_EQ(node->transform()->childCount(), 0);
}

// A pooled card must not keep its visual while parked, or that "Fx" would stay unavailable to
// others.
TEST_F(SpawnerTest, SpawnerInsidePooledObjectEmptiesAndRefillsWithIt) {
    PoolsManager* manager = AddManager();
    GameObject* card = PoolsManager::InstantiatePrefab("Card", world, {}, {}, true);
    auto* spawner = card->GetComponentInChildren<PrefabSpawner>();
    ASSERT_TRUE(spawner->instance);
    Pool* fxPool = manager->GetPoolFromPrefab("Fx");
    EXPECT_EQ(fxPool->usedObjets.size(), 1u);

    PoolsManager::ReleaseObject(card);
    EXPECT_TRUE(fxPool->usedObjets.empty()) << "the visual went back with its card";
    EXPECT_FALSE(spawner->instance);

    // The result can be ignored because the one parked card is reused, so the spawner pointer from
    // before refers to this same card.
    PoolsManager::InstantiatePrefab("Card", world, {}, {}, true);
    EXPECT_TRUE(spawner->instance);
    EXPECT_EQ(fxPool->usedObjets.size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// Both "Holder" and "Plain" are unpooled here, so refilling is tested with copies that are created
// and destroyed.
TEST_F(SpawnerTest, RecursiveSpawnReachesNestedSpawners) {
    AddManager();
    // Outer spawner with a template that itself holds a spawner.
    scene.templates().Register("Holder", [](Scene& s, Transform* parent) {
        GameObject* root = s.CreateObject("Holder", parent);
        s.CreateObject("Inner", root->transform())->AddComponent<PrefabSpawner>("Plain");
        return root;
    });
    GameObject* node = scene.CreateObject("Node", world);
    auto* outer = node->AddComponent<PrefabSpawner>("Holder");
    auto* inner = outer->instance->GetComponentInChildren<PrefabSpawner>();
    ASSERT_NE(inner, nullptr);
    Ref<Transform> firstPlain = inner->instance;
    ASSERT_TRUE(firstPlain);

    // Moved out before the reference is dropped, so the inner spawner has neither a child nor a
    // remembered instance when the recursion starts.
    inner->instance->transform()->SetParent(world);  // empty the inner spawner
    inner->instance.Reset();
    PrefabSpawner::RecursiveSpawn(node);
    scene.FlushDestroyed();
    // Looked up again through the outer spawner, because respawning may have replaced the holder
    // and with it the inner spawner found earlier.
    auto* innerNow = outer->instance->GetComponentInChildren<PrefabSpawner>();
    ASSERT_NE(innerNow, nullptr);
    EXPECT_TRUE(innerNow->instance) << "the nested spawner was filled again";
}

// ---- DelayedDestroy -----------------------------------------------------------------------------------

TEST_F(PoolingTest, DelayedDestroyRestartsItsCountdownOnEachTake) {
    AddManager();
    scene.templates().Register("Timed", [](Scene& s, Transform* parent) {
        GameObject* root = s.CreateObject("Timed", parent);
        root->AddComponent<PooledObject>();
        root->AddComponent<DelayedDestroy>(0.5f);
        return root;
    });
    GameObject* go = PoolsManager::InstantiatePrefab("Timed", world, {}, {}, true);
    auto* pooled = go->GetComponent<PooledObject>();
    int frames = 0;
    // The limit of 1000 turns a countdown that never ends into a failed check instead of a hang.
    while (pooled->Used() && frames < 1000) {
        scene.Tick(kFrame);
        ++frames;
    }
    EXPECT_EQ(frames, 30);  // 30 frames of 1/60 s reach 0.5 s

    scene.Tick(kFrame);
    EXPECT_EQ(PoolsManager::InstantiatePrefab("Timed", world, {}, {}, true), go);
    // Exact comparison is fine: the value is set afresh on the take, not reached by adding up
    // frames.
    EXPECT_EQ(go->GetComponent<DelayedDestroy>()->Remaining(), 0.5f);
    frames = 0;
    while (pooled->Used() && frames < 1000) {
        scene.Tick(kFrame);
        ++frames;
    }
    EXPECT_EQ(frames, 30);
}

// No manager and no PooledObject here, so the end of the delay really destroys the object.
TEST_F(PoolingTest, DelayedDestroyOnRealTimeIgnoresTheTimeScale) {
    GameObject* go = scene.CreateObject("Popup", world);
    go->AddComponent<DelayedDestroy>(0.25f, true);
    Ref<GameObject> ref(go);
    Time::SetTimeScale(0.0f);
    // 0.25 s is 15 steps, and one more is allowed for rounding. There is no explicit flush, so the
    // tick itself has to finish the destruction.
    for (int i = 0; i < 16 && ref; ++i) scene.Tick(kFrame);
    EXPECT_FALSE(ref) << "a plain object is destroyed once its real-time delay is over";

    GameObject* scaled = scene.CreateObject("Scaled", world);
    scaled->AddComponent<DelayedDestroy>(0.25f);
    Ref<GameObject> scaledRef(scaled);
    // 60 steps are a full second, four times the delay, so only the stopped game clock can explain
    // the object's survival.
    for (int i = 0; i < 60; ++i) scene.Tick(kFrame);
    EXPECT_TRUE(scaledRef) << "game time stands still at scale 0";
}

// ---- FX -----------------------------------------------------------------------------------------------

class FxTest : public PoolingTest {
protected:
    void SetUp() override {
        PoolingTest::SetUp();
        defaultCont = scene.CreateObject("DefaultCont", world)->transform();
        defaultCont->SetPosition(glm::vec3(0, 10, 0));
        // The factory captures the fixture and reads cameraTrigger and useDefault when it builds a
        // copy. Tests set them before the first play, since a copy already built keeps its values.
        scene.templates().Register("Boom", [this](Scene& s, Transform* parent) {
            GameObject* root = s.CreateObject("Boom", parent);
            root->AddComponent<PooledObject>();
            auto* fx = root->AddComponent<FX>();
            auto* animator = root->AddComponent<Animator>();
            animator->AddParameter("Play", AnimatorParameterType::Trigger);
            fx->animator = animator;
            auto* sparks = s.CreateObject("Sparks", root->transform())->AddComponent<ParticleSystem>(7u);
            // With automatic play off, a system found playing must have been started by the
            // effect.
            sparks->playOnAwake = false;
            fx->particles = sparks;
            auto* smoke = s.CreateObject("Smoke", root->transform())->AddComponent<ParticleSystem>(8u);
            smoke->playOnAwake = false;
            fx->particlesArray.emplace_back(smoke);
            fx->cameraTrigger = cameraTrigger;
            fx->defaultSpawningCont = useDefault ? defaultCont : nullptr;
            // Stands in for a sound: it records where it was asked to play and returns that
            // transform, so the test can check both the call and the reference the effect stores.
            fx->soundFx = [this](Transform* at) -> Component* {
                soundParents.push_back(at);
                return at;
            };
            return root;
        });
    }

    Transform* defaultCont = nullptr;
    // Switches for the factory above, to be set before a "Boom" is built.
    bool useDefault = false;
    std::string cameraTrigger;
    std::vector<Transform*> soundParents;
};

// Covers the case of neither spawner nor parent: the copy becomes a scene root at the origin, and
// animator, particles and sound all start from the one call.
TEST_F(FxTest, PlayWithNothingGivenPlaysAtTheRootOrigin) {
    AddManager();
    FX* fx = FX::TryPlayInstance("Boom");
    ASSERT_NE(fx, nullptr);
    GameObject* copy = fx->gameObject();
    EXPECT_EQ(copy->transform()->parent(), nullptr);
    EXPECT_EQ(copy->transform()->position(), glm::vec3(0.0f));
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->name(), "Boom_0");
    EXPECT_TRUE(fx->animator->GetTrigger("Play"));
    EXPECT_TRUE(fx->particles->IsPlaying());
    EXPECT_TRUE(fx->particlesArray[0]->IsPlaying());
    // Comparing the whole list also proves that the sound was asked for exactly once.
    EXPECT_EQ(soundParents, std::vector<Transform*>{copy->transform()});
    EXPECT_EQ(fx->SfxInstance.Get(), copy->transform());
}

TEST_F(FxTest, PlayAtASpawnerUnderAParent) {
    AddManager();
    Transform* spawner = scene.CreateObject("Contestant", world)->transform();
    spawner->SetPosition(glm::vec3(3, 4, 5));
    spawner->SetRotation(glm::quat(glm::vec3(0.0f, 1.0f, 0.0f)));
    Transform* parent = scene.CreateObject("MatchRoot")->transform();
    // The offset separates world from local placement: to appear at (3, 4, 5) under a parent at
    // (-1, 0, 0), the copy needs the local position (4, 4, 5).
    parent->SetPosition(glm::vec3(-1, 0, 0));

    FX* fx = FX::TryPlayInstance("Boom", spawner, parent);
    ASSERT_NE(fx, nullptr);
    Transform* t = fx->transform();
    EXPECT_EQ(t->parent(), parent);
    const glm::vec3 p = t->position();
    EXPECT_NEAR(p.x, 3.0f, 1e-5f);
    EXPECT_NEAR(p.y, 4.0f, 1e-5f);
    EXPECT_NEAR(p.z, 5.0f, 1e-5f);
    // A quaternion and its negation are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(t->rotation(), spawner->rotation())), 1.0f, 1e-5f);

    // Only a spawner: the copy goes under it.
    FX* under = FX::TryPlayInstance("Boom", spawner);
    EXPECT_EQ(under->transform()->parent(), spawner);

    // A copy plays copies of its own template.
    FX* again = fx->PlayInstance(spawner, parent);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, fx);
    // The object's name carries the pool number, so the template name is what identifies the
    // origin of a copy.
    EXPECT_EQ(again->gameObject()->templateName(), "Boom");
}

TEST_F(FxTest, DefaultSpawningContainerIsUsedWhenNoSpawnerIsGiven) {
    AddManager();
    // Set before playing, so that the copy built by the next call receives the container.
    useDefault = true;
    FX* fx = FX::TryPlayInstance("Boom");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->transform()->parent(), defaultCont);
    EXPECT_EQ(fx->transform()->position(), glm::vec3(0, 10, 0));
}

TEST_F(FxTest, EmptyTemplateNamePlaysNothing) {
    AddManager();
    // Counted after the manager was added, so the comparison covers only what the empty request
    // itself might create.
    const int before = scene.ObjectCount();
    EXPECT_EQ(FX::TryPlayInstance(""), nullptr);
    EXPECT_EQ(scene.ObjectCount(), before);
}

// The effect holds only a trigger name. It reaches the animator through FXCamAnimator on the
// tagged camera, so tag, camera, bridge and declared parameter are all set up first.
TEST_F(FxTest, CameraTriggerReachesTheMainCamera) {
    AddManager();
    GameObject* camObject = scene.CreateObject("Camera");
    camObject->SetTag(Camera::kMainCameraTag);
    camObject->AddComponent<Camera>();
    auto* camAnimator = camObject->AddComponent<Animator>();
    camAnimator->AddParameter("Shake", AnimatorParameterType::Trigger);
    camObject->AddComponent<FXCamAnimator>(camAnimator);

    cameraTrigger = "Shake";
    FX::TryPlayInstance("Boom");
    EXPECT_TRUE(camAnimator->GetTrigger("Shake"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// Under reduced motion an effect neither shakes the camera nor flashes: its camera trigger is not fired and
// its flash blobs stay off, while its sparks still play.
TEST_F(FxTest, ReducedMotionSparesTheCameraAndTheFlash) {
    // The process id keeps test processes running at the same time from sharing a preferences
    // folder.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("gr-fx-motion-" + std::to_string(static_cast<long>(::getpid())));
    // The path has to change before the reload, so that preferences come from this folder and not
    // from the one in use before.
    PersistentFolder::SetPath(dir.string());
    Preferences::Reload();
    AddManager();
    GameObject* camObject = scene.CreateObject("Camera");
    camObject->SetTag(Camera::kMainCameraTag);
    camObject->AddComponent<Camera>();
    auto* camAnimator = camObject->AddComponent<Animator>();
    camAnimator->AddParameter("Shake", AnimatorParameterType::Trigger);
    camObject->AddComponent<FXCamAnimator>(camAnimator);
    cameraTrigger = "Shake";
    scene.templates().Register("Flashy", [](Scene& s, Transform* parent) {
        GameObject* root = s.CreateObject("Flashy", parent);
        root->AddComponent<PooledObject>();
        auto* fx = root->AddComponent<FX>();
        auto* sparks = s.CreateObject("Sparks", root->transform())->AddComponent<ParticleSystem>(7u);
        sparks->playOnAwake = false;
        fx->particles = sparks;
        auto* flash = s.CreateObject("Flash", root->transform())->AddComponent<ParticleSystem>(8u);
        flash->playOnAwake = false;
        // Membership in this list is what makes a system a flash; the sparks are the same kind of
        // component but are left alone by the setting.
        fx->flashParticles.emplace_back(flash);
        fx->cameraTrigger = "Shake";
        return root;
    });

    // The first pass proves that trigger and flash do fire normally, without which their absence
    // in the second would prove nothing. The first copy is still in use by then, so the second
    // pass gets a new one whose flash has not been started.
    for (const bool reduced : {false, true}) {
        Accessibility::SetReduceMotion(reduced);
        // Nothing consumes the trigger here, so without this it would still be set from the first
        // pass.
        camAnimator->ResetTrigger("Shake");
        FX* fx = FX::TryPlayInstance("Flashy");
        ASSERT_NE(fx, nullptr);
        EXPECT_TRUE(fx->particles->IsPlaying()) << reduced;
        EXPECT_EQ(fx->flashParticles[0]->IsPlaying(), !reduced);
        EXPECT_EQ(camAnimator->GetTrigger("Shake"), !reduced);
    }
    // The setting is static and would outlast this test. It is switched back before the path
    // changes, and the folder is removed last, once preferences have been reloaded from elsewhere.
    Accessibility::SetReduceMotion(false);
    PersistentFolder::SetPath("");
    Preferences::Reload();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace gr
