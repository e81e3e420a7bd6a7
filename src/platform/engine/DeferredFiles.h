#pragma once

// Whole-file replacements the frame does not wait for. A save rewrites the whole record after every change,
// sometimes a dozen times in one frame, and each durable write waits for two syncs of the disk: natively
// the writes go to a writer thread (WriterThreadFiles in platform/os), which writes only the newest text
// queued for a file. Without a deferred writer installed (the web build, which has no threads, and most
// tests) each text is written at once through DurableFiles on the caller's thread.
//
//   DeferredFiles::Current().Replace(path, text, [](bool written, const std::string& why) { ... });
//   DeferredFiles::Current().Flush();   // before the file is read back, on pause, before exit
//
// Every call is made from the game thread; `done` is called there too.

#include <functional>
#include <string>

namespace gr {

class IDeferredFiles {
public:
    // Whether the text reached the disk, with the durable writer's reason when it did not.
    using Done = std::function<void(bool written, const std::string& error)>;

    virtual ~IDeferredFiles() = default;

    // `text` is to become the whole of the file at `path`, with the steps of DurableFiles::Replace. A text
    // still waiting for the same path is dropped in favour of this one (each holds the whole file, so only
    // the newest matters) and its `done` is never called. `done` may be empty.
    virtual void Replace(std::string path, std::string text, Done done) = 0;

    // Calls the `done` of every write that has finished since the last call, in the order they finished.
    virtual void Deliver() = 0;

    // Returns once every text queued so far is written or has failed, after Deliver().
    virtual void Flush() = 0;
};

class DeferredFiles {
public:
    // Not owned; nullptr puts the immediate writer back.
    static void Install(IDeferredFiles* files);
    // The installed writer, or the immediate one.
    static IDeferredFiles& Current();
};

// Writes at once through DurableFiles and calls `done` before Replace returns.
class ImmediateFiles final : public IDeferredFiles {
public:
    void Replace(std::string path, std::string text, Done done) override;
    void Deliver() override {}
    void Flush() override {}
};

}  // namespace gr
