#include "platform/ui/Raycast.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace gr {

namespace {

struct Walk {
    glm::vec2 screenPoint;
    Canvas* canvas;
    std::vector<RaycastResult>* hits;
};

// The point and the parent's rect are carried down the tree, so each object costs one local inverse
// transform instead of a walk up to the canvas.
void Collect(GameObject& object, const CanvasGroup::Effect& parentEffect, const glm::vec3& pointInParent,
             const Rect& parentRect, const Walk& walk) {
    if (!object.activeInHierarchy()) return;
    const Transform& t = *object.transform();
    const glm::vec3& scale = t.localScale();
    // Scaled to nothing on an axis: neither it nor anything below has an inside.
    if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f) return;
    const glm::vec3 local = (glm::conjugate(t.localRotation()) * (pointInParent - t.localPosition())) / scale;

    // One pass over the components finds the rect and says whether any group is here (casts are what a
    // hit test spends its time on).
    const std::vector<Component*> components = object.AllComponents();
    const RectTransform* rt = nullptr;
    bool hasGroup = false;
    for (Component* c : components) {
        if (c == &t) continue;
        if (!rt && (rt = dynamic_cast<const RectTransform*>(c))) continue;
        hasGroup = hasGroup || dynamic_cast<const CanvasGroup*>(c);
    }
    const Rect rect = rt ? rt->RectWithin(parentRect) : Rect{};

    const CanvasGroup::Effect effect = hasGroup ? CanvasGroup::Combine(object, parentEffect) : parentEffect;
    if (effect.blocksRaycasts && rect.width > 0.0f && rect.height > 0.0f && rect.Contains(glm::vec2(local))) {
        for (Component* c : components) {
            auto* graphic = c == &t || c == rt ? nullptr : dynamic_cast<Graphic*>(c);
            if (graphic && graphic->isActiveAndEnabled() && graphic->raycastTarget &&
                graphic->HitTest(walk.screenPoint))
                walk.hits->push_back({graphic, &object, walk.canvas});
        }
    }
    // A group that lets rays through may hold a child group that ignores its parents and blocks again.
    for (size_t i = 0, n = object.ChildObjectCount(); i < n; ++i)
        Collect(*object.ChildObject(i), effect, local, rect, walk);
}

}  // namespace

std::vector<RaycastResult> RaycastAll(const Scene& scene, glm::vec2 screenPoint) {
    std::vector<RaycastResult> all;
    std::vector<Canvas*> canvases = Canvas::RootCanvases(&scene);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas& canvas = **it;
        std::vector<RaycastResult> hits;
        GameObject& root = *canvas.gameObject();
        const Transform* parent = root.transform()->parent();
        const glm::vec3 world(screenPoint, 0.0f);
        const glm::vec3 pointInParent = parent ? parent->InverseTransformPoint(world) : world;
        // The groups above the canvas count too.
        const CanvasGroup::Effect above =
            root.ParentObject() ? CanvasGroup::EffectOn(root.ParentObject()) : CanvasGroup::Effect{};
        Collect(root, above, pointInParent, canvas.rectTransform()->parentRect(),
                {screenPoint, &canvas, &hits});
        all.insert(all.end(), hits.rbegin(), hits.rend());
    }
    return all;
}

}  // namespace gr
