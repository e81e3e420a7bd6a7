#pragma once

// Frustum geometry of a perspective camera looking along +Z, at the depths the game places things.

#include "platform/engine/Camera.h"

namespace gr {

class CameraUtils {
public:
    struct CamBounds {
        float top = 0.0f;
        float bottom = 0.0f;
    };

    // Visible height / width of the frustum in the plane at depth z.
    static float GetFrustumHeightAtZ(const Camera& cam, float z);
    static float GetFrustumWidthAtZ(const Camera& cam, float z);
    // World y of the top and bottom edges of the view at depth z.
    static CamBounds GetCamBounds(const Camera& cam, float z);
    // The camera depth at which the frustum is `width` wide at depth z.
    static float GetCamZForFrustumWidthAtZ(const Camera& cam, float z, float width);
};

}  // namespace gr
