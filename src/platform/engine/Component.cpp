/*
 * Connects a component to its owner and, through it, to the scene. While there is no owner the
 * accessors give null or an empty name, and a change of the enabled flag is only stored. Otherwise
 * enabling, routines and destruction go to the scene or its scheduler after the checks made here.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Log.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Scene.h"

namespace gr {

Component::Component() = default;

Component::~Component() = default;

Transform* Component::transform() const {
    return owner ? owner->transform() : nullptr;
}

Scene* Component::scene() const {
    return owner ? owner->scene() : nullptr;
}

const std::string& Component::name() const {
    static const std::string kNoName;
    return owner ? owner->name() : kNoName;
}

void Component::FixedUpdate() {
    if (owner) owner->scene()->SkipPass(*this, Scene::kSlotNoFixed);
}

void Component::Update() {
    if (owner) owner->scene()->SkipPass(*this, Scene::kSlotNoUpdate);
}

void Component::LateUpdate() {
    if (owner) owner->scene()->SkipPass(*this, Scene::kSlotNoLate);
}

void Component::SetEnabled(bool enabled) {
    if (isTransform || enabledFlag == enabled) return;
    enabledFlag = enabled;
    if (owner) owner->scene()->RefreshComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // The dying test refuses a routine even if the object itself is still active.
    if (!owner || !owner->activeInHierarchy() || dying) {
        Log::Warning(this, "Routine not started: {0} is not active", name());
        return {};
    }
    Scene& scene = *owner->scene();
    Scene::CallbackScope scope(scene);
    return scene.routines->Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle& handle) {
    handle.Stop();
}

void Component::StopAllRoutines() {
    // The count avoids a call to the scheduler when this component has no routines.
    if (routineCount > 0 && owner) owner->scene()->routines->StopOwnedBy(*this);
}

void Component::DoDestroy(bool immediate) {
    if (!owner) return;
    if (isTransform) {
        Log::Error(this, "The Transform of {0} cannot be destroyed alone; destroy the object", name());
        return;
    }
    if (immediate) {
        owner->scene()->DestroyComponentNow(*this);
    } else if (!destroyPending) {
        // Set before queueing, so repeated requests queue the component once; an immediate destroy
        // still goes through.
        destroyPending = true;
        owner->scene()->QueueDestroy(*this);
    }
}

}  // namespace gr
