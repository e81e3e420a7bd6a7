#pragma once

// Sound effects: SFX describes one (a template, or a clip and a mixer group) and Play spawns a sound object
// that destroys itself when its sound ends. SFXInstance also raises the pitch by semitones, or along a
// scale, so that a run of coins climbs.
//
//   SFX coin;  coin.clip = coinClip;  coin.group = "SFX";          // authored, inside another component
//   SFXInstance* s = coin.Play(transform());                         // "SFX_coin" under transform()
//   if (s) s->RisingPitchShiftingScale(SFXInstance::majorScale, coinsSoFar);
//
// Without a template the object gets a 2D audio source (spatial blend 0) that plays on creation and an
// SFXInstance with autoDestroyOnEnd. A description with neither template nor clip plays nothing.

#include <span>
#include <string>

#include "platform/engine/AudioOutput.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gr {

class AudioSource;
class SFXInstance;
class Transform;

struct SFX {
    std::string customPrefab;  // template name of an SFXInstance object; empty: none
    AudioClipPtr clip;
    std::string group;  // mixer group; empty: none

    // nullptr when there is neither a template nor a clip (or the template builds no SFXInstance).
    SFXInstance* Play(Transform* parent) const;
    SFXInstance* Instanciate(Transform* parent) const;
};

class SFXInstance : public Component {
public:
    // Semitone steps.
    static constexpr int majorScale[] = {2, 2, 1, 2, 2, 2, 1};
    static constexpr int majorScaleMirrored[] = {2, 2, 1, 2, 2, 2, 1, -1, -2, -2, -2, -1, -2, -2};
    static constexpr int majorScaleLoop[] = {2, 2, 1, 2, 2, 2, -13};
    static constexpr int test[] = {2, 2, 1, -5, 0, 2, 2, 1, 2, -7};

    static constexpr float kSemiToneRatio = 1.06f;

    bool autoDestroyOnEnd = true;
    Ref<AudioSource> audioSource;

    // pitch = 1.06^n.
    void RisingPitchShiftingSemiTone(int n);
    // n = scale[0] + scale[1] + ... over count steps, wrapping round the scale; then the semitone shift.
    void RisingPitchShiftingScale(std::span<const int> scale, int count);
    static int ScaleSteps(std::span<const int> scale, int count);

    void Awake() override;
    void Update() override;
    void OnDisable() override;
};

}  // namespace gr
