#pragma once

// The figure standing on a marker: walks (its speed is measured in the globe's frame, so turning the globe
// under a floating marker makes it walk), faces where it goes, grows on fire or in the menu, catches
// pickups and knocks rivals away on contact.
//
// Animator parameters: float "Speed", float "SpeedRatio", bool "Validated", trigger "Win",
// trigger "Eject", bool "IsAttacking".
//
// The template puts it on the object that carries the character's SphereCollider: touching another
// character while ejectOther is set calls that character's Eject(this).

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "actors/contestants/PlayerSkinDef.h"
#include "core/CoreBehaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Renderer.h"

namespace gr {

class Animator;
class Earth;
class GameObject;
class GeoTargetMarker;
class ParticlesWorldLocal;
class PickupCatcher;
class Radar;

class Character : public CoreBehaviour {
public:
    // ---- Authored ---------------------------------------------------------------------------------------
    Ref<Animator> animator;  // found on the object or below it when left empty
    float maxSpeedForAnim = 1.0f;
    std::shared_ptr<const Material> referenceMaterial;  // uncoloured; a plain white one when left empty
    std::vector<Ref<Renderer>> renderers;               // coloured for the contestant
    Ref<SkinnedMeshRenderer> skinnedMeshRenderer;       // found on the object or below it when left empty
    Ref<GameObject> youArrow;
    Ref<GameObject> autoValidationCont;
    Ref<PickupCatcher> pickupCatcher;
    Ref<Radar> radar;
    float defaultScale = 1.0f;
    float fireScale = 1.3f;
    float giantScale = 2.0f;
    float scaleSpeed = 2.0f;  // scale units per second
    Ref<ParticlesWorldLocal> fireParticles;

    bool ejectOther = false;
    bool canBeEjected = true;

    // ---- Look -------------------------------------------------------------------------------------------
    // The one material made at Setup in the contestant's colour, shared by every renderer and the body.
    std::shared_ptr<Material> material;
    // Where the auto-validation gauge is heading (the gauge widget eases toward it).
    float autoValidationGaugeTarget = 0.0f;

    // ---- State ------------------------------------------------------------------------------------------
    Ref<GeoTargetMarker> GeoMarker;
    Ref<Earth> earth;
    glm::quat targetRot{1.0f, 0.0f, 0.0f, 0.0f};  // world
    glm::vec3 lastRelativePos{0.0f};              // globe frame
    glm::vec3 lastRelativeDir{0.0f, 1.0f, 0.0f};  // globe frame
    glm::vec3 lastPos{0.0f};                      // globe frame
    float SmoothedSpeed = 0.0f;
    float smoothedSpeedVelocity = 0.0f;
    bool InMenu = false;

    // Raised on the knocked character, with the character that hit it.
    Event<Character*> onEject;

    bool OnFire() const { return onFire; }
    // Also starts or stops fireParticles.
    void SetOnFire(bool value);

    void Setup(GeoTargetMarker* marker, Earth* earth, const OpponentDef& def, bool follower);
    void ResetDir(float angle = 90.0f);
    void ShowArrow();
    // Only the player's character catches pickups: a rival's catcher is switched off and it walks over
    // them. Set for every contestant, since a pooled figure may have been a rival's.
    void SetCatchesPickups(bool catches);
    void HideArrow();
    void SetValidated(bool validated);
    void Win();
    void SetAttacking(bool attacking);
    void UpdateValidationGauge(float ratio);
    void UpdateScale(bool instant);
    void SetSkin(const PlayerSkinDef& skin);
    // Trigger "Eject", raise onEject(hitter), vibrate SMALL (MEDIUM when this character is on fire).
    void Eject(Character* hitter);

    // The outward direction at the character's spot: minus the +Z axis of its parent (world).
    glm::vec3 OutwardDirection() const;
    // Position in the globe's frame (world position without a globe).
    glm::vec3 PositionInGlobeFrame() const;

    // One frame of walking with frame time dt.
    void Step(float dt);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(Collider& other) override;

private:
    void Touch(Collider& other);

    bool onFire = false;
};

}  // namespace gr
