/*
 * Init and Update both write through SetCurrentValue, which stores the number and its formatted
 * text together. SetTargetValue shows nothing itself: it records the starting number and time.
 * Update then works out each shown number from those two, so frame rate does not change the pace.
 */
#include "ui/widgets/UIIncrementableCounter.h"

#include <optional>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "toolkit/localization/CompositeFormat.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/localization/LocalizationUtils.h"

namespace gr {

std::string UIIncrementableCounter::Format(std::int64_t value) const {
    if (strFormat.empty()) return std::to_string(value);
    std::string format = strFormat;
    if (localized) {
        const LocalizationManager* l10n = LocalizationManager::Instance();
        format = LocalizationUtils::Localize(l10n ? l10n->CurrentLocale() : nullptr, strFormat);
    }
    if (std::optional<std::string> written = FormatComposite(format, {FormatArg(value)})) return *written;
    // A format that does not take one number is the text's fault: shown as it is, and said once per write.
    Log::Error(this, "Counter format {0} does not take one number", format);
    return format;
}

void UIIncrementableCounter::SetCurrentValue(std::int64_t value) {
    currentValue = value;
    if (TextWrapper* wrapper = text.Get()) wrapper->SetText(Format(value));
}

// Making both values equal also ends a count in progress.
void UIIncrementableCounter::Init(std::int64_t value) {
    SetCurrentValue(value);
    targetValue = value;
}

void UIIncrementableCounter::SetTargetValue(std::int64_t value) {
    // Compared with the target, not the shown number, so repeating a target in mid-count does not
    // restart it.
    if (value == targetValue) return;
    if (Animator* anim = animator.Get(); anim && anim->gameObject()->activeInHierarchy()) {
        const bool rising = value > targetValue;
        // Resets the opposite trigger first, so one still pending from an earlier change does not
        // play as well.
        anim->ResetTrigger(rising ? "Decrement" : "Increment");
        anim->SetTrigger(rising ? "Increment" : "Decrement");
    }
    targetValue = value;
    changeTime = Time::unscaledTimeAsDouble();
    lastTargetChangeTime = static_cast<float>(changeTime);
    // A change in mid-count starts over from the number now shown, so the label does not jump.
    lastTargetChangeValue = currentValue;
}

void UIIncrementableCounter::Update() {
    if (currentValue == targetValue) return;
    const double t = Time::unscaledTimeAsDouble() - changeTime;
    // With incDuration 0 this branch takes every t from the delay on, so the division below never
    // sees zero.
    if (t >= static_cast<double>(delay) + static_cast<double>(incDuration)) {
        SetCurrentValue(targetValue);
    } else if (t >= delay) {
        // From 100 to 200 with delay 0 and incDuration 0.5, t = 0.125 gives f = 0.25 and shows
        // 125.
        const float f = static_cast<float>((t - delay) / incDuration);
        const float from = static_cast<float>(lastTargetChangeValue);
        const float to = static_cast<float>(targetValue);
        SetCurrentValue(static_cast<std::int64_t>(from + (to - from) * f));  // truncated towards zero
    }
}

}  // namespace gr
