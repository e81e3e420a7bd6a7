#pragma once

// CamMoves: the framing moves of the match camera. Each trigger of the rig's animator ("Reset",
// "RoundStart", "Battle", "End", "Shop", "ShowProp") sends the camera, a child of the rig, toward its own
// framing: where it stands in the rig's frame and the point it looks at. Both glide on critically damped
// springs, so a move started in the middle of another bends into it without a jump.
// Visual only: the field of view stays the CamController's.

#include <array>
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace gr {

class Animator;
class Transform;

struct CamFraming {
    std::string_view trigger;
    glm::vec3 position;  // in the rig's frame (the rig sits at the globe's centre, the player in front)
    glm::vec3 lookAt;
};

class CamMoves : public Component {
public:
    // The globe's front is at z = -1: play looks at it a little from below so figures show their faces,
    // the battle a little higher up the globe, where the armies meet, the end and the shop close on the
    // player, the prop reveal from afar.
    static constexpr std::array<CamFraming, 6> kFramings{{
        {"Reset", {0.0f, -0.55f, -2.7f}, {0.0f, 0.05f, -0.6f}},
        {"RoundStart", {0.0f, -0.6f, -2.2f}, {0.0f, 0.1f, -0.9f}},
        {"Battle", {0.0f, -0.6f, -2.35f}, {0.0f, 0.22f, -0.8f}},
        {"End", {0.0f, -0.45f, -1.75f}, {0.0f, 0.05f, -1.0f}},
        {"Shop", {0.0f, -0.3f, -1.65f}, {0.0f, 0.06f, -1.0f}},
        {"ShowProp", {0.0f, -0.2f, -3.5f}, {0.0f, 0.0f, 0.0f}},
    }};

    Ref<Animator> anim;        // its own object's animator when not set
    Ref<Transform> camera;     // the moved child
    float smoothTime = 0.35f;  // seconds, real time: the shop moves the camera with the game paused

    // Starts the move of a trigger; false for a name that has no framing.
    bool MoveTo(std::string_view trigger);
    // Glides one step of dt seconds.
    void Step(float dt);

    const CamFraming* Target() const { return target; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Subscribe();

    const CamFraming* target = nullptr;
    glm::vec3 lookAt{0.0f, 0.0f, -1.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 lookVelocity{0.0f};
    bool lookKnown = false;
    Subscription triggers;
    const Animator* subscribedTo = nullptr;
};

}  // namespace gr
