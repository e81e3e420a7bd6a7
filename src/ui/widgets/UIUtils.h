#pragma once

// UI over the 3D scene, and which touches the UI keeps from the globe.
//
//   UIUtils::AlignToWorldObject(opponentMarker, nameLabel);  // the label over the marker, on screen
//   UIUtils::BlockGlobeInput(inputController);               // touches that begin over a button or a
//                                                            // UIInputBlocker never turn the globe
//
// Viewport points: x and y from 0 to 1 across the screen (lower-left origin), z the depth in front of the
// camera (<= 0 behind it).

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace gr {

class Camera;
class InputController;
class RectTransform;
class Scene;
class Transform;

class UIUtils {
public:
    // Places the rect over a world position (left where it is when the point is behind the main camera).
    static void AlignToWorldPosition(glm::vec3 targetWorldPosition, RectTransform* uiObjectToAlign);
    static void AlignToWorldObject(const Transform* worldObject, RectTransform* uiObjectToAlign);
    // True when a UI element under the screen point (pixels, lower-left origin) is a button or carries
    // UIInputBlocker; false when nothing is hit. The second form asks the current scene.
    static bool IsInputBlocked(const Scene& scene, glm::vec2 inputPos);
    static bool IsInputBlocked(glm::vec2 inputPos);
    // Hooks IsInputBlocked (on the current scene at the time of the touch) into the globe's touch router.
    static void BlockGlobeInput(InputController& input);

    // The camera's viewport point of a world position (the camera's aspect, its vertical field of view).
    static glm::vec3 WorldToViewportPoint(const Camera& camera, glm::vec3 worldPosition);
};

}  // namespace gr
