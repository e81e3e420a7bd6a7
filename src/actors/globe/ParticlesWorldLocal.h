#pragma once

// A particle trail that stays on the globe: particles are emitted along objToFollow's path in the frame
// of objToReparent's parent (the globe), so they turn with it.
//
// At its first frame the trail object becomes a child of that parent at zero local position, identity
// orientation and unit scale, and its particle system (on the same object) simulates in local space. At
// every fixed step while Playing, objToFollow's position in that frame is emitted once it is farther than
// `delta` from the last emission.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gr {

class ParticleSystem;
class Transform;

class ParticlesWorldLocal : public Component {
public:
    float delta = 0.02f;
    Ref<Transform> objToFollow;
    Ref<Transform> objToReparent;
    Ref<ParticleSystem> particleSystem;
    Ref<Transform> debug;  // optional: mirrors the last particle's pose
    glm::vec3 lastEmitPosition{0.0f};

    bool Playing() const { return playing; }
    void SetPlaying(bool play) { playing = play; }
    void SetColor(glm::vec4 color);
    // Every live particle keeps only 20% of its remaining lifetime.
    void Reset();
    // Emits one particle at a position in the trail's frame, turned to face along the followed object.
    void AddParticle(glm::vec3 localPos);

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    bool playing = true;
};

}  // namespace gr
