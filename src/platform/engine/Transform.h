#pragma once

// Transform: position, orientation and scale of a GameObject relative to its parent, and the ordered
// list of its children. Every GameObject has exactly one (its first component).
//
// World = parent world * T(localPosition) * R(localRotation) * S(localScale).
// rotation() is the product of the local rotations; lossyScale() the product of the local scales (exact
// without rotated non-uniform scales, an approximation with them, as usual).
//
// World position, rotation, scale and matrix are cached: characters and soldiers read their own and their
// leaders' poses many times a frame, and walking the parent chain for each read was a large share of a
// match's CPU. A cached value is computed exactly as the uncached walk computed it (same operations in the
// same order), so results do not depend on whether or when a value was cached.
// Invariant: a transform holding anything (a cached value, or the mark that something below it is cached)
// has a parent holding something too. Any change to a transform's local values or its parent drops what it
// and its descendants hold; the drop stops at a transform holding nothing, since by the invariant nothing
// below it holds anything either. A transform keeps its own values that the change cannot touch (its world
// position does not depend on its own rotation or scale, its rotation not on its position or scale, its
// scale not on its position or rotation), and setting a local value to the one it has (bit for bit) changes
// nothing: game code sets the same pose frame after frame. Reads fill the caches, so transforms are read from
// one thread at a time (the game's). Conventions of engine/Math.h: left-handed, forward = +Z, up = +Y, right
// = +X.

#include <cstring>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"

namespace gr {

class Transform : public Component {
public:
    Transform();

    const glm::vec3& localPosition() const { return localPos; }
    const glm::quat& localRotation() const { return localRot; }
    const glm::vec3& localScale() const { return localScl; }
    void SetLocalPosition(const glm::vec3& position) {
        if (SameBits(position, localPos)) return;
        localPos = position;
        DropWorldCaches(kRotationCached | kScaleCached);
    }
    void SetLocalRotation(const glm::quat& rotation);  // normalized on the way in
    void SetLocalScale(const glm::vec3& scale) {
        if (SameBits(scale, localScl)) return;
        localScl = scale;
        DropWorldCaches(kPositionCached | kRotationCached);
    }
    void SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    glm::vec3 position() const { return (cached & kPositionCached) ? worldPos : ComputePosition(); }
    glm::quat rotation() const { return (cached & kRotationCached) ? worldRot : ComputeRotation(); }
    glm::vec3 lossyScale() const { return (cached & kScaleCached) ? worldScl : ComputeScale(); }
    void SetPosition(const glm::vec3& position);
    void SetRotation(const glm::quat& rotation);
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    // Local Euler angles in degrees (engine/Math.h order: q = Ry(y) * Rx(x) * Rz(z)).
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const;  // rotation() * +Z
    glm::vec3 up() const;       // rotation() * +Y
    glm::vec3 right() const;    // rotation() * +X

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& localPoint) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& worldPoint) const;
    glm::vec3 TransformDirection(const glm::vec3& localDirection) const;  // rotation only
    glm::vec3 InverseTransformDirection(const glm::vec3& worldDirection) const;
    glm::vec3 TransformVector(const glm::vec3& localVector) const;  // rotation and scale
    glm::vec3 InverseTransformVector(const glm::vec3& worldVector) const;

    // Turns about one of its own (local) axes, in degrees.
    void Rotate(const glm::vec3& localAxis, float degrees);
    // Turns about a world axis through a world point, moving and turning it.
    void RotateAround(const glm::vec3& worldPoint, const glm::vec3& worldAxis, float degrees);
    // Turns so that forward points at the target (up as close to worldUp as possible).
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0.0f, 1.0f, 0.0f));

    Transform* parent() const { return parentTransform; }
    Transform* root() const;
    // Moves under newParent (null: to the scene roots), appended as its last child. With keepWorldPose the
    // world position, rotation and (as far as possible) scale stay as they were; without, the local values
    // stay. Refused (error logged) when newParent is this transform or one of its descendants.
    void SetParent(Transform* newParent, bool keepWorldPose = true);

    int childCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;  // null out of range
    const std::vector<Transform*>& Children() const { return children; }
    // A direct child by name, or a path of names separated by '/' ("Body/Head"); null when none.
    Transform* Find(std::string_view nameOrPath) const;
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped into range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

private:
    friend class GameObject;
    friend class Scene;

    std::vector<Transform*>& SiblingList() const;

    enum : unsigned char {
        kRotationCached = 1,
        kScaleCached = 2,
        kPositionCached = 4,
        kMatrixCached = 8,
        kBelowCached = 16,  // holds no value of its own, but a descendant does
    };
    glm::vec3 ComputePosition() const;
    glm::quat ComputeRotation() const;
    glm::vec3 ComputeScale() const;
    // Keeps the invariant for a value computed without filling the parent's caches.
    void MarkAncestorsHolding() const;
    // Forgets the world values of this transform, but those in `keep`, and of everything below it (see the
    // invariant above).
    void DropWorldCaches(unsigned char keep = 0) {
        if (cached != 0) DropSubtreeCaches(keep);
    }
    void DropSubtreeCaches(unsigned char keep);
    template <class T>
    static bool SameBits(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }

    glm::vec3 localPos{0.0f};
    glm::quat localRot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScl{1.0f};
    Transform* parentTransform = nullptr;
    std::vector<Transform*> children;

    mutable unsigned char cached = 0;  // k...Cached bits
    mutable glm::vec3 worldPos{0.0f};
    mutable glm::quat worldRot{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScl{1.0f};
    mutable glm::mat4 worldMatrix{1.0f};
};

}  // namespace gr
