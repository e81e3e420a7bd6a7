#pragma once

// Work the frame does not wait for, run in the order it was posted: natively on one worker thread
// (WorkerThread in platform/os), elsewhere (the web build, which has no threads, and most tests) at once on
// the caller's thread. The analytics log appends its lines this way.
//
//   BackgroundWork::Current().Post([line] { return AppendTo(file, line); },   // off the game thread
//                                  [](const std::string& error) { ... });     // back on it, at Deliver
//   BackgroundWork::Current().Flush();   // on pause and before exit
//
// A job touches only what it was given (and what only jobs touch); it returns an error, empty when fine.
// Post, Deliver and Flush are called from the game thread, and `done` is called there too.

#include <functional>
#include <string>

namespace gr {

class IBackgroundWork {
public:
    using Job = std::function<std::string()>;
    using Done = std::function<void(const std::string& error)>;

    virtual ~IBackgroundWork() = default;

    // Runs `job` after every job posted before it; `done` (may be empty) gets what it returned.
    virtual void Post(Job job, Done done) = 0;
    // Calls the `done` of every job that has finished since the last call, in order.
    virtual void Deliver() = 0;
    // Returns once every job posted so far has run, after Deliver().
    virtual void Flush() = 0;
};

class BackgroundWork {
public:
    // Not owned; nullptr puts the immediate one back.
    static void Install(IBackgroundWork* work);
    static IBackgroundWork& Current();
};

// Runs each job at once and calls its `done` before Post returns.
class ImmediateWork final : public IBackgroundWork {
public:
    void Post(Job job, Done done) override;
    void Deliver() override {}
    void Flush() override {}
};

}  // namespace gr
