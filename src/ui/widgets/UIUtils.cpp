/*
 * Links the 3D world and the UI in two directions. To place a rect, a world point is projected
 * through the main camera to viewport coordinates, scaled to the root canvas and shifted into the
 * parent's frame. To keep touches from the globe, a raycast looks for a button or a blocker, and
 * the input controller holds that test as a function.
 */
#include "ui/widgets/UIUtils.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "actors/globe/InputController.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Raycast.h"
#include "platform/ui/RectTransform.h"
#include "ui/widgets/UIInputBlocker.h"

namespace gr {

glm::vec3 UIUtils::WorldToViewportPoint(const Camera& camera, glm::vec3 worldPosition) {
    const Transform* t = camera.transform();
    // Into the camera's space: +Z ahead, +Y up, +X right (left-handed, as the whole game).
    const glm::vec3 local = glm::inverse(t->rotation()) * (worldPosition - t->position());
    // Half the view's height at depth 1. With a 90 degree field and aspect 2 the halves are 1 and
    // 2, so a local point (2, 0, 2) lands at x = 0.5 + 0.5 * 2 / (2 * 2) = 0.75.
    const float halfHeight = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const float halfWidth = halfHeight * camera.aspect;
    // Avoids dividing by zero; the depth of 0 makes AlignToWorldPosition leave the rect alone.
    if (local.z == 0.0f) return {0.5f, 0.5f, 0.0f};
    return {0.5f + 0.5f * local.x / (local.z * halfWidth), 0.5f + 0.5f * local.y / (local.z * halfHeight),
            local.z};
}

void UIUtils::AlignToWorldPosition(glm::vec3 targetWorldPosition, RectTransform* uiObjectToAlign) {
    const Camera* camera = Camera::main();
    if (!camera || !uiObjectToAlign) return;
    const glm::vec3 v = WorldToViewportPoint(*camera, targetWorldPosition);
    if (v.z <= 0.0f) return;  // behind the camera
    const Canvas* canvas = uiObjectToAlign->rootCanvas();
    if (!canvas) return;
    const glm::vec2 c = canvas->rectTransform()->rect().size();
    // Measured from the canvas centre: 0.75 across a 1000 wide canvas is 750 - 500 = 250.
    const glm::vec2 p = glm::vec2(v.x * c.x, v.y * c.y) - c * 0.5f;
    const Transform* parent = uiObjectToAlign->transform()->parent();
    const glm::vec3 parentWorld = parent ? parent->position() : glm::vec3(0.0f);
    const float canvasScale = canvas->transform()->lossyScale().x;
    const glm::vec3 o =
        (parentWorld - canvas->transform()->position()) / (canvasScale != 0.0f ? canvasScale : 1.0f);
    uiObjectToAlign->transform()->SetLocalPosition({p.x - o.x, p.y - o.y, 0.0f});
}

void UIUtils::AlignToWorldObject(const Transform* worldObject, RectTransform* uiObjectToAlign) {
    if (worldObject) AlignToWorldPosition(worldObject->position(), uiObjectToAlign);
}

bool UIUtils::IsInputBlocked(const Scene& scene, glm::vec2 inputPos) {
    // Looks at the whole list of hits, so a button under another hit element still blocks.
    for (const RaycastResult& hit : RaycastAll(scene, inputPos))
        if (hit.gameObject &&
            (hit.gameObject->GetComponent<Button>() || hit.gameObject->GetComponent<UIInputBlocker>()))
            return true;
    return false;
}

bool UIUtils::IsInputBlocked(glm::vec2 inputPos) {
    const Scene* scene = Scene::Current();
    return scene && IsInputBlocked(*scene, inputPos);
}

void UIUtils::BlockGlobeInput(InputController& input) {
    input.isOverBlockingUI = [](glm::vec2 p) { return IsInputBlocked(p); };
}

}  // namespace gr
