#pragma once

// One soldier of a contestant's army, on the root of a soldier marker. While Follow is set it keeps its
// formation slot behind its leader: the slot turns with the leader's heading and its yaw spacing widens
// toward the poles (CompensateLatitude); it eases there with SmoothDamp.
//
// Template: the root carries ArmyCharac and the soldier's GeoTargetMarker; pivot is the transform that a
// tap scales (ScaleUp).

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "actors/battle/CirclePositions.h"
#include "actors/battle/TrianglePositions.h"
#include "core/CoreDef.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace gr {

class Earth;
class GeoTargetMarker;
class Opponent;
class Transform;

class ArmyCharac : public Component {
public:
    static constexpr float kScaleUpFactor = 1.75f;
    static constexpr float kScaleUpDuration = 0.15f;
    static constexpr float kScaleDownDuration = 0.25f;

    Ref<GeoTargetMarker> marker;  // found on the object or below it when left empty
    Ref<Transform> pivot;         // the marker's visual's transform when left empty
    glm::vec3 pivotBaseScale{1.0f};

    CirclePositions circlePositions;
    TrianglePositions trianglePosition;
    TrianglePositions trianglePositionBattle;
    bool useCircle = true;
    std::string deathFx;  // effect template, empty for none

    float smoothMultMax = 0.3f;
    float smoothMultMin = 0.1f;
    float smoothMultIdxMax = 5.0f;

    bool Follow = true;
    glm::vec3 deltaRot{0.0f};  // x pitch, y yaw (degrees)

    Ref<Opponent> leader;
    Ref<Earth> earth;
    int index = 0;
    float smoothMult = 0.3f;
    float smoothVelocity = 0.0f;

    void Setup(Opponent* leader, Earth* earth, const OpponentDef& def, int idx);
    void FolllowFormation();
    void BattleFormation();
    void ComputeSmoothTime(int idx);
    void Die();
    void ScaleUp();

    static glm::vec3 CompensateLatitude(glm::vec3 delta, float rotX);
    // What CompensateLatitude divides the yaw spacing by at latitude rotX.
    static float LatitudeScale(float rotX);
    // Eases rot toward target: the remaining angle follows the critically damped spring toward 0.
    static glm::quat SmoothDamp(glm::quat rot, glm::quat target, float& vel, float time, float dt);

    // One frame of following the formation with frame time dt (nothing unless Follow).
    void FollowStep(float dt);

    void Awake() override;
    void Update() override;

private:
    Routine ScaleUpRoutine();
};

}  // namespace gr
