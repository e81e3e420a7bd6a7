#pragma once

// Guide me: help for players who see poorly. While it is on and a round waits for the player's guess, a soft
// tone repeats, each with a short vibration; the nearer the marker is to the target, the higher the tone and
// the quicker the rhythm. The switch is a preference ("guideMe", 1 on), off until the player turns it on.
// A match played with it, even for a moment, is an assisted one (the daily statistics keep it apart:
// ChallengeController).
//
//   auto* guide = audioObject->AddComponent<GuideMe>();
//   guide->Setup(core, AudioClips::Load(GuideMe::kClip), "SFX");   // the match, its tone, the mixer group
//   GuideMe::SetEnabled(true);                                       // the settings' switch
//
// Nearness is the log of the marker's angle to the target between kFarDegrees (0) and kNearDegrees (1),
// clamped: every halving of the distance raises the tone by the same step, from a continent away down to a
// region. Pitch and interval are exponential in it, so both change smoothly and always the same way.
// A tone plays when the interval at the present distance has passed since the last one (game time: a
// paused game is silent); the first of a round plays at once. Vibrations are SMALL ones through the game's
// haptics, so the vibration switch and its minimum delay rule them as any other.

#include <optional>
#include <string>

#include "platform/engine/AudioOutput.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gr {

class AudioSource;
class CoreController;

class GuideMe : public Component {
public:
    static constexpr const char* kPreference = "guideMe";
    static constexpr const char* kClip = "guide";

    static constexpr float kFarDegrees = 120.0f;  // about 13 000 km: the far end of the scale
    static constexpr float kNearDegrees = 0.5f;   // about 56 km: as near as the guide tells apart
    static constexpr float kLowPitch = 0.5f;      // two octaves between the far and the near tone
    static constexpr float kHighPitch = 2.0f;
    static constexpr float kSlowInterval = 1.2f;   // seconds between tones, far
    static constexpr float kFastInterval = 0.15f;  // near; above the vibrations' minimum delay
    static constexpr float kVolume = 0.35f;        // under the game's other effects

    // The stored switch, or the run's override (the headless runner's --guide) when one is set.
    static bool Enabled();
    static void SetEnabled(bool on);
    static void SetRunOverride(std::optional<bool> on) { runOverride = on; }

    // 0 at kFarDegrees or farther, 1 at kNearDegrees or nearer, log-linear between.
    static float Nearness(float degrees);
    static float PitchAt(float degrees);
    static float IntervalAt(float degrees);

    // The core must outlive the guide's use of it (a Ref watches it); without a clip only the vibrations
    // play.
    void Setup(CoreController* core, AudioClipPtr clip, std::string group);

    // The angle (degrees) between the player's marker and the round's target while the guide tells it;
    // empty when it is off or the round does not wait for the player.
    std::optional<float> GuidedAngle() const;

    void Update() override;

private:
    static inline std::optional<bool> runOverride;

    Ref<CoreController> core;
    Ref<AudioSource> tone;
    double lastTone = -1.0;  // game time of the last tone; negative: none in this stretch of guiding
};

}  // namespace gr
