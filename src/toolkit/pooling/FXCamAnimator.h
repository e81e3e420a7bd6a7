#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gr {

class Animator;

// On the main camera: effects shake or punch the camera by firing a trigger on its animator.
class FXCamAnimator : public Component {
public:
    FXCamAnimator() = default;
    explicit FXCamAnimator(Animator* animator) : animator(animator) {}

    Ref<Animator> animator;  // its own object's animator when not set

    void Trigger(std::string_view trigger);
};

}  // namespace gr
