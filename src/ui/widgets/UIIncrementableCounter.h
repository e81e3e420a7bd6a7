#pragma once

// UIIncrementableCounter: a number label that counts to its target. After a target change it waits `delay`,
// then counts linearly over `incDuration`, on unscaled time (it runs during pauses), and lands exactly on
// the target. The animator, when there is one, hears "Increment" or "Decrement".
//
//   auto* coins = go->AddComponent<UIIncrementableCounter>();
//   coins->text = wrapper;  coins->strFormat = "x{0}";     // or localized = true and a key with {0}
//   coins->Init(120);                                     // shown at once
//   coins->SetTargetValue(150);                           // counts up

#include <cstdint>
#include <string>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "toolkit/localization/TextWrapper.h"

namespace gr {

class UIIncrementableCounter : public Component {
public:
    float delay = 0.0f;
    float incDuration = 0.1f;
    Ref<Animator> animator;
    Ref<TextWrapper> text;
    bool localized = false;  // strFormat is a localization key
    std::string strFormat;   // with the placeholder {0}; empty: the plain number
    std::int64_t targetValue = 0;
    std::int64_t currentValue = 0;
    float lastTargetChangeTime = 0.0f;  // unscaled seconds
    std::int64_t lastTargetChangeValue = 0;

    void Init(std::int64_t value);
    void SetTargetValue(std::int64_t value);
    void SetCurrentValue(std::int64_t value);
    // The text the counter writes for a value.
    std::string Format(std::int64_t value) const;

protected:
    void Update() override;

private:
    double changeTime = 0.0;  // lastTargetChangeTime at full precision
};

}  // namespace gr
