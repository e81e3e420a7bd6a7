/*
 * Derives each size from the tangent of half the view angle and the depth distance; width follows
 * from height through the aspect ratio.
 */
#include "toolkit/util/CameraUtils.h"

#include <cmath>

#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

namespace gr {

namespace {
float HalfFovTan(const Camera& cam) {
    return std::tan(cam.fieldOfView * 0.5f * math::kDeg2Rad);
}
}  // namespace

float CameraUtils::GetFrustumHeightAtZ(const Camera& cam, float z) {
    return std::fabs(cam.transform()->position().z - z) * 2.0f * HalfFovTan(cam);
}

float CameraUtils::GetFrustumWidthAtZ(const Camera& cam, float z) {
    return GetFrustumHeightAtZ(cam, z) * cam.aspect;
}

CameraUtils::CamBounds CameraUtils::GetCamBounds(const Camera& cam, float z) {
    const float halfHeight = GetFrustumHeightAtZ(cam, z) * 0.5f;
    const float y = cam.transform()->position().y;
    return CamBounds{y + halfHeight, y - halfHeight};
}

// Inverts GetFrustumWidthAtZ, with the minus sign putting the camera on the lower-z side: width
// 20, aspect 2, a 90 degree view and z 0 give -5.
float CameraUtils::GetCamZForFrustumWidthAtZ(const Camera& cam, float z, float width) {
    return z + width / (-2.0f * HalfFovTan(cam) * cam.aspect);
}

}  // namespace gr
