#pragma once

// The native background worker (BackgroundWork.h): one thread that runs the posted jobs in order. Not in the
// web build, which has no threads.
//
// Destroying it runs what is still queued, then stops the thread; the `done` not yet delivered by then are
// dropped, since their owners may be gone.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/BackgroundWork.h"

namespace gr {

class WorkerThread final : public IBackgroundWork {
public:
    WorkerThread();
    ~WorkerThread() override;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    void Post(Job job, Done done) override;
    void Deliver() override;
    void Flush() override;

private:
    struct Queued {
        Job job;
        Done done;
    };
    struct Finished {
        Done done;
        std::string error;
    };

    void Run();

    std::mutex mutex;
    std::condition_variable wake;  // something queued, or stopping
    std::condition_variable idle;  // nothing queued and nothing running
    std::deque<Queued> queue;
    std::vector<Finished> finished;
    bool running = false;
    bool stopping = false;
    std::thread thread;  // last: started once the rest is in place
};

}  // namespace gr
