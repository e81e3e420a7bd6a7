/*
 * Sounds a repeating tone and vibration that tell the player how near the marker is to the target.
 * On each Update, GuidedAngle decides whether there is anything to guide and at what angle;
 * Nearness turns that angle into a 0 to 1 scale, from which both pitch and rhythm follow. Until
 * Setup has supplied a core, GuidedAngle is empty and Update stays silent.
 */
#include "meta/app/GuideMe.h"

#include <algorithm>
#include <cmath>

#include "actors/contestants/Opponent.h"
#include "actors/globe/GeoMath.h"
#include "actors/globe/GeoTargetMarker.h"
#include "match/CoreController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "toolkit/audio/AudioSource.h"
#include "toolkit/audio/VibrationTypes.h"

namespace gr {

namespace {

// a * (b / a)^t: an even ratio per step of t, so that equal steps of nearness sound like equal steps.
float Exponential(float a, float b, float t) {
    // Both ends must be non-zero and of the same sign. Halfway between 0.5 and 2 this gives 1, not
    // 1.25.
    return a * std::pow(b / a, t);
}

}  // namespace

bool GuideMe::Enabled() {
    if (runOverride) return *runOverride;
    return Preferences::GetInt(kPreference, 0) == 1;
}

void GuideMe::SetEnabled(bool on) {
    Preferences::SetInt(kPreference, on ? 1 : 0);
}

float GuideMe::Nearness(float degrees) {
    // Not-a-number (no distance to speak of) is as far as it gets.
    if (!(degrees < kFarDegrees)) return 0.0f;
    // Answering here keeps a zero angle out of the division below.
    if (degrees <= kNearDegrees) return 1.0f;
    // The middle of the scale is the geometric mean of its ends: at about 7.75 degrees nearness is
    // 0.5, pitch 1.0 and the interval about 0.42 s.
    return std::clamp(std::log(kFarDegrees / degrees) / std::log(kFarDegrees / kNearDegrees), 0.0f, 1.0f);
}

float GuideMe::PitchAt(float degrees) {
    return Exponential(kLowPitch, kHighPitch, Nearness(degrees));
}

float GuideMe::IntervalAt(float degrees) {
    return Exponential(kSlowInterval, kFastInterval, Nearness(degrees));
}

void GuideMe::Setup(CoreController* controller, AudioClipPtr clip, std::string group) {
    core = Ref<CoreController>(controller);
    if (!clip) return;
    GameObject* object = gameObject()->scene()->CreateObject("GuideTone", transform());
    auto* source = object->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = std::move(clip);
    source->spatialBlend = 0.0f;
    source->outputAudioMixerGroup = std::move(group);
    source->SetVolume(kVolume);
    tone = Ref<AudioSource>(source);
}

std::optional<float> GuideMe::GuidedAngle() const {
    const CoreController* c = core.Get();
    if (c == nullptr || !c->IsState(c->GS_STARTED) || !Enabled()) return std::nullopt;
    const Opponent* player = c->PlayerOpponent.Get();
    const GeoTargetMarker* target = c->CurrentTarget.Get();
    if (player == nullptr || !player->Alive || player->PositionValidated || !player->marker ||
        target == nullptr)
        return std::nullopt;
    // The distance as a share of the full circumference, turned into degrees: a quarter of the way
    // round is 90.
    return player->marker->DistanceTo(*target) / GeoMath::EarthCirc * 360.0f;
}

void GuideMe::Update() {
    const std::optional<float> degrees = GuidedAngle();
    if (!degrees) {
        // Forgetting the last tone lets the next stretch of guiding start at once instead of
        // waiting out an old interval.
        lastTone = -1.0;
        return;
    }
    const double now = Time::timeAsDouble();
    // The interval is taken at the present angle, so moving closer shortens a wait that is already
    // running.
    if (lastTone >= 0.0 && now - lastTone < static_cast<double>(IntervalAt(*degrees))) return;
    // Counted from now rather than from when the tone was due, so a long frame gives one late tone
    // and no burst to catch up.
    lastTone = now;
    if (AudioSource* source = tone.Get()) {
        source->SetPitch(PitchAt(*degrees));
        source->Play();
    }
    Vibration::Vibrate(VibrationType::SMALL);
}

}  // namespace gr
