/*
 * Fits root canvases to a screen size that all canvases share, and lists canvases and their
 * graphics for drawing. Enabling a canvas registers it and lays it out; a new screen size lays out
 * every registered one again. Nested canvases skip layout and take their scale from the outermost
 * enabled canvas above them.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace gr {

float Canvas::ComputeScaleFactor(glm::vec2 screen, glm::vec2 reference, float match) {
    // A minimised window or a page not laid out yet reports zero: the logarithm would give 0 or NaN.
    if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
    // Blending logarithms gives a geometric mean: 1080 x 2340 against 1080 x 1920 at match 0.5 has
    // ratios 1 and 1.219, so the factor is about 1.104.
    const float logWidth = std::log(screen.x / reference.x);
    const float logHeight = std::log(screen.y / reference.y);
    return std::exp(logWidth + (logHeight - logWidth) * match);
}

float Canvas::scaleFactor() const {
    if (!isRootCanvas()) {
        const Canvas* root = RootOf(gameObject());
        return root ? root->scaleFactor() : 1.0f;
    }
    return ComputeScaleFactor(screenSize, referenceResolution, matchWidthOrHeight);
}

void Canvas::SetScreenSize(glm::vec2 size) {
    screenSize = size;
    // Iterates over a copy, so the loop stays valid should a layout change enable or disable a
    // canvas and so edit the list.
    const std::vector<Canvas*> canvases = enabledCanvases;
    for (Canvas* canvas : canvases) canvas->UpdateLayout();
}

RectTransform* Canvas::rectTransform() const {
    return RectTransform::Of(gameObject());
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so a second canvas on the same object does not make this one nested.
    // Disabled canvases above do not count either.
    for (const GameObject* go = gameObject()->ParentObject(); go; go = go->ParentObject())
        for (const Canvas* canvas : go->GetComponents<Canvas>())
            if (canvas->enabled()) return false;
    return true;
}

Canvas* Canvas::RootOf(const GameObject* object) {
    Canvas* found = nullptr;
    // Keeps overwriting the result on the way up, so the outermost enabled canvas wins, not the
    // nearest.
    for (const GameObject* go = object; go; go = go->ParentObject())
        for (Canvas* canvas : go->GetComponents<Canvas>())
            if (canvas->enabled()) found = canvas;
    return found;
}

void Canvas::UpdateLayout() {
    if (!isRootCanvas()) return;
    const float scale = scaleFactor();
    const glm::vec2 size = glm::max(screenSize, glm::vec2(0.0f)) / scale;
    RectTransform* rt = rectTransform();
    rt->SetLayout({{0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, rt->anchoredPosition(), size});

    // World units are screen pixels: the centre of the screen, unturned, scaled by the factor.
    Transform* t = transform();
    glm::vec3 parentScale(1.0f);
    if (t->parent()) parentScale = t->parent()->lossyScale();
    // Dividing by the parent's scale cancels it: under a parent scaled by 2, a factor of 1.104
    // becomes a local 0.552. A zero parent scale counts as 1 to avoid dividing by zero.
    const glm::vec3 local(scale / (parentScale.x != 0.0f ? parentScale.x : 1.0f),
                          scale / (parentScale.y != 0.0f ? parentScale.y : 1.0f),
                          1.0f / (parentScale.z != 0.0f ? parentScale.z : 1.0f));
    t->SetLocalScale(local);
    t->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    const glm::vec2 centre = glm::max(screenSize, glm::vec2(0.0f)) * 0.5f;
    t->SetPosition({centre.x, centre.y, 0.0f});
}

namespace {
void CollectGraphics(const GameObject& object, std::vector<Graphic*>& out) {
    // An inactive object ends the walk here, leaving out its whole subtree.
    if (!object.activeInHierarchy()) return;
    for (Graphic* graphic : object.GetComponents<Graphic>())
        if (graphic->isActiveAndEnabled()) out.push_back(graphic);
    for (size_t i = 0, n = object.ChildObjectCount(); i < n; ++i)
        CollectGraphics(*object.ChildObject(i), out);
}
}  // namespace

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
    std::vector<Graphic*> graphics;
    CollectGraphics(*gameObject(), graphics);
    return graphics;
}

std::vector<Canvas*> Canvas::RootCanvases(const Scene* scene) {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : enabledCanvases)
        if (canvas->scene() == scene && canvas->isRootCanvas()) roots.push_back(canvas);
    // The sort must be stable, as equal orders keep the sequence in which the canvases were
    // enabled.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

void Canvas::Awake() {
    RectTransform::Of(gameObject());
}

void Canvas::OnEnable() {
    enabledCanvases.push_back(this);
    UpdateLayout();
}

void Canvas::OnDisable() {
    std::erase(enabledCanvases, this);
}

}  // namespace gr
