#pragma once

// The native deferred writer (DeferredFiles.h): one thread that hands each queued text to a durable writer.
// While it writes one text, newer texts for the same file replace each other in the queue, so a burst of
// saves costs at most two writes. Not in the web build, which has no threads.
//
// Destroying it writes what is still queued, then stops the thread; the `done` not yet delivered by then
// are dropped, since their owners may be gone.

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/DeferredFiles.h"
#include "platform/engine/DurableFiles.h"

namespace gr {

class WriterThreadFiles final : public IDeferredFiles {
public:
    // `files` must outlive this; only the writer thread calls it.
    explicit WriterThreadFiles(IDurableFiles& files);
    ~WriterThreadFiles() override;
    WriterThreadFiles(const WriterThreadFiles&) = delete;
    WriterThreadFiles& operator=(const WriterThreadFiles&) = delete;

    void Replace(std::string path, std::string text, Done done) override;
    void Deliver() override;
    void Flush() override;

private:
    struct Queued {
        std::string path;
        std::string text;
        Done done;
    };
    struct Finished {
        Done done;
        bool written = false;
        std::string error;
    };

    void Run();

    IDurableFiles& files;
    std::mutex mutex;
    std::condition_variable wake;  // something queued, or stopping
    std::condition_variable idle;  // nothing queued and nothing being written
    std::vector<Queued> queue;     // at most one per path, oldest first
    std::vector<Finished> finished;
    bool writing = false;
    bool stopping = false;
    std::thread thread;  // last: started once the rest is in place
};

}  // namespace gr
