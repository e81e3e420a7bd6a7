#pragma once

// CanvasGroup: fades and switches off input for a whole subtree. What applies to an object is the product
// (alpha) or conjunction (interactable, blocksRaycasts) of the enabled groups on it and its parents, up to
// and including the first group that has ignoreParentGroups.
//   alpha           multiplies the colour alpha of every graphic below
//   interactable    false: buttons, toggles and fields below ignore the pointer (they still block it)
//   blocksRaycasts  false: graphics below are invisible to hit testing; touches go through to what is under

#include "platform/engine/Component.h"

namespace gr {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // What the groups on and above the object make of it.
    static Effect EffectOn(const GameObject* object);
    // Folds the groups on one object into the effect of its parent (used while walking down a tree).
    static Effect Combine(const GameObject& object, const Effect& parentEffect);
};

}  // namespace gr
