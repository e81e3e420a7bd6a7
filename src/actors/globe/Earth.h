#pragma once

// The globe of a match: a sphere turning about its centre, under the player's floating marker.
//
// Its orientation, unless it follows a marker or is turned freely, is G = Rx(xRotation) * Ry(yRotation)
// (yaw applied first); CoreDef.lockY drops the pitch, CoreDef.lockX the yaw. With xRotation = -lat and
// yRotation = lon the spot (lat, lon) faces the viewer.
//
// It is the match's touch listener (IInputsListener): the input router sends joystick moves, and the globe
// turns while PlayerCanRotate. Idle auto-rotation runs only while AutoRotate and no finger is down; the
// following (LateUpdate) brings a marker to face the viewer. Auto-rotation draws come from the engine's
// shared random source.

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/CoreBehaviour.h"
#include "platform/engine/Ref.h"
#include "toolkit/fsm/IInputsListener.h"

namespace gr {

class GeoTargetMarker;
class PlanetProp;
class Transform;

class Earth : public CoreBehaviour, public IInputsListener {
public:
    Ref<Transform> propsCont;
    float rotationSpeed = 10.0f;   // auto-rotation only, degrees per second
    float autoRotateMaxX = 30.0f;  // largest pitch swing of the auto-rotation, degrees

    bool playerControlling = false;
    float autoRotateYDir = 1.0f;
    float autoRotateXDir = 1.0f;
    float nextAutoMaxX = 45.0f;
    float xRotation = 0.0f;
    float yRotation = 0.0f;
    glm::quat savedRot{1.0f, 0.0f, 0.0f, 0.0f};
    float savedXRot = 0.0f;
    float savedYRot = 0.0f;
    Ref<GeoTargetMarker> following;

    bool PlayerCanRotate() const { return playerCanRotate; }
    void SetPlayerCanRotate(bool value) { playerCanRotate = value; }
    bool AutoRotate() const { return autoRotate; }
    void SetAutoRotate(bool value) { autoRotate = value; }
    // Every PlanetProp under the globe, inactive ones included, gathered once (at Start or first ask).
    const std::vector<Ref<PlanetProp>>& AllProps();

    // xRotation = -pos.x, yRotation = pos.y, orientation Rx(-pos.x) * Ry(pos.y) whatever the locks.
    void RotateToPos(glm::vec2 pos);
    void SaveRotation();
    void LoadRotation();
    void Follow(GeoTargetMarker* marker);
    void StopFollow();

    void InputDown() override;
    void InputMove(glm::vec3 moveDir, float ratio) override;
    void InputUp() override;
    void InputCancel() override;

    // Orientation from xRotation / yRotation with the locks of CoreDef.
    void ApplyRotation();
    // The globe orientation of a pitch/yaw pair under the given locks.
    static glm::quat GlobeRotation(float xRotation, float yRotation, bool lockX, bool lockY);
    // uniform(15, autoRotateMaxX) * autoRotateXDir, shared random source.
    float NextAutoRotateMaxX();
    // +1 when a uniform draw in 0..1 is below 0.5, else -1; shared random source.
    static float NextAutoRotateYDir();

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void GatherProps();

    bool playerCanRotate = false;
    bool autoRotate = false;
    bool propsGathered = false;
    std::vector<Ref<PlanetProp>> allProps;
};

}  // namespace gr
