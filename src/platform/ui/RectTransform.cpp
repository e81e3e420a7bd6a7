/*
 * Works out a rectangle from the parent's rect, the anchors, the size delta and the pivot, and
 * translates between that layout and the Transform's local position. Rects are computed afresh on
 * each call by climbing the parents, and the anchored position and offsets are derived from the
 * local position. Changing an anchor, pivot or size therefore has to go through
 * ChangeKeepingPositions, which rewrites local positions so that the anchored ones survive.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"

namespace gr {

// May change the object: a missing RectTransform is added, so only a null object gives null.
RectTransform* RectTransform::Of(GameObject* object) {
    if (!object) return nullptr;
    if (auto* existing = object->GetComponent<RectTransform>()) return existing;
    return object->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRectTransform() const {
    Transform* parent = transform() ? transform()->parent() : nullptr;
    if (parent == nullptr) return nullptr;
    // Still the parent's first RectTransform while it lives there: components are only ever appended.
    if (RectTransform* known = parentRectFound.Get(); known && known->transform() == parent) return known;
    RectTransform* found = parent->gameObject()->GetComponent<RectTransform>();
    // A parent without a rect leaves null here, so the search runs again next time and finds one
    // added later.
    parentRectFound = found;
    return found;
}

Rect RectTransform::parentRect() const {
    const RectTransform* parent = parentRectTransform();
    // Without a parent rect the size is zero, so the anchors add nothing and the size is just the
    // size delta.
    return parent ? parent->rect() : Rect{};
}

Rect RectTransform::rect() const {
    return RectWithin(parentRect());
}

Rect RectTransform::RectWithin(const Rect& parent) const {
    // With a parent 200 wide, anchors 0.25 to 0.75 and a delta of 20, the width is 200 * 0.5 + 20
    // = 120; a pivot of 0.5 then puts the left edge at -60, as the pivot is the local origin.
    const glm::vec2 size = parent.size() * (maxAnchor - minAnchor) + deltaSize;
    const glm::vec2 min = -pivotPoint * size;
    return {min.x, min.y, size.x, size.y};
}

glm::vec2 RectTransform::ReferencePoint() const {
    const Rect parent = parentRect();
    // The pivot picks a point between the anchors: for a parent from -100 to 100, anchors 0.25 to
    // 0.75 and pivot 0, it lies at -100 + 200 * 0.25 = -50.
    const glm::vec2 anchor = minAnchor + (maxAnchor - minAnchor) * pivotPoint;
    return parent.min() + parent.size() * anchor;
}

glm::vec2 RectTransform::anchoredPosition() const {
    const glm::vec3& local = transform()->localPosition();
    return glm::vec2(local.x, local.y) - ReferencePoint();
}

void RectTransform::SetAnchoredPosition(glm::vec2 value) {
    const glm::vec2 local = ReferencePoint() + value;
    transform()->SetLocalPosition({local.x, local.y, transform()->localPosition().z});
}

glm::vec2 RectTransform::offsetMin() const {
    // The offsets are the corners' distances from their own anchors: position 5, delta 20 and
    // pivot 0.5 give -5 here and 15 in offsetMax.
    return anchoredPosition() - deltaSize * pivotPoint;
}

glm::vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + deltaSize * (glm::vec2(1.0f) - pivotPoint);
}

template <class F>
void RectTransform::ChangeKeepingPositions(F&& change) {
    // Every rect below may be anchored to a rect that is about to move or resize: note where each one
    // stands relative to its anchors, change, then put each back there.
    std::vector<RectTransform*> tree = GetComponentsInChildren<RectTransform>(true);
    std::vector<glm::vec2> positions;
    positions.reserve(tree.size());
    for (RectTransform* rt : tree) positions.push_back(rt->anchoredPosition());
    change();
    // The order does not matter: a reference point depends on the parents' rects, and those do not
    // depend on local positions.
    for (size_t i = 0; i < tree.size(); ++i) tree[i]->SetAnchoredPosition(positions[i]);
}

void RectTransform::SetAnchorMin(glm::vec2 value) {
    ChangeKeepingPositions([&] { minAnchor = value; });
}

void RectTransform::SetAnchorMax(glm::vec2 value) {
    ChangeKeepingPositions([&] { maxAnchor = value; });
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    // Both anchors change in one step, so the tree is walked once.
    ChangeKeepingPositions([&] {
        minAnchor = min;
        maxAnchor = max;
    });
}

void RectTransform::SetPivot(glm::vec2 value) {
    // The anchored position stays, so the rect itself shifts: moving the pivot of a rect 100 wide
    // from 0.5 to 0, with both anchors at one point, moves it 50 to the right.
    ChangeKeepingPositions([&] { pivotPoint = value; });
}

void RectTransform::SetSizeDelta(glm::vec2 value) {
    ChangeKeepingPositions([&] { deltaSize = value; });
}

void RectTransform::SetOffsetMin(glm::vec2 value) {
    // The lower-left corner moves by `change`; the upper-right one stays.
    const glm::vec2 change = value - offsetMin();
    // The pivot moves by its share of the change. From position 0, delta 100 and pivot 0.5,
    // raising the offset from -50 to -30 gives position 10 and delta 80, so the upper offset is
    // still 50.
    const glm::vec2 position = anchoredPosition() + change * (glm::vec2(1.0f) - pivotPoint);
    SetSizeDelta(deltaSize - change);
    // SetSizeDelta puts the old anchored position back, so the new one must be written after it.
    SetAnchoredPosition(position);
}

void RectTransform::SetOffsetMax(glm::vec2 value) {
    const glm::vec2 change = value - offsetMax();
    const glm::vec2 position = anchoredPosition() + change * pivotPoint;
    SetSizeDelta(deltaSize + change);
    SetAnchoredPosition(position);
}

void RectTransform::SetSize(glm::vec2 size) {
    // Solves RectWithin for the delta: a width of 120 in a parent 200 wide with anchors 0.5 apart
    // needs 20.
    SetSizeDelta(size - parentRect().size() * (maxAnchor - minAnchor));
}

void RectTransform::SetLayout(const RectLayout& layout) {
    ChangeKeepingPositions([&] {
        minAnchor = layout.anchorMin;
        maxAnchor = layout.anchorMax;
        pivotPoint = layout.pivot;
        deltaSize = layout.sizeDelta;
    });
    // Comes last because it is measured from the new anchors and pivot, and the change above
    // restored the old position.
    SetAnchoredPosition(layout.anchoredPosition);
}

Rect RectTransform::RectInParent() const {
    const Rect own = rect();
    const glm::vec3& position = transform()->localPosition();
    const glm::vec3& scale = transform()->localScale();
    const glm::vec2 a = glm::vec2(position) + own.min() * glm::vec2(scale);
    const glm::vec2 b = glm::vec2(position) + own.max() * glm::vec2(scale);
    // A negative scale swaps the corners, so they are sorted again. Rotation is not applied here.
    return Rect::MinMax(glm::min(a, b), glm::max(a, b));
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
    const Rect r = rect();
    const Transform* t = transform();
    // Corners run from lower-left through upper-left and upper-right to lower-right.
    return {t->TransformPoint({r.x, r.y, 0.0f}), t->TransformPoint({r.x, r.y + r.height, 0.0f}),
            t->TransformPoint({r.x + r.width, r.y + r.height, 0.0f}),
            t->TransformPoint({r.x + r.width, r.y, 0.0f})};
}

namespace {
// The upright box around the corners, ignoring z; a 10 by 10 square turned by 45 degrees gives
// about 14.1 each way.
Rect Bounds(const std::array<glm::vec3, 4>& corners) {
    glm::vec2 min(corners[0]), max(corners[0]);
    for (const glm::vec3& c : corners) {
        min = glm::min(min, glm::vec2(c));
        max = glm::max(max, glm::vec2(c));
    }
    return Rect::MinMax(min, max);
}
}  // namespace

Rect RectTransform::ScreenRect() const {
    return Bounds(WorldCorners());
}

Rect RectTransform::CanvasRect() const {
    std::array<glm::vec3, 4> corners = WorldCorners();
    // Without a canvas the corners stay in world space, giving the same result as ScreenRect.
    if (Canvas* canvas = rootCanvas())
        for (glm::vec3& c : corners) c = canvas->transform()->InverseTransformPoint(c);
    return Bounds(corners);
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screenPoint) const {
    return glm::vec2(transform()->InverseTransformPoint({screenPoint.x, screenPoint.y, 0.0f}));
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    const Rect r = rect();
    // Contains counts edges as inside, so a rect of zero width would otherwise accept points on
    // its line.
    if (r.width <= 0.0f || r.height <= 0.0f) return false;
    // A rect scaled to nothing on an axis has no inside (and its inverse would not be finite).
    const glm::vec3 scale = transform()->lossyScale();
    if (scale.x == 0.0f || scale.y == 0.0f) return false;
    return r.Contains(ScreenToLocal(screenPoint));
}

Canvas* RectTransform::rootCanvas() const {
    return Canvas::RootOf(gameObject());
}

}  // namespace gr
