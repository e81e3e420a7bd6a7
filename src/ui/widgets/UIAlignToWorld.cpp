/*
 * Start caches the object's own rect and aligns it once through UIUtils; later frames repeat the
 * call only while keepAligned is set.
 */
#include "ui/widgets/UIAlignToWorld.h"

#include "platform/engine/GameObject.h"
#include "ui/widgets/UIUtils.h"

namespace gr {

// Relies on rectTransform, which Start fills in before its own call.
void UIAlignToWorldPosition::AlignNow() {
    UIUtils::AlignToWorldPosition(targetPosition, rectTransform.Get());
}

void UIAlignToWorldPosition::Start() {
    rectTransform = RectTransform::Of(gameObject());
    AlignNow();
}

void UIAlignToWorldPosition::Update() {
    if (keepAligned) AlignNow();
}

void UIAlignToWorldTarget::Start() {
    rectTransform = RectTransform::Of(gameObject());
    if (target) UIUtils::AlignToWorldObject(target.Get(), rectTransform.Get());
}

void UIAlignToWorldTarget::Update() {
    if (keepAligned && target) UIUtils::AlignToWorldObject(target.Get(), rectTransform.Get());
}

}  // namespace gr
