/*
 * Checks when sphere colliders report enter and exit, by advancing a scene and comparing what the
 * Probe components wrote. Ball places a collider and a Probe on one object, Step runs the physics,
 * and Contacts_ empties the journal and returns the contact entries. Because reading also clears,
 * each expectation sees only what happened since the previous one. A move or a switch shows up
 * only after the next Step.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineTestKit.h"

namespace gr {
namespace {

using testing::Journal;
using testing::Probe;

class Contacts : public ::testing::Test {
protected:
    Journal journal;  // before the scene: its teardown still writes here
    Scene scene;

    GameObject* Ball(const std::string& name, glm::vec3 position, float radius, bool trigger = false) {
        // The object and its Probe share one name, so "A:CollisionEnter B" reads as receiver
        // first, other collider second.
        GameObject* go = scene.CreateObject(name);
        go->transform()->SetPosition(position);
        go->AddComponent<SphereCollider>(radius, trigger);
        go->AddComponent<Probe>(journal, name);
        return go;
    }
    // One fixed step exactly.
    void Step() { scene.Tick(Time::fixedDeltaTime()); }
    Journal Contacts_() {
        // Lifecycle entries such as "A:Awake" are dropped and cleared along with the rest. The
        // filter searches the whole entry, so an object name containing "Enter" or "Exit" would
        // slip through.
        Journal out;
        for (const auto& e : journal)
            if (e.find("Enter") != std::string::npos || e.find("Exit") != std::string::npos) out.push_back(e);
        journal.clear();
        return out;
    }
};

TEST_F(Contacts, EnterOnceWhileOverlappingExitOnSeparationThenEnterAgain) {
    GameObject* a = Ball("A", {0, 0, 0}, 1.0f);
    // The centres are 1.5 apart and the radii add up to 2, so the spheres overlap.
    Ball("B", {1.5f, 0, 0}, 1.0f);
    Step();
    EXPECT_EQ(Contacts_(), (Journal{"A:CollisionEnter B", "B:CollisionEnter A"}));
    Step();
    Step();
    EXPECT_TRUE(Contacts_().empty());
    // Now 6.5 from B, well beyond the radii's sum of 2.
    a->transform()->SetPosition({-5.0f, 0, 0});
    Step();
    EXPECT_EQ(Contacts_(), (Journal{"A:CollisionExit B", "B:CollisionExit A"}));
    a->transform()->SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(Contacts_(), (Journal{"A:CollisionEnter B", "B:CollisionEnter A"}));
}

TEST_F(Contacts, TriggerOnEitherSideMakesBothTriggerCallbacks) {
    Ball("A", {0, 0, 0}, 1.0f);
    // Only T is a trigger, yet A gets the trigger callback too, and neither side gets a collision
    // one.
    Ball("T", {0, 1.0f, 0}, 0.5f, true);
    Step();
    EXPECT_EQ(Contacts_(), (Journal{"A:TriggerEnter T", "T:TriggerEnter A"}));
}

TEST_F(Contacts, DistanceRadiusCenterAndScaleDecide) {
    struct Case {
        glm::vec3 bPosition;
        float bRadius;
        glm::vec3 bCenter;
        float bScale;
        bool touch;
    };
    const Case cases[] = {
        {{2.0f, 0, 0}, 1.0f, {0, 0, 0}, 1.0f, true},      // exactly touching
        {{2.01f, 0, 0}, 1.0f, {0, 0, 0}, 1.0f, false},    // just apart
        {{0, 0, 3.0f}, 1.0f, {0, 0, -1.5f}, 1.0f, true},  // the centre offset brings it in
        {{3.0f, 0, 0}, 1.0f, {0, 0, 0}, 2.0f, true},      // scale 2 doubles the radius
        {{0, 2.5f, 0}, 1.0f, {0, 0, 0}, 1.0f, false},     // off along y
    };
    for (const auto& c : cases) {
        // Each case has its own journal and scene, so no contact carries over. The journal comes
        // first here too, because the scene's teardown still writes to it.
        Journal j;
        Scene fresh;
        GameObject* a = fresh.CreateObject("A");
        a->AddComponent<SphereCollider>(1.0f);
        a->AddComponent<Probe>(j, "A");
        GameObject* b = fresh.CreateObject("B");
        b->transform()->SetPosition(c.bPosition);
        b->transform()->SetLocalScale(glm::vec3(c.bScale));
        auto* sphere = b->AddComponent<SphereCollider>(c.bRadius);
        // In the third case the offset moves the centre from 3 to 1.5, inside the radii's sum of
        // 2. In the fourth, scale 2 makes the radius 2, and 1 + 2 just reaches the distance of 3.
        sphere->center = c.bCenter;
        fresh.Tick(Time::fixedDeltaTime());
        const bool touched = std::find(j.begin(), j.end(), "A:CollisionEnter B") != j.end();
        EXPECT_EQ(touched, c.touch) << "B at " << c.bPosition.x << "," << c.bPosition.y << ","
                                    << c.bPosition.z;
    }
}

TEST_F(Contacts, InactiveDisabledAndSameObjectCollidersDoNotTouch) {
    GameObject* a = Ball("A", {0, 0, 0}, 1.0f);
    GameObject* b = Ball("B", {0.5f, 0, 0}, 1.0f);
    a->AddComponent<SphereCollider>(2.0f);  // a second collider on A: never touches A's first
    // With B inactive only A's two overlapping spheres remain, so a silent step shows that one
    // object's colliders are not paired.
    b->SetActive(false);
    Step();
    EXPECT_TRUE(Contacts_().empty());

    b->SetActive(true);
    // Only the collider is switched off; the object and its Probe stay active and could still
    // receive calls.
    b->GetComponent<SphereCollider>()->SetEnabled(false);
    Step();
    EXPECT_TRUE(Contacts_().empty());

    b->GetComponent<SphereCollider>()->SetEnabled(true);
    Step();
    // Both of A's colliders touch B: two pairs, two enters each side.
    EXPECT_EQ(Contacts_().size(), 4u);

    // Disabling forgets the pairs without exit calls; enabling again while overlapping enters again.
    b->GetComponent<SphereCollider>()->SetEnabled(false);
    Step();
    EXPECT_TRUE(Contacts_().empty());
    b->GetComponent<SphereCollider>()->SetEnabled(true);
    Step();
    EXPECT_EQ(Contacts_().size(), 4u);
}

TEST_F(Contacts, DisabledReceiverGetsNothingAndCallbacksMayDestroyOrDeactivate) {
    GameObject* a = Ball("A", {0, 0, 0}, 1.0f);
    GameObject* b = Ball("B", {0.5f, 0, 0}, 1.0f);
    GameObject* c = Ball("C", {-0.5f, 0, 0}, 1.0f);
    b->GetComponent<Probe>()->SetEnabled(false);
    // A deactivates C and immediately destroys B from its first contact.
    struct Breaker : Component {
        // Plain pointers to objects the scene holds, cleared after first use.
        GameObject* b;
        GameObject* c;
        Breaker(GameObject* b, GameObject* c) : b(b), c(c) {}
        void OnCollisionEnter(Collider&) override {
            if (c) c->SetActive(false);
            if (b) Object::DestroyImmediate(b);
            // Clearing both makes later calls do nothing, so the destroyed B is never touched
            // again.
            b = c = nullptr;
        }
    };
    a->AddComponent<Breaker>(b, c);
    Step();
    const Journal got = Contacts_();
    // rfind with position 0 matches only at the start, so this rejects entries received by B but
    // allows others that mention it.
    for (const auto& e : got) EXPECT_EQ(e.rfind("B:", 0), std::string::npos) << e;
    // Only A's sphere is left: B was destroyed and C is inactive.
    EXPECT_EQ(scene.ActiveColliderCount(), 1);
    Step();
    EXPECT_TRUE(Contacts_().empty());
}

TEST_F(Contacts, ChildColliderFollowsItsParent) {
    GameObject* parent = scene.CreateObject("Parent");
    GameObject* child = scene.CreateObject("Child", parent->transform());
    child->transform()->SetLocalPosition({0, 0, 2.0f});
    child->AddComponent<SphereCollider>(0.5f);
    child->AddComponent<Probe>(journal, "Child");
    Ball("Target", {10.0f, 0, 0}, 0.5f);
    Step();
    EXPECT_TRUE(Contacts_().empty());
    parent->transform()->SetPosition({10.0f, 0, 0});
    // A quarter turn about x takes the child's offset (0, 0, 2) to (0, -2, 0). That leaves it 2
    // from the target, while the radii add up to 1.
    parent->transform()->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    Step();
    EXPECT_TRUE(Contacts_().empty());  // the child sits 2 away from the target, off to one side
    // glm::quat takes w first, so this is the identity rotation. With the offset cut to 0.5 the
    // child is inside the reach of 1.
    parent->transform()->SetRotation(glm::quat(1, 0, 0, 0));
    child->transform()->SetLocalPosition({0, 0, 0.5f});
    Step();
    EXPECT_EQ(Contacts_(), (Journal{"Child:CollisionEnter Target", "Target:CollisionEnter Child"}));
}

TEST_F(Contacts, ContactsOnlyOnFixedSteps) {
    Ball("A", {0, 0, 0}, 1.0f);
    Ball("B", {1.0f, 0, 0}, 1.0f);
    scene.Tick(0.01f);  // half a step: nothing yet
    EXPECT_TRUE(Contacts_().empty());
    // The two half steps add up to one fixed step, which reports one enter on each side.
    scene.Tick(0.01f);
    EXPECT_EQ(Contacts_().size(), 2u);
}

}  // namespace
}  // namespace gr
