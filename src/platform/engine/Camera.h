#pragma once

// A perspective camera as data: where it is (its transform), how wide it sees and its aspect ratio. The
// renderer and the game read it; the main camera is the first enabled one tagged "MainCamera".

#include "platform/engine/Component.h"

namespace gr {

class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    float fieldOfView = 60.0f;         // vertical, degrees
    float aspect = 1080.0f / 1920.0f;  // width / height
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    // Null when no enabled camera on an active object carries the tag.
    static Camera* main();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace gr
