#pragma once

// Scene: owns every GameObject and runs the frame.
//
//   Scene scene;                                    // becomes Scene::Current() (a new Scene resets Time)
//   GameObject* root = scene.CreateObject("Match");
//   scene.templates().Register("Coin", BuildCoin);
//   scene.Tick(1.0f / 60.0f);                       // one frame
//
// One frame, Tick(dt):
//   1. Time::Advance(dt)
//   2. fixed steps: game time is accumulated and spent in steps of Time::fixedDeltaTime(); each step runs
//      pending Starts, FixedUpdate on every live component, then sphere-overlap detection (contact callbacks)
//   3. pending Starts, then Update
//   4. routines waiting for the next frame, seconds (game or real) or a predicate
//   5. LateUpdate
//   6. routines waiting for the end of the frame
//   7. deferred destruction (Object::Destroy) of this frame
// Components are called in the order they were added. A caller that feeds wall-clock frame times should clamp
// long hitches itself; the scene spends whatever time it is given.
//
// Destroying the scene destroys every object (OnDisable/OnDestroy run) and stops every routine.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/TemplateRegistry.h"
#include "platform/engine/Time.h"

namespace gr {

namespace detail {
class ContactDetector;
}

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene code without a scene at hand should use: the latest constructed one still alive, unless set.
    static Scene* Current();
    static void SetCurrent(Scene* scene);

    // A new active object at the origin under parent (or at the roots), appended as the last child.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);

    void Tick(float dt);

    // Root transforms, in order.
    const std::vector<Transform*>& Roots() const { return roots; }
    // First object with this name, depth first over the roots; inactive ones only when asked.
    GameObject* FindObject(std::string_view name, bool includeInactive = false) const;
    int ObjectCount() const { return static_cast<int>(objects.size()); }

    TemplateRegistry& templates() { return templateRegistry; }
    const TemplateRegistry& templates() const { return templateRegistry; }

    // A routine owned by the scene itself: stopped only by its handle or with the scene.
    RoutineHandle StartRoutine(Routine routine);
    int RunningRoutineCount() const;

    // Runs the deferred destructions now (tests and tools acting between frames).
    void FlushDestroyed();

    // Fixed steps run so far (since construction).
    long long fixedStepCount() const { return fixedSteps; }
    // Number of colliders taking part in contact detection.
    int ActiveColliderCount() const;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class Object;

    enum class Pass { None, Fixed, Update, Late };

    // While any scene operation that calls game code is under way, destroyed objects are unlinked and their
    // Refs emptied at once, but their memory is only freed when the outermost operation ends: code running
    // in a callback never finds the ground gone from under it.
    class CallbackScope {
    public:
        explicit CallbackScope(Scene& scene) : scene(scene) { ++scene.callbackDepth; }
        ~CallbackScope() {
            if (--scene.callbackDepth == 0) scene.FreeDead();
        }
        CallbackScope(const CallbackScope&) = delete;
        CallbackScope& operator=(const CallbackScope&) = delete;

    private:
        Scene& scene;
    };

    // Lifecycle plumbing used by GameObject / Component / Transform.
    void RegisterComponent(Component& component);
    void RefreshComponent(Component& component);
    void RefreshTree(GameObject& root);
    void QueueDestroy(Object& object);
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    // Destruction in two halves, so a frame's batch unlinks siblings in one sweep per parent.
    void BeginDestroy(GameObject& root, std::vector<GameObject*>& batch);
    void FinishDestroy(std::vector<GameObject*>& batch);
    void ForgetComponent(Component& component);
    void ForgetPendingDestroy(Object& object);
    void FreeDead();
    void RunPendingStarts();
    void RunPass(Pass pass);
    void CompactBehaviours();
    void CompactIfSparse();
    // Keeps a component's slot saying whether the passes call it (live and started).
    void SyncSlot(const Component& component);
    // The component's class has no override of this pass (see Component::FixedUpdate).
    void SkipPass(const Component& component, unsigned char passBit);

    // The passes read these flags instead of the component: most components have nothing to do in most
    // passes, and most of the time goes to reaching them.
    enum : unsigned char {
        kSlotRunning = 1,
        kSlotNoFixed = 2,
        kSlotNoUpdate = 4,
        kSlotNoLate = 8,
    };
    struct BehaviourSlot {
        Component* component = nullptr;
        unsigned char flags = 0;
    };
    static constexpr int kPassCount = 3;  // Fixed, Update, Late
    static constexpr unsigned char kSlotNoPass[kPassCount] = {kSlotNoFixed, kSlotNoUpdate, kSlotNoLate};
    void RebuildPassSlots();

    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Transform*> roots;
    std::vector<BehaviourSlot> behaviours;  // every non-Transform component, in order added; null = removed
    size_t behaviourHoles = 0;
    // For each pass, the slots (ascending, so in the order added) whose class may have something to do in it;
    // `passSkipped` says a slot has learnt since that it has not.
    std::vector<unsigned> passSlots[kPassCount];
    bool passSkipped[kPassCount] = {};
    int passDepth = 0;
    std::vector<Component*> pendingStarts;  // null = destroyed before its Start
    std::vector<Object*> pendingDestroy;    // null = destroyed some other way meanwhile
    std::vector<std::unique_ptr<GameObject>> deadObjects;
    std::vector<std::unique_ptr<Component>> deadComponents;
    int callbackDepth = 0;
    std::unique_ptr<detail::RoutineScheduler> routines;
    std::unique_ptr<detail::ContactDetector> contacts;
    TemplateRegistry templateRegistry;
    double fixedAccumulator = 0.0;
    long long fixedSteps = 0;
};

}  // namespace gr
