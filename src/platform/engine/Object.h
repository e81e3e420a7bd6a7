#pragma once

// Base of everything the scene owns (game objects and components): a unique instance id, a name, and the
// liveness block that Ref<T> watches.
//
// Destroy(obj) is deferred to the end of the current frame (Scene::Tick); DestroyImmediate(obj) destroys at
// once and is meant for tools and tests. Destroying a game object destroys its components and children.

#include <memory>
#include <string>

namespace gr {

namespace detail {
// Shared between an object and the Refs to it; the object clears `alive` when it is deleted.
struct RefBlock {
    bool alive = true;
};
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique among all objects created in this run, never reused; positive.
    int GetInstanceID() const { return instanceId; }
    virtual const std::string& name() const = 0;

    // True once Destroy was called (the object still exists until the end of the frame).
    virtual bool IsDestroyPending() const = 0;

    static void Destroy(Object* object);
    static void DestroyImmediate(Object* object);

    // The liveness block, created on first use.
    const std::shared_ptr<detail::RefBlock>& GetRefBlock() const;

protected:
    virtual void DoDestroy(bool immediate) = 0;

private:
    friend class Scene;
    // Empties every Ref to this object; the scene calls it just before deleting, so no Ref reaches a
    // half-destroyed object.
    void MarkDead();

    int instanceId;
    int pendingDestroyIndex = -1;  // slot in the scene's list of deferred destructions
    mutable std::shared_ptr<detail::RefBlock> refBlock;
};

}  // namespace gr
