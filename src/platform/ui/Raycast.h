#pragma once

// Hit testing of a screen point against every UI graphic of a scene.
//
// Results come topmost first: canvases by sortingOrder (highest first), and within a canvas in reverse draw
// order (a child over its parent, a later sibling over an earlier one). Left out: objects inactive in the
// hierarchy, disabled graphics or canvases, graphics that are not raycastTarget, graphics under a
// CanvasGroup that does not block raycasts, graphics whose rect does not contain the point, and graphics
// whose HitTest refuses it.

#include <vector>

#include <glm/vec2.hpp>

namespace gr {

class Canvas;
class GameObject;
class Graphic;
class Scene;

struct RaycastResult {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
    Canvas* canvas = nullptr;
};

std::vector<RaycastResult> RaycastAll(const Scene& scene, glm::vec2 screenPoint);

}  // namespace gr
