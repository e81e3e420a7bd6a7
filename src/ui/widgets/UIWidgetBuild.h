#pragma once

// Building the animated widgets in code, as the screens make them (next to UIBuild.h's plain pieces).
//
//   auto* coins = uibuild::AddCounter(uibuild::AddText(parent, "Coins", layout, "0"), 0.6f);
//   auto* timer = uibuild::AddGaugeBar(parent, "Timer", layout, Palette::Shade, Palette::Sun);

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include <glm/vec4.hpp>

#include "platform/engine/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/widgets/UIIncrementableCounter.h"
#include "ui/widgets/UIIncrementableGauge.h"

namespace gr::uibuild {

// A counter writing into `label` (through a TextWrapper added to it), counting over `incDuration`.
UIIncrementableCounter* AddCounter(Text* label, float incDuration);
// A bar: a track of `trackColor` and a filled image of `fillColor` over it, driven by the returned gauge.
// Neither catches touches.
UIIncrementableGauge* AddGaugeBar(Transform* parent, const std::string& name, const RectLayout& layout,
                                  glm::vec4 trackColor, glm::vec4 fillColor,
                                  FillMethod method = FillMethod::Horizontal);

// An animator on `go` declaring the parameters, in this order.
Animator* AddAnimator(GameObject* go,
                      std::initializer_list<std::pair<std::string_view, AnimatorParameterType>> parameters);

}  // namespace gr::uibuild
