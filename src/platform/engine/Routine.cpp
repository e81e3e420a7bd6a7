/*
 * Runs coroutines as tasks that the scene resumes frame by frame. Start wraps a routine in a task
 * and runs it to its first wait; the awaited Wait object records in the task what it waits for,
 * and RunFrame or RunEndOfFrame resumes it once that is met. Routines nested by co_await share one
 * task, which tracks the innermost. Releasing a task destroys its frames, while its list entry
 * stays until Compact runs outside both passes.
 */
#include "platform/engine/Routine.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Time.h"

namespace gr {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = other.handle;
        other.handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

bool Routine::Awaiter::await_suspend(Handle parent) noexcept {
    promise_type& inner = child.promise();
    detail::RoutineTask* task = parent.promise().task;
    // The child takes over the parent's task, so a wait at any depth suspends the chain as one.
    inner.task = task;
    inner.continuation = parent;
    // Set before the child runs: if it waits, Resume must find the child here, not the parent.
    if (task) task->current = child;
    child.resume();
    if (!child.done()) return true;  // it waits: the parent stays suspended behind it
    if (task) task->current = parent;
    return false;  // ended at once: the parent goes on without suspending
}

bool RoutineHandle::IsRunning() const {
    auto t = task.lock();
    // A released task can stay in the list until Compact, so a successful lock does not prove that
    // it still runs.
    return t && !t->released && !t->stopped;
}

void RoutineHandle::Stop() {
    if (auto t = task.lock(); t && !t->released) t->scheduler->Stop(*t);
}

namespace {
void SuspendOn(Routine::Handle waiting, detail::WaitKind kind, double seconds,
               std::function<bool()> predicate) {
    detail::RoutineTask* task = waiting.promise().task;
    if (!task) {
        // Only a routine started with StartRoutine (or awaited by one) has someone to resume it.
        Log::Error("A routine waited without having been started; it will never resume");
        return;
    }
    task->scheduler->Suspend(task, kind, seconds, std::move(predicate));
}
}  // namespace

namespace Wait {
void Seconds::await_suspend(Routine::Handle waiting) const noexcept {
    SuspendOn(waiting, detail::WaitKind::GameSeconds, seconds, nullptr);
}
void RealSeconds::await_suspend(Routine::Handle waiting) const noexcept {
    SuspendOn(waiting, detail::WaitKind::RealSeconds, seconds, nullptr);
}
void NextFrame::await_suspend(Routine::Handle waiting) const noexcept {
    SuspendOn(waiting, detail::WaitKind::NextFrame, 0.0, nullptr);
}
void EndOfFrame::await_suspend(Routine::Handle waiting) const noexcept {
    SuspendOn(waiting, detail::WaitKind::EndOfFrame, 0.0, nullptr);
}
void Until::await_suspend(Routine::Handle waiting) noexcept {
    SuspendOn(waiting, detail::WaitKind::Until, 0.0, std::move(predicate));
}
}  // namespace Wait

namespace detail {

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    if (routine.Done()) return {};
    auto task = std::make_shared<RoutineTask>();
    task->scheduler = this;
    task->owner = owner;
    task->current = routine.GetHandle();
    routine.GetHandle().promise().task = task.get();
    task->root = std::move(routine);
    if (owner) ++owner->routineCount;
    // Listed and counted before its first run, because that run may already stop the owner's
    // routines and StopOwnedBy must find it.
    tasks.push_back(task);
    Resume(*task);
    return RoutineHandle(task);
}

void RoutineScheduler::Suspend(RoutineTask* task, WaitKind kind, double seconds,
                               std::function<bool()> predicate) {
    task->wait = kind;
    // RunFrame passes over waits begun in its own frame: one begun in frame 10 is first looked at
    // in frame 11.
    task->frame = Time::frameCount();
    task->predicate = std::move(predicate);
    switch (kind) {
        case WaitKind::GameSeconds:
            // Counted from the current frame's time. Seconds(0.5) at 2.0 gives 2.5; with frames at
            // 2.48 and 2.51 it resumes at 2.51, and a following wait counts from there.
            task->deadline = Time::timeAsDouble() + seconds;
            break;
        case WaitKind::RealSeconds:
            task->deadline = Time::unscaledTimeAsDouble() + seconds;
            break;
        case WaitKind::EndOfFrame:
            endOfFrame.push_back(task->shared_from_this());
            break;
        default:
            break;
    }
}

void RoutineScheduler::Resume(RoutineTask& task) {
    task.wait = WaitKind::None;
    // While this is set, a Stop from inside the routine only marks the task, and the frames are
    // destroyed below.
    task.running = true;
    task.current.resume();
    // A nested routine that ended hands over to the one awaiting it, up the chain.
    while (!task.stopped && task.current.done() && task.current.promise().continuation) {
        // Moved to the parent before resuming it, since the parent may destroy the ended child's
        // frame as it goes on.
        task.current = task.current.promise().continuation;
        task.current.resume();
    }
    task.running = false;
    if (task.stopped || task.root.Done()) Release(task);
}

void RoutineScheduler::Release(RoutineTask& task) {
    if (task.released) return;
    // Marked before the frames go: their locals' destructors may call Stop again, which then
    // returns at once.
    task.released = true;
    task.stopped = true;
    if (task.owner) {
        --task.owner->routineCount;
        task.owner = nullptr;
    }
    task.predicate = nullptr;
    // Destroys the whole chain: nested routines live in their parent's frame.
    task.root = Routine();
}

void RoutineScheduler::Stop(RoutineTask& task) {
    if (task.released) return;
    task.stopped = true;
    // The owner is let go even when the release has to wait, so its count is right immediately and
    // the task no longer points to it.
    if (task.owner) {
        --task.owner->routineCount;
        task.owner = nullptr;
    }
    // A routine cannot be destroyed while it runs (it may be stopping itself): Resume releases it once it
    // suspends.
    if (!task.running) Release(task);
}

void RoutineScheduler::StopOwnedBy(Component& owner) {
    for (auto& task : tasks) {
        if (owner.routineCount == 0) break;
        if (task->owner == &owner) Stop(*task);
    }
}

void RoutineScheduler::StopAll() {
    for (size_t i = 0; i < tasks.size(); ++i) Stop(*tasks[i]);
}

void RoutineScheduler::RunFrame() {
    ++depth;
    const int frame = Time::frameCount();
    // Routines started during this pass have already run to their first wait, so they are left for
    // the next frame.
    const size_t count = tasks.size();
    for (size_t i = 0; i < count; ++i) {
        // Tasks are not erased while depth > 0, so the pointer holds for this iteration.
        RoutineTask* task = tasks[i].get();
        if (task->released || task->running || task->frame >= frame) continue;
        bool ready = false;
        switch (task->wait) {
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::GameSeconds:
                ready = Time::timeAsDouble() >= task->deadline;
                break;
            case WaitKind::RealSeconds:
                ready = Time::unscaledTimeAsDouble() >= task->deadline;
                break;
            case WaitKind::Until:
                ready = !task->predicate || task->predicate();
                break;
            default:
                break;
        }
        // Checked again because the predicate is outside code and may have changed the task since
        // the first check.
        if (ready && !task->released && !task->running) Resume(*task);
    }
    --depth;
    Compact();
}

void RoutineScheduler::RunEndOfFrame() {
    ++depth;
    std::vector<std::shared_ptr<RoutineTask>> due;
    // Emptied first: a routine that waits for the end of the frame again joins the new list and
    // resumes next frame, instead of looping within this one.
    due.swap(endOfFrame);
    for (auto& task : due)
        if (!task->released && !task->running && task->wait == WaitKind::EndOfFrame) Resume(*task);
    --depth;
    Compact();
}

void RoutineScheduler::Compact() {
    if (depth > 0) return;
    std::erase_if(tasks, [](const std::shared_ptr<RoutineTask>& t) { return t->released; });
    std::erase_if(endOfFrame, [](const std::shared_ptr<RoutineTask>& t) { return t->released; });
}

int RoutineScheduler::RunningCount() const {
    int count = 0;
    for (const auto& t : tasks) count += t->released ? 0 : 1;
    return count;
}

}  // namespace detail
}  // namespace gr
