#pragma once

// Engine-internal: the scene's list of running routines and what each is waiting for.

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Routine.h"

namespace gr {

class Component;

namespace detail {

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until };

struct RoutineTask : std::enable_shared_from_this<RoutineTask> {
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;
    Routine root;
    Routine::Handle current;  // innermost routine of the chain (co_await on a Routine nests)
    WaitKind wait = WaitKind::None;
    double deadline = 0.0;
    int frame = 0;  // frame in which the wait began
    std::function<bool()> predicate;
    bool running = false;
    bool stopped = false;
    bool released = false;  // frames destroyed, slot waiting to be compacted
};

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Routine routine, Component* owner);
    void Stop(RoutineTask& task);
    void StopOwnedBy(Component& owner);
    void StopAll();

    void RunFrame();       // next frame, seconds, predicates
    void RunEndOfFrame();  // end of frame
    void Compact();
    int RunningCount() const;

    // Called by the awaitables from inside a routine.
    void Suspend(RoutineTask* task, WaitKind kind, double seconds, std::function<bool()> predicate);

private:
    void Resume(RoutineTask& task);
    void Release(RoutineTask& task);

    std::vector<std::shared_ptr<RoutineTask>> tasks;
    std::vector<std::shared_ptr<RoutineTask>> endOfFrame;
    int depth = 0;  // nesting of RunFrame/RunEndOfFrame (Compact waits for 0)
};

}  // namespace detail
}  // namespace gr
