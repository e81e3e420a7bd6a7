/*
 * Builds a line along the followed object's path from points in the trail's local space. Update
 * compares the object's position with lastPoint; AddPoint appends, trims if a limit is on, and
 * moves lastPoint on. Reset empties the line and seeds it with one point when there is an object
 * to follow.
 */
#include "actors/globe/TrailRendererLocal.h"

#include <glm/geometric.hpp>

#include "platform/engine/LineRenderer.h"
#include "platform/engine/Transform.h"

namespace gr {

void TrailRendererLocal::Start() {
    if (LineRenderer* l = line.Get()) l->useWorldSpace = false;
    Reset();
    if (Transform* reparent = objToReparent.Get()) transform()->SetParent(reparent->parent(), true);
}

void TrailRendererLocal::Reset() {
    if (LineRenderer* l = line.Get()) l->positions.clear();
    if (Transform* follow = objToFollow.Get()) AddPoint(follow->localPosition());
}

void TrailRendererLocal::Update() {
    Transform* follow = objToFollow.Get();
    if (!follow) return;
    const glm::vec3 p = transform()->InverseTransformPoint(follow->position());
    if (glm::distance(p, lastPoint) > distIncrement) AddPoint(p);
}

void TrailRendererLocal::AddPoint(glm::vec3 point) {
    if (LineRenderer* l = line.Get()) {
        l->AddPosition(point);
        if (limitTrailLength && l->positionCount() > maxPositions) TruncatePositions();
    }
    lastPoint = point;
}

void TrailRendererLocal::TruncatePositions() {
    LineRenderer* l = line.Get();
    if (!l) return;
    const int keep = maxPositions > 0 ? maxPositions : 0;
    const int extra = l->positionCount() - keep;
    // New points go to the end, so the oldest are at the front: with 101 points and a limit of
    // 100, the first one goes. A negative limit counts as 0 and empties the line.
    if (extra > 0) l->positions.erase(l->positions.begin(), l->positions.begin() + extra);
}

}  // namespace gr
