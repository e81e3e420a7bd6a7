/*
 * Checks the order in which a scene calls its components, from Awake to OnDestroy, and what
 * happens when objects are added, switched off, moved or destroyed along the way. Probes write
 * "label:Callback" entries into a shared journal and count their updates; a test drives the scene
 * with Tick and compares the journal piece by piece. Destroy waits for the end of the frame or
 * FlushDestroyed, while DestroyImmediate acts at once, even inside a callback. The last tests
 * cover the current scene and the static clock without the fixture.
 */
#include <gtest/gtest.h>

#include "EngineTestKit.h"
#include "platform/engine/Log.h"

namespace gr {
namespace {

using testing::Journal;
using testing::kFrame;
using testing::Probe;

class Lifecycle : public ::testing::Test {
protected:
    Journal journal;  // before the scene: its teardown still writes here
    Scene scene;

    Probe* AddProbe(GameObject* go, const std::string& label) {
        return go->AddComponent<Probe>(journal, label);
    }
    // Swapping hands over the entries and leaves the journal empty, so each comparison sees only
    // what happened since the previous Take.
    Journal Take() {
        Journal out;
        out.swap(journal);
        return out;
    }
};

TEST_F(Lifecycle, AwakeAndOnEnableAtAddStartBeforeFirstUpdateOnce) {
    GameObject* go = scene.CreateObject("A");
    Probe* p = AddProbe(go, "p");
    // Update and LateUpdate enter the journal only when this is set; the other tests read the
    // counters instead.
    p->logUpdates = true;
    EXPECT_EQ(Take(), (Journal{"p:Awake", "p:OnEnable"}));
    scene.Tick(kFrame);
    EXPECT_EQ(Take(), (Journal{"p:Start", "p:Update", "p:LateUpdate"}));
    scene.Tick(kFrame);
    EXPECT_EQ(Take(), (Journal{"p:Update", "p:LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectWakesOnActivationAndToggles) {
    GameObject* parent = scene.CreateObject("Parent");
    GameObject* child = scene.CreateObject("Child", parent->transform());
    // The parent is switched off before the probe is added, so the probe's Awake has to wait for
    // the activation.
    parent->SetActive(false);
    Probe* p = AddProbe(child, "c");
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    scene.Tick(kFrame);
    EXPECT_EQ(p->updates, 0);
    EXPECT_TRUE(Take().empty());

    parent->SetActive(true);
    // Awake and OnEnable run inside SetActive, before it returns. Start is left to the next Tick.
    EXPECT_EQ(Take(), (Journal{"c:Awake", "c:OnEnable"}));
    scene.Tick(kFrame);
    EXPECT_EQ(Take(), (Journal{"c:Start"}));
    EXPECT_EQ(p->updates, 1);

    parent->SetActive(false);
    parent->SetActive(true);
    // Waking happens once: later toggles give only OnDisable and OnEnable.
    EXPECT_EQ(Take(), (Journal{"c:OnDisable", "c:OnEnable"}));
    // An inactive child stays asleep when its parent comes back.
    child->SetActive(false);
    parent->SetActive(false);
    parent->SetActive(true);
    // The one entry comes from switching off the child itself. Toggling the parent afterwards
    // changes nothing for it, since its own flag is still off.
    EXPECT_EQ(Take(), (Journal{"c:OnDisable"}));
}

TEST_F(Lifecycle, DisabledComponentIsAwakeButNotEnabledNorUpdated) {
    GameObject* go = scene.CreateObject("A");
    go->SetActive(false);
    Probe* p = AddProbe(go, "p");
    // Disabled while the object is still inactive, so the component has not been awake yet when
    // its flag changes.
    p->SetEnabled(false);
    go->SetActive(true);
    // Awake depends on the object being active, not on the component being enabled. OnEnable and
    // Start wait for the component's own flag.
    EXPECT_EQ(Take(), (Journal{"p:Awake"}));
    scene.Tick(kFrame);
    EXPECT_EQ(p->updates, 0);
    EXPECT_FALSE(p->isActiveAndEnabled());
    p->SetEnabled(true);
    scene.Tick(kFrame);
    EXPECT_EQ(Take(), (Journal{"p:OnEnable", "p:Start"}));
    EXPECT_EQ(p->updates, 1);
}

TEST_F(Lifecycle, StartRunsOnceEvenWhenReenabled) {
    Probe* p = AddProbe(scene.CreateObject("A"), "p");
    scene.Tick(kFrame);
    p->SetEnabled(false);
    p->SetEnabled(true);
    scene.Tick(kFrame);
    EXPECT_EQ(Take(), (Journal{"p:Awake", "p:OnEnable", "p:Start", "p:OnDisable", "p:OnEnable"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToEndOfFrameAndEmptiesRefs) {
    GameObject* parent = scene.CreateObject("Parent");
    GameObject* child = scene.CreateObject("Child", parent->transform());
    Probe* pp = AddProbe(parent, "parent");
    Probe* pc = AddProbe(child, "child");
    // References to the child's probe and transform are held as well, to show that destroying the
    // parent empties those of its whole subtree.
    Ref<GameObject> parentRef = parent;
    Ref<Probe> childProbeRef = pc;
    Ref<Transform> childTransformRef = child->transform();
    scene.Tick(kFrame);
    Take();

    int updatesAfterDestroy = -1;
    pp->onUpdate = [&] {
        Object::Destroy(parent);
        EXPECT_TRUE(parentRef);  // still there for the rest of the frame
        EXPECT_TRUE(parent->IsDestroyPending());
    };
    pc->onUpdate = [&] { updatesAfterDestroy = pc->updates; };
    scene.Tick(kFrame);
    // One update in the first Tick and one in this one. The count is raised before onUpdate runs,
    // so the callback already sees 2.
    EXPECT_EQ(updatesAfterDestroy, 2);  // the child still updated in the frame of the call
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childProbeRef);
    EXPECT_FALSE(childTransformRef);
    EXPECT_EQ(childProbeRef.Get(), nullptr);
    EXPECT_EQ(scene.ObjectCount(), 0);
    EXPECT_TRUE(scene.Roots().empty());
    // The whole subtree is disabled before any part of it gets OnDestroy, and in both rounds the
    // parent comes before the child.
    EXPECT_EQ(Take(),
              (Journal{"parent:OnDisable", "child:OnDisable", "parent:OnDestroy", "child:OnDestroy"}));
}

TEST_F(Lifecycle, DestroyOutsideTickWaitsForFlushAndDestroyingTwiceIsHarmless) {
    GameObject* go = scene.CreateObject("A");
    AddProbe(go, "p");
    Ref<GameObject> ref = go;
    Object::Destroy(go);
    Object::Destroy(go);
    EXPECT_TRUE(ref);
    scene.FlushDestroyed();
    EXPECT_FALSE(ref);
    // A single OnDisable and OnDestroy: the second Destroy call queued no second teardown.
    EXPECT_EQ(Take(), (Journal{"p:Awake", "p:OnEnable", "p:OnDisable", "p:OnDestroy"}));
}

TEST_F(Lifecycle, DestroyImmediateOfAComponentLeavesTheObject) {
    GameObject* go = scene.CreateObject("A");
    Probe* a = AddProbe(go, "a");
    Probe* b = AddProbe(go, "b");
    Ref<Probe> refA = a;
    Object::DestroyImmediate(a);
    EXPECT_FALSE(refA);
    EXPECT_EQ(go->GetComponent<Probe>(), b);
    EXPECT_EQ(go->ComponentCount(), 2u);  // Transform + b
    scene.Tick(kFrame);
    EXPECT_EQ(b->updates, 1);
    Take();

    LogCapture capture;
    Object::Destroy(go->transform());
    scene.Tick(kFrame);
    // A transform cannot be destroyed on its own: the request is logged as an error and the object
    // keeps it.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_NE(go->transform(), nullptr);
}

TEST_F(Lifecycle, OnDestroyOnlyForAwokenComponents) {
    GameObject* go = scene.CreateObject("A");
    go->SetActive(false);
    AddProbe(go, "sleeping");
    Object::DestroyImmediate(go);
    // A component that was never awake leaves without a callback, neither OnDisable nor OnDestroy.
    EXPECT_TRUE(Take().empty());
}

TEST_F(Lifecycle, ObjectsAndComponentsAddedDuringUpdateWaitForTheNextPass) {
    GameObject* a = scene.CreateObject("A");
    Probe* p = AddProbe(a, "p");
    scene.Tick(kFrame);
    Probe* added = nullptr;
    Probe* addedOnNew = nullptr;
    p->onUpdate = [&] {
        p->onUpdate = nullptr;
        // Enough additions to force the scene's lists to grow while they are walked.
        for (int i = 0; i < 100; ++i) AddProbe(scene.CreateObject("Extra"), "extra");
        added = AddProbe(a, "added");
        addedOnNew = AddProbe(scene.CreateObject("New"), "new");
    };
    scene.Tick(kFrame);
    EXPECT_EQ(added->updates, 0);
    // The newcomers also miss the LateUpdate of the frame in which they were added.
    EXPECT_EQ(added->lateUpdates, 0);
    EXPECT_EQ(addedOnNew->updates, 0);
    scene.Tick(kFrame);
    EXPECT_EQ(added->updates, 1);
    EXPECT_EQ(addedOnNew->updates, 1);
    // One update for each of the three Ticks, so the growing lists made the scene neither skip nor
    // repeat the probe.
    EXPECT_EQ(p->updates, 3);
}

TEST_F(Lifecycle, DestroyImmediateDuringUpdateSkipsTheVictim) {
    Probe* killer = AddProbe(scene.CreateObject("Killer"), "killer");
    GameObject* victimObject = scene.CreateObject("Victim");
    Probe* victim = AddProbe(victimObject, "victim");
    scene.Tick(kFrame);
    // The killer was created first and so updates first: the victim is gone before its own turn in
    // the same pass.
    killer->onUpdate = [&] {
        killer->onUpdate = nullptr;
        Object::DestroyImmediate(victimObject);
    };
    Ref<Probe> victimRef = victim;
    scene.Tick(kFrame);
    EXPECT_FALSE(victimRef);
    EXPECT_EQ(killer->updates, 2);
}

TEST_F(Lifecycle, ReparentingUnderInactiveParentDisables) {
    GameObject* hidden = scene.CreateObject("Hidden");
    hidden->SetActive(false);
    GameObject* go = scene.CreateObject("A");
    AddProbe(go, "p");
    go->transform()->SetParent(hidden->transform());
    EXPECT_FALSE(go->activeInHierarchy());
    go->transform()->SetParent(nullptr);
    EXPECT_TRUE(go->activeInHierarchy());
    // SetParent works out the activity anew at once: moving under the hidden parent disables the
    // probe and moving back to the root enables it, with no Tick in between.
    EXPECT_EQ(Take(), (Journal{"p:Awake", "p:OnEnable", "p:OnDisable", "p:OnEnable"}));
}

TEST_F(Lifecycle, LookupsFollowHierarchyAndActivity) {
    GameObject* root = scene.CreateObject("Root");
    GameObject* a = scene.CreateObject("A", root->transform());
    GameObject* a1 = scene.CreateObject("A1", a->transform());
    GameObject* b = scene.CreateObject("B", root->transform());
    Probe* pa1 = AddProbe(a1, "a1");
    Probe* pb = AddProbe(b, "b");
    // The root's probe is added last and still found first, because lookups go by the hierarchy
    // and not by the order of adding.
    Probe* pRoot = AddProbe(root, "root");

    EXPECT_EQ(root->GetComponentInChildren<Probe>(), pRoot);  // itself first
    EXPECT_EQ(a->GetComponentInChildren<Probe>(), pa1);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(), (std::vector<Probe*>{pRoot, pa1, pb}));  // depth first
    EXPECT_EQ(a1->GetComponentInParent<Probe>(), pa1);
    EXPECT_EQ(a->GetComponentInParent<Probe>(), pRoot);
    EXPECT_EQ(pa1->GetComponentInParent<Transform>(), a1->transform());

    // Switching off A makes A1 inactive too, although A1's own flag is untouched. The lookups
    // below skip both unless the optional argument asks for inactive ones.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(), (std::vector<Probe*>{pRoot, pb}));
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(true), (std::vector<Probe*>{pRoot, pa1, pb}));
    EXPECT_EQ(a->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(a->GetComponentInChildren<Probe>(true), pa1);
    EXPECT_EQ(a1->GetComponentInParent<Probe>(), pRoot);  // inactive a1 and A are passed over
    EXPECT_EQ(a1->GetComponentInParent<Probe>(true), pa1);

    EXPECT_EQ(scene.FindObject("A1"), nullptr);
    EXPECT_EQ(scene.FindObject("A1", true), a1);
    EXPECT_EQ(scene.FindObject("B"), b);
    EXPECT_EQ(scene.FindObject("Nope"), nullptr);
}

TEST_F(Lifecycle, InstanceIdsAreUniqueAndRefsCompareByTarget) {
    GameObject* a = scene.CreateObject("A");
    GameObject* b = scene.CreateObject("B");
    EXPECT_NE(a->GetInstanceID(), b->GetInstanceID());
    EXPECT_NE(a->GetInstanceID(), a->transform()->GetInstanceID());
    EXPECT_GT(a->GetInstanceID(), 0);
    Ref<GameObject> ra = a;
    Ref<GameObject> ra2 = a;
    // A reference to a derived type converts to one of its base and still compares equal, as both
    // have the same target.
    Ref<Object> asObject = ra;
    EXPECT_TRUE(ra == ra2);
    EXPECT_TRUE(ra == a);
    EXPECT_FALSE(ra == b);
    EXPECT_TRUE(asObject == ra);
    Object::DestroyImmediate(a);
    EXPECT_TRUE(ra == nullptr);
    // A reference whose target was destroyed equals null and a reference that never had one.
    EXPECT_TRUE(ra == Ref<GameObject>());
}

TEST_F(Lifecycle, SceneTeardownDestroysEverything) {
    // Declared outside the block so that it is still alive when the scene's destructor runs the
    // last callbacks.
    Journal local;
    {
        Scene own;
        GameObject* go = own.CreateObject("A");
        go->AddComponent<Probe>(local, "p");
        own.CreateObject("Child", go->transform())->AddComponent<Probe>(local, "c");
    }
    // Teardown follows the same pattern as Destroy: all objects are disabled first, then
    // destroyed, parent before child.
    EXPECT_EQ(local, (Journal{"p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable", "p:OnDisable", "c:OnDisable",
                              "p:OnDestroy", "c:OnDestroy"}));
}

TEST_F(Lifecycle, FixedStepsFollowGameTime) {
    Probe* p = AddProbe(scene.CreateObject("A"), "p");
    for (int i = 0; i < 60; ++i) scene.Tick(kFrame);
    // Sixty frames make one second of game time, which holds 50 steps of 0.02.
    EXPECT_EQ(p->fixedUpdates, 50);
    EXPECT_EQ(scene.fixedStepCount(), 50);
    EXPECT_EQ(Time::frameCount(), 60);
    EXPECT_NEAR(Time::time(), 1.0f, 1e-5f);

    Time::SetTimeScale(0.5f);
    for (int i = 0; i < 60; ++i) scene.Tick(kFrame);
    // At half speed the same sixty frames give half a second of game time, thus 25 more steps,
    // while unscaled time gains a full second.
    EXPECT_EQ(p->fixedUpdates, 75);
    EXPECT_NEAR(Time::time(), 1.5f, 1e-5f);
    EXPECT_NEAR(Time::unscaledTime(), 2.0f, 1e-5f);

    Time::SetTimeScale(0.0f);
    // With a scale of 0 a whole second passes without a fixed step; only the unscaled values move.
    scene.Tick(1.0f);
    EXPECT_EQ(p->fixedUpdates, 75);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f);

    Time::SetTimeScale(1.0f);
    scene.Tick(0.1f);  // one long frame: five steps at once
    EXPECT_EQ(p->fixedUpdates, 80);
}

TEST_F(Lifecycle, DeltaTimeInsideFixedUpdateIsTheFixedStep) {
    Probe* p = AddProbe(scene.CreateObject("A"), "p");
    float seen = 0.0f;
    p->onFixedUpdate = [&] { seen = Time::deltaTime(); };
    scene.Tick(0.05f);
    // Inside FixedUpdate deltaTime gives the step of 0.02; after the Tick it shows the frame's
    // 0.05 again.
    EXPECT_FLOAT_EQ(seen, 0.02f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
}

// Code that destroys its own object in a callback may finish the callback: the memory outlives the call.
class SelfDestroyer : public Component {
public:
    // The flag picks the callback that destroys the object: true for Awake, false for Update.
    explicit SelfDestroyer(bool inAwake) : inAwake(inAwake) {}
    void Awake() override {
        if (!inAwake) return;
        Object::DestroyImmediate(gameObject());
        touched = 1;  // after the object is gone (ASan checks this)
    }
    void Update() override {
        Object::DestroyImmediate(gameObject());
        touched = 2;
        name();
    }
    bool inAwake;
    int touched = 0;
};

TEST_F(Lifecycle, DestroyImmediateOfItselfInsideACallbackIsSafe) {
    GameObject* a = scene.CreateObject("A");
    // AddComponent runs Awake before it returns, so callers must expect null when the component
    // removed itself there.
    EXPECT_EQ(a->AddComponent<SelfDestroyer>(true), nullptr);  // did not survive its Awake
    EXPECT_EQ(scene.ObjectCount(), 0);

    GameObject* b = scene.CreateObject("B");
    Ref<SelfDestroyer> rb = b->AddComponent<SelfDestroyer>(false);
    AddProbe(b, "b");
    scene.Tick(kFrame);
    EXPECT_FALSE(rb);
    EXPECT_EQ(scene.ObjectCount(), 0);
    // b's probe never updated: its object was gone before its turn.
    EXPECT_EQ(Take(), (Journal{"b:Awake", "b:OnEnable", "b:Start", "b:OnDisable", "b:OnDestroy"}));
}

TEST_F(Lifecycle, ComponentDestroyedBeforeItsStartNeverStarts) {
    GameObject* go = scene.CreateObject("A");
    Probe* first = AddProbe(go, "first");
    Probe* second = AddProbe(go, "second");
    first->onUpdate = [] {};
    Object::DestroyImmediate(second);
    scene.Tick(kFrame);
    // The second probe was awake and enabled, so it gets OnDisable and OnDestroy in spite of never
    // having started.
    EXPECT_EQ(Take(), (Journal{"first:Awake", "first:OnEnable", "second:Awake", "second:OnEnable",
                               "second:OnDisable", "second:OnDestroy", "first:Start"}));
}

// Components that have something to do in one pass only: the scene learns to leave them out of the others.
class OnePass : public Component {
public:
    // The base overrides no callback; each derived struct adds exactly one, and Idle has none at
    // all.
    OnePass(Journal& journal, std::string label) : journal(journal), label(std::move(label)) {}
    Journal& journal;
    std::string label;
};
struct FixedOnly : OnePass {
    using OnePass::OnePass;
    void FixedUpdate() override { journal.push_back(label + ":Fixed"); }
};
struct UpdateOnly : OnePass {
    using OnePass::OnePass;
    void Update() override { journal.push_back(label + ":Update"); }
};
struct LateOnly : OnePass {
    using OnePass::OnePass;
    void LateUpdate() override { journal.push_back(label + ":Late"); }
};
struct Idle : Component {};

TEST_F(Lifecycle, EachPassCallsItsComponentsInOrderThroughRemovalsAndToggles) {
    // Ticks as long as one fixed step give exactly one FixedUpdate per frame, which keeps the
    // expected journals the same.
    constexpr float kOneFixedStep = 0.02f;
    std::vector<GameObject*> idle;
    for (int i = 0; i < 3; ++i) {
        idle.push_back(scene.CreateObject("Idle"));
        idle.back()->AddComponent<Idle>();
    }
    UpdateOnly* a = scene.CreateObject("A")->AddComponent<UpdateOnly>(journal, "a");
    scene.CreateObject("B")->AddComponent<LateOnly>(journal, "b");
    for (int i = 0; i < 8; ++i) {
        idle.push_back(scene.CreateObject("Idle"));
        idle.back()->AddComponent<Idle>();
    }
    scene.CreateObject("C")->AddComponent<UpdateOnly>(journal, "c");
    scene.CreateObject("D")->AddComponent<FixedOnly>(journal, "d");
    // The passes run as Fixed, Update, Late, and within a pass the order of creation holds. That
    // is why "b", created before "c" and "d", comes last.
    const Journal everyone{"d:Fixed", "a:Update", "c:Update", "b:Late"};
    // The second frame repeats the check once the scene has had a full frame to find out which
    // passes each component needs.
    for (int frame = 0; frame < 2; ++frame) {
        scene.Tick(kOneFixedStep);
        EXPECT_EQ(Take(), everyone) << "frame " << frame;
    }

    // Most of the list goes (the scene packs it), one is switched off, one more comes.
    for (GameObject* go : idle) Object::DestroyImmediate(go);
    a->SetEnabled(false);
    scene.CreateObject("E")->AddComponent<UpdateOnly>(journal, "e");
    scene.Tick(kOneFixedStep);
    EXPECT_EQ(Take(), (Journal{"d:Fixed", "c:Update", "e:Update", "b:Late"}));
    a->SetEnabled(true);
    scene.Tick(kOneFixedStep);
    // "a" returns to its old place ahead of "c" and "e": switching it off did not cost it its
    // position, and neither did the removal of the eleven idle objects.
    EXPECT_EQ(Take(), (Journal{"d:Fixed", "a:Update", "c:Update", "e:Update", "b:Late"}));
}

// A plain TEST, because the fixture's own scene would already be the current one.
TEST(SceneCurrent, LatestLiveSceneUnlessSet) {
    EXPECT_EQ(Scene::Current(), nullptr);
    {
        Scene a;
        EXPECT_EQ(Scene::Current(), &a);
        {
            Scene b;
            EXPECT_EQ(Scene::Current(), &b);
            // The older scene is chosen while the newer one is alive, and the choice still holds
            // after the newer one is gone.
            Scene::SetCurrent(&a);
        }
        EXPECT_EQ(Scene::Current(), &a);
    }
    EXPECT_EQ(Scene::Current(), nullptr);
}

TEST(TimeClock, AdvanceAndReset) {
    // The clock is static and keeps its values between tests, so it is reset both here and at the
    // end.
    Time::Reset();
    Time::SetTimeScale(2.0f);
    Time::Advance(0.25f);
    Time::Advance(-1.0f);  // counted as a frame of nothing
    // 0.25 at double speed gives 0.5. The negative advance adds no time to either clock but still
    // counts as a frame.
    EXPECT_FLOAT_EQ(Time::time(), 0.5f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.25f);
    EXPECT_EQ(Time::frameCount(), 2);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    // A negative scale is raised to 0, so game time cannot run backwards.
    Time::SetTimeScale(-3.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Time::Reset();
    EXPECT_EQ(Time::time(), 0.0f);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace gr
