/*
 * Forwards a trigger to an animator, searching its own object when none is set; if none is found,
 * nothing happens.
 */
#include "toolkit/pooling/FXCamAnimator.h"

#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"

namespace gr {

void FXCamAnimator::Trigger(std::string_view trigger) {
    if (!animator) animator = Ref<Animator>(GetComponent<Animator>());
    if (Animator* target = animator.Get()) target->SetTrigger(trigger);
}

}  // namespace gr
