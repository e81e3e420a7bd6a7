#include "actors/globe/FlagWave.h"

#include <cmath>

#include "platform/engine/Math.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace gr {

void FlagWave::LateUpdate() {
    if (phase < 0.0f) {
        const glm::vec3 at = transform()->position();
        phase = std::fmod(std::abs(at.x * 37.0f + at.y * 91.0f + at.z * 53.0f), 6.2831853f);
    }
    clock += Time::deltaTime();
    const float t = clock * rate + phase;
    // Two swings out of step read as cloth in gusts rather than a metronome.
    const float yaw = amplitude * (0.7f * std::sin(t) + 0.3f * std::sin(2.7f * t + 1.3f));
    transform()->SetLocalRotation(math::Ry(yaw));
}

}  // namespace gr
