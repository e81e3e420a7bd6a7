/*
 * Runs jobs on one thread and hands their results to whichever thread calls Deliver or Flush. Post
 * fills queue, Run moves each outcome into finished, and Deliver empties that. One mutex guards
 * both lists and the flags.
 */
#include "platform/os/WorkerThread.h"

#include <utility>

namespace gr {

WorkerThread::WorkerThread() : thread([this] { Run(); }) {}

WorkerThread::~WorkerThread() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    thread.join();
}

void WorkerThread::Post(Job job, Done done) {
    {
        std::lock_guard lock(mutex);
        queue.push_back({std::move(job), std::move(done)});
    }
    wake.notify_one();
}

void WorkerThread::Deliver() {
    std::vector<Finished> ready;
    {
        std::lock_guard lock(mutex);
        ready.swap(finished);
    }
    // Outside the lock: a `done` may post the next job.
    for (Finished& f : ready)
        if (f.done) f.done(f.error);
}

void WorkerThread::Flush() {
    {
        std::unique_lock lock(mutex);
        idle.wait(lock, [this] { return queue.empty() && !running; });
    }
    // Run stores the last result before it signals idle, so this delivers it too. Jobs that a
    // callback posts here are not waited for.
    Deliver();
}

void WorkerThread::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        if (queue.empty()) return;  // stopping, and everything queued has run
        Queued next = std::move(queue.front());
        queue.pop_front();
        // Set under the same lock as the pop, or Flush could see an empty queue while a job is
        // still in hand.
        running = true;
        lock.unlock();
        Finished result;
        result.done = std::move(next.done);
        if (next.job) result.error = next.job();
        lock.lock();
        running = false;
        finished.push_back(std::move(result));
        if (queue.empty()) idle.notify_all();
    }
}

}  // namespace gr
