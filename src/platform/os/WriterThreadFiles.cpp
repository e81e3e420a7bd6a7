/*
 * Queues saves for one thread and reports their outcomes on the thread that calls Deliver or
 * Flush. Replace fills queue, Run writes the oldest entry and stores its outcome in finished, and
 * Deliver empties that. One mutex guards both lists and the flags; it is released during the
 * write, so Replace need not wait for the disk.
 */
#include "platform/os/WriterThreadFiles.h"

#include <algorithm>
#include <utility>

namespace gr {

WriterThreadFiles::WriterThreadFiles(IDurableFiles& files) : files(files), thread([this] { Run(); }) {}

WriterThreadFiles::~WriterThreadFiles() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    thread.join();
}

void WriterThreadFiles::Replace(std::string path, std::string text, Done done) {
    {
        std::lock_guard lock(mutex);
        // A text being written has already left the queue and is not touched. If A is being
        // written and B, then C, are saved to that path, A and C reach the disk and B's callback
        // is not called.
        auto same = std::find_if(queue.begin(), queue.end(), [&](const Queued& q) { return q.path == path; });
        if (same != queue.end()) {
            same->text = std::move(text);
            same->done = std::move(done);
        } else {
            queue.push_back({std::move(path), std::move(text), std::move(done)});
        }
    }
    wake.notify_one();
}

void WriterThreadFiles::Deliver() {
    std::vector<Finished> ready;
    {
        std::lock_guard lock(mutex);
        ready.swap(finished);
    }
    // Outside the lock: a `done` may queue the next save.
    for (Finished& f : ready)
        if (f.done) f.done(f.written, f.error);
}

void WriterThreadFiles::Flush() {
    {
        std::unique_lock lock(mutex);
        idle.wait(lock, [this] { return queue.empty() && !writing; });
    }
    Deliver();
}

void WriterThreadFiles::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        if (queue.empty()) return;  // stopping, and everything queued is written
        Queued next = std::move(queue.front());
        queue.erase(queue.begin());
        writing = true;
        lock.unlock();
        Finished result;
        result.done = std::move(next.done);
        result.written = files.Replace(next.path, next.text, &result.error);
        lock.lock();
        writing = false;
        // Stored before idle is signalled, so a Flush that wakes up finds this outcome to deliver.
        finished.push_back(std::move(result));
        if (queue.empty()) idle.notify_all();
    }
}

}  // namespace gr
