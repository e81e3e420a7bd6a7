/*
 * Builds a small but complete match scene for contestant tests. The fixture makes a definition,
 * puts it on the match root, adds the globe and registers two named templates, so that a
 * contestant's setup can create its marker and soldiers by the names in the definition. Both
 * templates go through the same builder, which wires a marker, its visual and its character
 * together by hand. Tests then add contestants with NewOpponent and advance the scene with Frame
 * or Frames.
 */
#pragma once

// Shared by the contestants tests: a match root with its definitions, a globe of radius 1, templates for a
// contestant marker (with its character, radar and catcher) and a soldier, and a vibration recorder.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/contestants/ArmyCharac.h"
#include "actors/contestants/Character.h"
#include "actors/contestants/Opponent.h"
#include "actors/globe/Earth.h"
#include "actors/globe/GeoTargetMarker.h"
#include "actors/pickups/PickupCatcher.h"
#include "actors/pickups/Radar.h"
#include "core/CoreDefProvider.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/Time.h"
#include "toolkit/audio/VibrationTypes.h"

namespace gr::testing {

constexpr float kFrame = 1.0f / 60.0f;

// Receives vibrations for as long as it lives. The destructor clears the installed receiver
// instead of putting back an earlier one, so keep one recorder alive at a time.
class VibrationRecorder : public IVibration {
public:
    VibrationRecorder() { Vibration::Install(this); }
    ~VibrationRecorder() override { Vibration::Install(nullptr); }
    void Vibrate(VibrationType type) override { types.push_back(type); }
    std::vector<VibrationType> types;
};

// BuildMarkerWithCharacter calls this before it adds the Character, so the animator already has
// its parameters when that component joins the same object.
inline void DeclareCharacterParameters(Animator& animator) {
    animator.AddParameter("Speed", AnimatorParameterType::Float);
    animator.AddParameter("SpeedRatio", AnimatorParameterType::Float);
    animator.AddParameter("Validated", AnimatorParameterType::Bool);
    animator.AddParameter("Win", AnimatorParameterType::Trigger);
    animator.AddParameter("Eject", AnimatorParameterType::Trigger);
    animator.AddParameter("IsAttacking", AnimatorParameterType::Bool);
}

// A marker at the globe's centre; its visual sits on the surface (radius 1) and carries the character.
inline GeoTargetMarker* BuildMarkerWithCharacter(Scene& scene, Transform* parent, const std::string& name) {
    GameObject* root = scene.CreateObject(name, parent);
    auto* marker = root->AddComponent<GeoTargetMarker>();
    GameObject* visual = scene.CreateObject("Visual", root->transform());
    // The marker root stays at the centre, so turning it swings this child over the surface at a
    // constant distance of 1.
    visual->transform()->SetLocalPosition({0.0f, 0.0f, -1.0f});
    marker->visual = visual;
    GameObject* figure = scene.CreateObject("Character", visual->transform());
    figure->AddComponent<SphereCollider>(0.05f, true);
    DeclareCharacterParameters(*figure->AddComponent<Animator>());
    auto* character = figure->AddComponent<Character>();
    auto* body = figure->AddComponent<SkinnedMeshRenderer>();
    body->mesh = "TemplateBody";
    character->skinnedMeshRenderer = body;
    // Each marker gets a material of its own, so a change to one character's reference does not
    // reach another's.
    auto reference = std::make_shared<Material>();
    reference->name = "Body";
    character->referenceMaterial = reference;
    GameObject* hat = scene.CreateObject("Hat", figure->transform());
    character->renderers.emplace_back(hat->AddComponent<MeshRenderer>());
    character->pickupCatcher = figure->AddComponent<PickupCatcher>();
    GameObject* radarObject = scene.CreateObject("Radar", figure->transform());
    auto* radar = radarObject->AddComponent<Radar>();
    radar->visual = scene.CreateObject("RadarVisual", radarObject->transform());
    character->radar = radar;
    character->youArrow = scene.CreateObject("YouArrow", figure->transform());
    marker->character = character;
    return marker;
}

class ContestantsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixed seed is set again before each test, so draws from the shared generator do not
        // depend on which tests ran earlier.
        Random::SeedShared(11);
        def = std::make_shared<CoreDef>();
        def->opponents.resize(2);
        def->player.playerOpponent.opponentGeoTarget = "TestMarker";
        def->player.playerOpponent.armyCharacPrefab = "TestSoldier";
        def->player.playerOpponent.color = {1.0f, 0.0f, 0.0f, 1.0f};
        def->player.playerOpponent.mesh = "PlayerMesh";
        def->player.playerOpponent.followerMesh = "SoldierMesh";
        GameObject* rootObject = scene.CreateObject("Match");
        // The provider sits on the object that parents the globe and the contestants, and holds
        // the definition the fixture keeps in `def`.
        rootObject->AddComponent<CoreDefProvider>()->coreDef = def;
        root = rootObject->transform();
        earth = scene.CreateObject("Earth", root)->AddComponent<Earth>();
        // The registered names must equal opponentGeoTarget and armyCharacPrefab above. The
        // lambdas capture nothing and build in the scene they are handed.
        scene.templates().Register("TestMarker", [](Scene& s, Transform* parent) {
            return BuildMarkerWithCharacter(s, parent, "TestMarker")->gameObject();
        });
        scene.templates().Register("TestSoldier", [](Scene& s, Transform* parent) {
            GeoTargetMarker* marker = BuildMarkerWithCharacter(s, parent, "TestSoldier");
            // A soldier is the same marker hierarchy with an ArmyCharac on its root, linked back
            // to the marker.
            auto* soldier = marker->gameObject()->AddComponent<ArmyCharac>();
            soldier->marker = marker;
            return marker->gameObject();
        });
    }

    // A contestant on a new object "Ai_<name>" under the match root, set up on the globe.
    Opponent* NewOpponent(const std::string& name, bool isPlayer = false) {
        auto* op = scene.CreateObject("Ai_" + name, root)->AddComponent<Opponent>();
        op->Name = name;
        op->IsPlayer = isPlayer;
        // Name and IsPlayer are set before Setup so that they are in place while it runs. Rivals
        // use the player's definition too, so they share its colour and meshes.
        op->Setup(def->player.playerOpponent, earth);
        return op;
    }

    void Frame(float dt = kFrame) { scene.Tick(dt); }
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) scene.Tick(dt);
    }

    // The scene owns the objects that `root` and `earth` point to; the raw pointers are valid only
    // while it lives.
    Scene scene;
    std::shared_ptr<CoreDef> def;
    Transform* root = nullptr;
    Earth* earth = nullptr;
};

}  // namespace gr::testing
