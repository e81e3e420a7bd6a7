/*
 * Copies the main camera's rotation rather than turning towards its position; without a main
 * camera the rotation stays as it was.
 */
#include "toolkit/util/FacingCamera.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Transform.h"

namespace gr {

void FacingCamera::Update() {
    if (Camera* cam = Camera::main()) transform()->SetRotation(cam->transform()->rotation());
}

}  // namespace gr
