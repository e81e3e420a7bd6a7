#include "ui/framework/UIBackKey.h"

#include "platform/engine/Time.h"

namespace gr {

// Scene::Tick counts the frame before it updates anything, so the frame that will see this release is the
// one after the current count.
void UIBackKey::Release() {
    releasedFrame = Time::frameCount() + 1;
}

bool UIBackKey::ReleasedThisFrame() {
    return releasedFrame == Time::frameCount();
}

void UIBackKey::Reset() {
    releasedFrame = -1;
}

}  // namespace gr
