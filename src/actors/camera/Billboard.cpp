/*
 * Each late pass copies the main camera's rotation and offsets the object from its anchor along
 * the camera's up axis; without either it stays put.
 */
#include "actors/camera/Billboard.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Transform.h"

namespace gr {

void Billboard::LateUpdate() {
    const Camera* cam = Camera::main();
    Transform* over = anchor.Get();
    if (cam == nullptr || over == nullptr) return;
    const Transform* view = cam->transform();
    const float scale = over->lossyScale().y;
    transform()->SetPositionAndRotation(over->position() + view->up() * (lift * scale), view->rotation());
}

}  // namespace gr
