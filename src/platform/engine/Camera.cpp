/*
 * Lists cameras as they are enabled and picks the main one by scanning in that order, so disabling
 * and re-enabling a camera moves it to the back.
 */
#include "platform/engine/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/engine/GameObject.h"

namespace gr {

namespace {
// Live cameras in the order they were enabled.
std::vector<Ref<Camera>>& LiveCameras() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}
}  // namespace

Camera* Camera::main() {
    for (const Ref<Camera>& camera : LiveCameras()) {
        if (camera && camera->isActiveAndEnabled() && camera->gameObject()->CompareTag(kMainCameraTag)) {
            return camera.Get();
        }
    }
    return nullptr;
}

void Camera::OnEnable() {
    LiveCameras().emplace_back(this);
}

void Camera::OnDisable() {
    // Also drops entries whose camera is gone.
    std::erase_if(LiveCameras(),
                  [this](const Ref<Camera>& camera) { return !camera || camera.Get() == this; });
}

}  // namespace gr
