/*
 * Keeps no copy of either setting: getters read the preference store on every call. An accepted
 * setter writes the store first and then calls Apply, which reads it back, so that order must
 * stay.
 */
#include "toolkit/util/Accessibility.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Preferences.h"
#include "platform/ui/Text.h"

namespace gr {
namespace {

bool IsTextSize(int percent) {
    return std::find(Accessibility::kTextSizes.begin(), Accessibility::kTextSizes.end(), percent) !=
           Accessibility::kTextSizes.end();
}

}  // namespace

int Accessibility::TextSizePercent() {
    const int stored = Preferences::GetInt(kTextSizePreference, 100);
    // The stored number may be outside the list: 110 reads as 100, though the store keeps 110
    // until a valid size is set.
    return IsTextSize(stored) ? stored : 100;
}

void Accessibility::SetTextSizePercent(int percent) {
    if (!IsTextSize(percent)) {
        Log::Warning("Text size {0} % ignored", percent);
        return;
    }
    Preferences::SetInt(kTextSizePreference, percent);
    Apply();
}

bool Accessibility::ReduceMotion() {
    return Preferences::GetInt(kReduceMotionPreference, 0) == 1;
}

void Accessibility::SetReduceMotion(bool on) {
    Preferences::SetInt(kReduceMotionPreference, on ? 1 : 0);
    Apply();
}

void Accessibility::Apply() {
    // Percent becomes a factor: 125 gives 1.25.
    Text::SetSizeScale(static_cast<float>(TextSizePercent()) / 100.0f);
    ParticleSystem::SetEmissionShare(ReduceMotion() ? kReducedParticleShare : 1.0f);
}

}  // namespace gr
