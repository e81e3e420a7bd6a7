/*
 * Stores a local pose and derives world values by walking up the parent chain, caching results
 * under bits in cached. World setters convert into the parent's space and go through the local
 * setters, which drop outdated caches here and below. Points and vectors are mapped level by
 * level, while directions use only the combined rotation. SetParent and the sibling methods edit
 * one ordered list per parent, or the scene's roots for a transform without one.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"

namespace gr {

namespace {

// A zero scale on an axis cannot be undone, so that axis yields 0 instead of infinity or NaN.
float SafeDivide(float a, float b) {
    return b != 0.0f ? a / b : 0.0f;
}

glm::vec3 SafeDivide(const glm::vec3& a, const glm::vec3& b) {
    return {SafeDivide(a.x, b.x), SafeDivide(a.y, b.y), SafeDivide(a.z, b.z)};
}

glm::quat Normalized(const glm::quat& q) {
    const float length = glm::length(q);
    // The negated comparison also catches a NaN length; zero, NaN and infinite quaternions all
    // become the identity.
    if (!(length > 0.0f) || !std::isfinite(length)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return q / length;
}

}  // namespace

Transform::Transform() {
    isTransform = true;
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    const glm::quat normalized = Normalized(rotation);
    // Compared after normalizing, because localRot holds the normalized form.
    if (SameBits(normalized, localRot)) return;
    localRot = normalized;
    // World rotation and matrix are dropped; this transform's own world position and scale do not
    // depend on its rotation.
    DropWorldCaches(kPositionCached | kScaleCached);
}

void Transform::SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetLocalPosition(position);
    SetLocalRotation(rotation);
}

void Transform::DropSubtreeCaches(unsigned char keep) {
    // This also clears kBelowCached, since no caller keeps it. That is correct because the loop
    // below leaves the descendants holding nothing.
    cached &= keep;
    for (Transform* child : children) child->DropWorldCaches();
}

void Transform::MarkAncestorsHolding() const {
    // The walk can stop at the first ancestor that holds something, as the invariant covers those
    // above it. Without the marks, a later change to an empty ancestor would end its drop there
    // and leave this position stale.
    for (const Transform* t = parentTransform; t && t->cached == 0; t = t->parentTransform)
        t->cached = kBelowCached;
}

// Each world value is computed the way the uncached walk did, so caching never changes a result.

glm::vec3 Transform::ComputePosition() const {
    if (parentTransform) {
        // Applies the local offsets from this end of the chain outwards, as TransformPoint always has;
        // composing with the parent's cached world pose would round differently. That walk fills no
        // cache above, hence the marks.
        worldPos = parentTransform->TransformPoint(localPos);
        MarkAncestorsHolding();
    } else {
        worldPos = localPos;
    }
    cached |= kPositionCached;
    return worldPos;
}

glm::quat Transform::ComputeRotation() const {
    // Reading the parent through rotation() fills its cache as well, so no marks are needed here.
    // Normalizing at each level keeps rounding errors from building up along a deep chain.
    worldRot = parentTransform ? Normalized(parentTransform->rotation() * localRot) : localRot;
    cached |= kRotationCached;
    return worldRot;
}

glm::vec3 Transform::ComputeScale() const {
    // The product is per axis, and lossyScale() caches the parent's value on the way, which keeps
    // the invariant.
    worldScl = parentTransform ? parentTransform->lossyScale() * localScl : localScl;
    cached |= kScaleCached;
    return worldScl;
}

void Transform::SetPosition(const glm::vec3& position) {
    SetLocalPosition(parentTransform ? parentTransform->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const glm::quat& rotation) {
    // Undoes the parent's rotation from the left: under a parent turned 90 degrees about Y, a
    // world turn of 120 about Y is stored as a local 30.
    SetLocalRotation(parentTransform ? glm::inverse(parentTransform->rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 Transform::localEulerAngles() const {
    return math::EulerAngles(localRot);
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(math::Euler(degrees));
}

glm::vec3 Transform::eulerAngles() const {
    return math::EulerAngles(rotation());
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(math::Euler(degrees));
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}

glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
}

glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
}

glm::mat4 Transform::localToWorldMatrix() const {
    if (!(cached & kMatrixCached)) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPos) * glm::mat4_cast(localRot);
        local = glm::scale(local, localScl);
        // The recursion caches a matrix in each ancestor, so siblings read later reuse the
        // parent's and the invariant holds.
        worldMatrix = parentTransform ? parentTransform->localToWorldMatrix() * local : local;
        cached |= kMatrixCached;
    }
    return worldMatrix;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& localPoint) const {
    // Scale first, then rotation, then offset; InverseTransformPoint undoes these in reverse.
    const glm::vec3 inParent = localPos + localRot * (localScl * localPoint);
    if (!parentTransform) return inParent;
    // A point landing exactly on this transform's origin (a collider's zero centre) goes on up the chain
    // as position() does: its value, often cached, is the same to the bit.
    if (std::memcmp(&inParent, &localPos, sizeof inParent) == 0) return position();
    return parentTransform->TransformPoint(inParent);
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& worldPoint) const {
    // The recursion reaches the root first, so the outermost transform is undone before the inner
    // ones.
    const glm::vec3 inParent =
        parentTransform ? parentTransform->InverseTransformPoint(worldPoint) : worldPoint;
    // With offset 1, scale 2 and no rotation, a parent-space 5 becomes (5 - 1) / 2 = 2, and
    // TransformPoint gives 1 + 2 * 2 = 5 again.
    return SafeDivide(glm::conjugate(localRot) * (inParent - localPos), localScl);
}

glm::vec3 Transform::TransformDirection(const glm::vec3& localDirection) const {
    return rotation() * localDirection;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& worldDirection) const {
    // For a unit quaternion the conjugate is the inverse, and rotation() is normalized.
    return glm::conjugate(rotation()) * worldDirection;
}

glm::vec3 Transform::TransformVector(const glm::vec3& localVector) const {
    // The local offset is left out: a vector has no location, so moving a transform does not alter
    // it.
    const glm::vec3 inParent = localRot * (localScl * localVector);
    return parentTransform ? parentTransform->TransformVector(inParent) : inParent;
}

glm::vec3 Transform::InverseTransformVector(const glm::vec3& worldVector) const {
    const glm::vec3 inParent =
        parentTransform ? parentTransform->InverseTransformVector(worldVector) : worldVector;
    return SafeDivide(glm::conjugate(localRot) * inParent, localScl);
}

void Transform::Rotate(const glm::vec3& localAxis, float degrees) {
    // Multiplying on the right makes the axis local; RotateAround multiplies on the left for a
    // world axis.
    SetLocalRotation(localRot * math::AngleAxis(degrees, localAxis));
}

void Transform::RotateAround(const glm::vec3& worldPoint, const glm::vec3& worldAxis, float degrees) {
    const glm::quat turn = math::AngleAxis(degrees, worldAxis);
    // Turns the offset from the pivot: with the pivot at x = 2 and the object at x = 3, half a
    // turn about Y puts it at x = 1.
    SetPosition(worldPoint + turn * (position() - worldPoint));
    SetRotation(turn * rotation());
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    const glm::vec3 direction = worldTarget - position();
    // A target at this very position gives no direction, so the rotation is left alone.
    if (glm::dot(direction, direction) <= 0.0f) return;
    SetRotation(math::LookRotation(direction, worldUp));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parentTransform) t = t->parentTransform;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parentTransform)
        if (t == ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool keepWorldPose) {
    if (newParent == parentTransform) return;
    Scene* ownScene = scene();
    // IsChildOf is true for the transform itself, so this one test refuses both cases. A cycle
    // would make the loops that follow parentTransform endless.
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error(this, "SetParent refused: {0} cannot become a child of itself or of its own child {1}",
                   name(), newParent->name());
        return;
    }
    if (newParent && newParent->scene() != ownScene) {
        Log::Error(this, "SetParent refused: {0} and {1} are in different scenes", name(), newParent->name());
        return;
    }
    // The world pose has to be read while the old parent is still linked.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();

    auto& oldList = SiblingList();
    // SiblingList() depends on parentTransform, so removal must come before the reassignment and
    // the append after it. The erase relies on this transform being in its list.
    oldList.erase(std::find(oldList.begin(), oldList.end(), this));
    parentTransform = newParent;
    SiblingList().push_back(this);
    DropWorldCaches();  // they came from the old parent, even when the local values stay

    if (keepWorldPose) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // A world scale of 2 under a parent scaled by 4 becomes a local 0.5; an axis where the
        // parent's scale is 0 gets 0.
        SetLocalScale(newParent ? SafeDivide(worldScale, newParent->lossyScale()) : worldScale);
    }
    ownScene->RefreshTree(*gameObject());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view nameOrPath) const {
    const Transform* current = this;
    while (current) {
        const size_t slash = nameOrPath.find('/');
        const std::string_view part = nameOrPath.substr(0, slash);
        const Transform* next = nullptr;
        // The first child with a matching name wins, and the search does not come back to try a
        // later one of the same name if the rest of the path fails.
        for (Transform* child : current->children)
            if (child->name() == part) {
                next = child;
                break;
            }
        // Without a slash this was the last part, so next is the answer, null included.
        if (!next || slash == std::string_view::npos) return const_cast<Transform*>(next);
        current = next;
        nameOrPath = nameOrPath.substr(slash + 1);
    }
    return nullptr;
}

std::vector<Transform*>& Transform::SiblingList() const {
    return parentTransform ? parentTransform->children : scene()->roots;
}

int Transform::GetSiblingIndex() const {
    const auto& list = SiblingList();
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    const int count = static_cast<int>(list.size());
    // The upper bound is at least 0 because the list contains this transform.
    const int target = std::clamp(index, 0, count - 1);
    const int current = GetSiblingIndex();
    if (current == target) return;
    list.erase(list.begin() + current);
    // The target counts positions after the removal: moving A to 2 in A, B, C leaves B, C, and
    // inserting at 2 gives B, C, A.
    list.insert(list.begin() + target, const_cast<Transform*>(this));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(SiblingList().size()) - 1);
}

}  // namespace gr
