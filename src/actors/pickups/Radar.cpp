/*
 * Refreshes the radar display on each UpdateRadar call: the beep, the bars, the pointer and the
 * visual. The beep and bar settings come from CoreDef; without one those two are skipped, but the
 * pointer and visual still update. lastVibration carries the beep timing between calls and is left
 * alone while the radar is hidden.
 */
#include "actors/pickups/Radar.h"

#include "actors/globe/GeoTargetMarker.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"
#include "toolkit/audio/VibrationTypes.h"

namespace gr {

float Radar::VibrationInterval(const PlayerDef& def, float distance) {
    // Written as a negated less-than so that a NaN distance also means no beep.
    if (!(distance < def.vibrationMaxDist)) return -1.0f;
    const float span = def.vibrationMaxDist - def.vibrationMinDist;
    // With distances 10 to 110 and delays 0.2 to 1.2, a distance of 60 gives t = 0.5 and a pause
    // of 0.7. Closer than the minimum, t stays 0; a span of zero or less also gives 0, which
    // avoids dividing by zero.
    const float t = span > 0.0f ? math::Clamp01((distance - def.vibrationMinDist) / span) : 0.0f;
    return def.vibrationMinDelay + (def.vibrationMaxDelay - def.vibrationMinDelay) * t;
}

void Radar::UpdateRadar(bool visible, GeoTargetMarker* target, float distance) {
    if (!visible) {
        if (visual) visual->SetActive(false);
        return;
    }
    const gr::CoreDef* def = CoreDef();
    if (def != nullptr) {
        const PlayerDef& player = def->player;
        const float interval = VibrationInterval(player, distance);
        const float now = Time::time();
        if (interval >= 0.0f && now - lastVibration > interval) {
            Vibration::Vibrate(VibrationType::MEDIUM);
            lastVibration = now;
            if (animator) animator->SetTrigger("Beep");
            beepSfx.Play(transform());
        }
        // A bar without a distance (lists of different lengths: an authoring error) stays hidden.
        for (size_t i = 0; i < bars.size(); ++i) {
            if (!bars[i]) continue;
            // Each bar has its own threshold: with 30, 20 and 10, a distance of 15 shows the first
            // two.
            bars[i]->SetActive(i < player.barsDists.size() && distance < player.barsDists[i]);
        }
    }
    if (directionRoot && target != nullptr) {
        directionRoot->SetRotation(
            math::RotateTowards(transform()->rotation(), target->transform()->rotation(), 5.0f));
    }
    if (visual) {
        if (directionPivot && visualPivot) {
            const glm::vec3 along = directionPivot->position() - visualPivot->position();
            visual->transform()->SetRotation(math::LookRotation(along, -transform()->forward()));
        }
        visual->SetActive(true);
    }
}

}  // namespace gr
