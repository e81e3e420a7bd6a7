#pragma once

// The radar power-up's display on a character (only the player's is ever shown): distance bars, a pointer
// toward the target, and beeps with vibrations that come faster as the player gets closer.

#include <vector>

#include "core/CoreBehaviour.h"
#include "platform/engine/Ref.h"
#include "toolkit/audio/SFX.h"

namespace gr {

class Animator;
class GameObject;
class GeoTargetMarker;
class Transform;

class Radar : public CoreBehaviour {
public:
    Ref<GeoTargetMarker> marker;
    Ref<GameObject> visual;  // the radar visual, shown while visible
    Ref<Transform> visualPivot;
    Ref<Transform> directionRoot;  // turned toward the target
    Ref<Transform> directionPivot;
    Ref<Animator> animator;             // trigger "Beep"
    std::vector<Ref<GameObject>> bars;  // one per CoreDef().player.barsDists entry
    float lastVibration = 0.0f;         // game time of the last beep
    SFX beepSfx;                        // heard with each beep

    // distance: the player's live distance to the target, km. Hidden: only the visual is hidden.
    void UpdateRadar(bool visible, GeoTargetMarker* target, float distance);

    // The pause between two beeps at this distance, or a negative value when there is none (at
    // vibrationMaxDist or farther).
    static float VibrationInterval(const PlayerDef& def, float distance);
};

}  // namespace gr
