#include "platform/ui/CanvasGroup.h"

#include <vector>

#include "platform/engine/GameObject.h"

namespace gr {

namespace {

// Folds the groups in effect order into the effect of what is above them.
CanvasGroup::Effect Fold(const CanvasGroup* const* groups, size_t count, CanvasGroup::Effect effect) {
    for (size_t i = 0; i < count; ++i) {
        const CanvasGroup* group = groups[i];
        if (group->ignoreParentGroups) effect = CanvasGroup::Effect{};
        effect.alpha *= group->alpha;
        effect.interactable = effect.interactable && group->interactable;
        effect.blocksRaycasts = effect.blocksRaycasts && group->blocksRaycasts;
    }
    return effect;
}

// The enabled groups of one object, in order; `stops` when one of them ignores the groups above. Objects
// rarely carry more than a couple: the rest are looked at in a second walk.
struct ObjectGroups {
    static constexpr size_t kKept = 4;
    const CanvasGroup* kept[kKept] = {};
    size_t count = 0;
    bool more = false;
    bool stops = false;

    explicit ObjectGroups(const GameObject& object) {
        for (size_t i = 0, n = object.ComponentCount(); i < n; ++i) {
            const auto* group = dynamic_cast<const CanvasGroup*>(object.ComponentAt(i));
            if (!group || !group->enabled()) continue;
            stops = stops || group->ignoreParentGroups;
            if (count < kKept)
                kept[count++] = group;
            else
                more = true;
        }
    }
};

}  // namespace

CanvasGroup::Effect CanvasGroup::Combine(const GameObject& object, const Effect& parentEffect) {
    const ObjectGroups groups(object);
    if (groups.more) {
        std::vector<const CanvasGroup*> all;
        for (size_t i = 0, n = object.ComponentCount(); i < n; ++i) {
            const auto* group = dynamic_cast<const CanvasGroup*>(object.ComponentAt(i));
            if (group && group->enabled()) all.push_back(group);
        }
        return Fold(all.data(), all.size(), parentEffect);
    }
    return Fold(groups.kept, groups.count, parentEffect);
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject* object) {
    // Up to the first group that ignores its parents, then folded back down, one object at a time. Asked
    // for every button and graphic every frame: no lists are built on the way.
    if (object == nullptr) return Effect{};
    const ObjectGroups groups(*object);
    const GameObject* parent = object->ParentObject();
    const Effect above = groups.stops || parent == nullptr ? Effect{} : EffectOn(parent);
    if (groups.more) return Combine(*object, above);
    return Fold(groups.kept, groups.count, above);
}

}  // namespace gr
