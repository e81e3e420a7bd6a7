#include "platform/ui/CanvasGroup.h"

#include <vector>

#include "platform/engine/GameObject.h"

namespace gr {

CanvasGroup::Effect CanvasGroup::Combine(const GameObject& object, const Effect& parentEffect) {
    Effect effect = parentEffect;
    for (Component* c : object.AllComponents()) {
        const auto* group = dynamic_cast<const CanvasGroup*>(c);
        if (!group || !group->enabled()) continue;
        if (group->ignoreParentGroups) effect = Effect{};
        effect.alpha *= group->alpha;
        effect.interactable = effect.interactable && group->interactable;
        effect.blocksRaycasts = effect.blocksRaycasts && group->blocksRaycasts;
    }
    return effect;
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject* object) {
    // Walk up to the first group that ignores its parents, then fold back down.
    std::vector<const GameObject*> chain;
    for (const GameObject* go = object; go; go = go->ParentObject()) {
        chain.push_back(go);
        bool stops = false;
        for (const CanvasGroup* group : go->GetComponents<CanvasGroup>())
            stops = stops || (group->enabled() && group->ignoreParentGroups);
        if (stops) break;
    }
    Effect effect;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) effect = Combine(**it, effect);
    return effect;
}

}  // namespace gr
