#pragma once

// Labels pinned over the 3D scene (UIUtils::AlignToWorldPosition): at their first frame, and every frame
// when keepAligned.
//   UIAlignToWorldPosition  over a fixed world position; AlignNow() aligns once more
//   UIAlignToWorldTarget    over a scene object, while it is set

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"

namespace gr {

class UIAlignToWorldPosition : public Component {
public:
    glm::vec3 targetPosition{0.0f};
    bool keepAligned = false;
    Ref<RectTransform> rectTransform;

    void AlignNow();

protected:
    void Start() override;
    void Update() override;
};

class UIAlignToWorldTarget : public Component {
public:
    Ref<Transform> target;
    bool keepAligned = false;
    Ref<RectTransform> rectTransform;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace gr
