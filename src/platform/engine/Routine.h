#pragma once

// Timed sequences as C++20 coroutines.
//
//   Routine Blink(float period) {                  // any function returning Routine and using co_await
//       for (int i = 0; i < 3; ++i) {
//           co_await Wait::Seconds(period);        // game time (scaled by Time::timeScale)
//           Toggle();
//       }
//       co_await Wait::RealSeconds(0.5f);          // real time, ignores timeScale
//       co_await Fade();                           // runs another Routine to its end
//   }
//   RoutineHandle h = StartRoutine(Blink(0.2f));   // from a Component; runs at once up to its first wait
//   StopRoutine(h);                                // or h.Stop(), StopAllRoutines()
//
// A routine started by a component is stopped when that component is destroyed or its object leaves the
// active hierarchy (disabling the component alone does not stop it). A stopped routine's frame, and
// everything it holds, is destroyed; it never resumes.
//
// Resumption inside Scene::Tick, after Update and before LateUpdate:
//   Wait::NextFrame()     the next frame
//   Wait::Seconds(s)      the first later frame whose Time::time() reaches the start time + s
//   Wait::RealSeconds(s)  same with Time::unscaledTime()
//   Wait::Until(pred)     the first later frame where pred() is true (checked once per frame)
// and at the end of the frame, after LateUpdate:
//   Wait::EndOfFrame()    the end of the current frame (the next one when already there)
// Every wait but EndOfFrame lasts at least one frame, so Seconds(0) means "next frame".
// Routines are resumed in the order they were started.
//
// Write routines as member or free functions. A lambda coroutine keeps using its closure after the first
// wait, so a capturing lambda temporary (StartRoutine([&] () -> Routine {...}())) reads freed memory: pass
// what it needs as parameters instead (parameters are copied into the routine's frame).
//
// Name a capturing predicate before waiting on it (auto done = [flag] {...}; co_await Wait::Until(done);):
// GCC 12 destroys a lambda written inside a co_await expression twice, which frees what it captured.

#include <exception>
#include <functional>
#include <memory>

#include "platform/engine/Coroutine.h"

namespace gr {

namespace detail {
struct RoutineTask;
class RoutineScheduler;
}  // namespace detail

class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle(handle) {}
    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle); }
    bool Done() const { return !handle || handle.done(); }
    Handle GetHandle() const { return handle; }

    // No symmetric transfer (await_suspend returning a handle): wasm without tail calls cannot build it.
    // The child runs inside await_suspend; if it has to wait, the scheduler resumes it later and goes back
    // to the parent when it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        bool await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    // co_await on a Routine runs it (from its start) to its end, then continues.
    Awaiter operator co_await() const noexcept { return Awaiter{handle}; }

private:
    Handle handle;
};

struct Routine::promise_type {
    detail::RoutineTask* task = nullptr;
    Handle continuation;  // the routine awaiting this one, if any

    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    // Stays suspended at the end so that its owner (the task, or the awaiting routine) destroys it.
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
};

// Names a started routine; empty by default. Stays valid (IsRunning false) after the routine ends.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    void Stop();
    explicit operator bool() const { return IsRunning(); }

private:
    friend class detail::RoutineScheduler;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineTask> task) : task(std::move(task)) {}
    std::weak_ptr<detail::RoutineTask> task;
};

namespace Wait {

struct Seconds {
    explicit Seconds(float seconds) : seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) const noexcept;
    void await_resume() const noexcept {}
    float seconds;
};

struct RealSeconds {
    explicit RealSeconds(float seconds) : seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) const noexcept;
    void await_resume() const noexcept {}
    float seconds;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) const noexcept;
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) const noexcept;
    void await_resume() const noexcept {}
};

struct Until {
    explicit Until(std::function<bool()> predicate) : predicate(std::move(predicate)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) noexcept;
    void await_resume() const noexcept {}
    std::function<bool()> predicate;
};

}  // namespace Wait

}  // namespace gr
