#pragma once

// RectTransform: the rectangle of a UI object, placed in its parent's rectangle by anchors. It sits beside
// the object's Transform (add it first thing in a UI builder, or let Graphic / Canvas add it) and keeps the
// Transform's local x, y in step, so world positions, Transform::SetParent and tweens of the Transform
// all stay valid for UI objects.
//
//   auto* rt = RectTransform::Of(go);
//   rt->SetLayout({.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1},
//                  .anchoredPosition = {0, -40}, .sizeDelta = {-80, 120}});   // a bar 40 below the top
//   Rect r = rt->rect();              // in its own space: the pivot is at (0, 0)
//   Rect s = rt->ScreenRect();        // in screen pixels (under a Canvas)
//
// The model (sizes and positions in the parent's units, y up):
//   parent rect P (the parent's RectTransform rect; a zero rect at the origin when it has none)
//   anchor box     = P.min + P.size * anchorMin  ..  P.min + P.size * anchorMax
//   size           = P.size * (anchorMax - anchorMin) + sizeDelta
//   rect()         = (-pivot * size, size)
//   local position = P.min + P.size * lerp(anchorMin, anchorMax, pivot) + anchoredPosition
//   offsetMin      = anchoredPosition - sizeDelta * pivot        (lower-left corner minus the anchor box's)
//   offsetMax      = anchoredPosition + sizeDelta * (1 - pivot)  (upper-right corner minus the anchor box's)
// anchoredPosition is read from the Transform's local position, so moving the Transform moves the rect.
// Changing anchors, pivot or sizeDelta keeps anchoredPosition (the rect moves relative to the anchors, as
// usual); when a rect changes size, every RectTransform below it keeps its own anchoredPosition.

#include <array>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/Rect.h"

namespace gr {

class Canvas;

struct RectLayout {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // Fills the parent, inset by nothing.
    static RectLayout Stretch() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }
};

class RectTransform : public Component {
public:
    // The RectTransform of an object, added if it has none.
    static RectTransform* Of(GameObject* object);

    glm::vec2 anchorMin() const { return minAnchor; }
    glm::vec2 anchorMax() const { return maxAnchor; }
    glm::vec2 pivot() const { return pivotPoint; }
    glm::vec2 sizeDelta() const { return deltaSize; }
    glm::vec2 anchoredPosition() const;
    glm::vec2 offsetMin() const;
    glm::vec2 offsetMax() const;

    void SetAnchorMin(glm::vec2 value);
    void SetAnchorMax(glm::vec2 value);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 value);
    void SetSizeDelta(glm::vec2 value);
    void SetAnchoredPosition(glm::vec2 value);
    // Move one corner, the other staying where it is.
    void SetOffsetMin(glm::vec2 value);
    void SetOffsetMax(glm::vec2 value);
    // Changes sizeDelta so that the rect gets this size with the current anchors.
    void SetSize(glm::vec2 size);
    void SetLayout(const RectLayout& layout);

    // The rect in its own space (pivot at the origin).
    Rect rect() const;
    // The rect it has inside a parent whose rect is `parent` (rect() is RectWithin(parentRect())).
    Rect RectWithin(const Rect& parent) const;
    // The parent's rect in the parent's space (zero when the parent has no RectTransform).
    Rect parentRect() const;
    // The rect in its parent's space: moved by the local position and scaled by the local scale.
    Rect RectInParent() const;
    // World corners: lower-left, upper-left, upper-right, lower-right. Under a Canvas, world x, y are
    // screen pixels.
    std::array<glm::vec3, 4> WorldCorners() const;
    // Bounds of the world corners, in screen pixels under a Canvas.
    Rect ScreenRect() const;
    // The rect in the space of its root canvas (canvas units, origin at the canvas's centre).
    Rect CanvasRect() const;

    // A screen point in this rect's own space (a point in the plane of the UI).
    glm::vec2 ScreenToLocal(glm::vec2 screenPoint) const;
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;

    RectTransform* parentRectTransform() const;
    // The topmost enabled Canvas above (or on) this object, or null.
    Canvas* rootCanvas() const;

private:
    glm::vec2 ReferencePoint() const;  // where anchoredPosition (0, 0) puts the pivot, in parent space
    template <class F>
    void ChangeKeepingPositions(F&& change);

    glm::vec2 minAnchor{0.5f, 0.5f};
    glm::vec2 maxAnchor{0.5f, 0.5f};
    glm::vec2 pivotPoint{0.5f, 0.5f};
    glm::vec2 deltaSize{100.0f, 100.0f};
    // The parent's RectTransform as last found: every rect read walks up through it, and looking it up
    // among the parent's components each time was most of a layout's cost.
    mutable Ref<RectTransform> parentRectFound;
};

}  // namespace gr
