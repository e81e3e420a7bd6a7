#pragma once

// A durable writer that tells someone after each file it has put in place: the web build's folder lives
// in memory and reaches IndexedDB only when the page copies it out, so every finished write asks for that
// copy (the page queues it: WebPersistentFolder.js). A write that failed asks for nothing. The request is
// a hook so that the rule can be tested natively; IndexedDbSync() (web build only) is the page's
// Module.persistentFolder.requestSync().
//
//   static PosixDurableFiles posix;
//   static SyncedDurableFiles files(posix, SyncedDurableFiles::IndexedDbSync());   // the app, web build
//   DurableFiles::Install(&files);

#include <functional>

#include "platform/engine/DurableFiles.h"

namespace gr {

class SyncedDurableFiles final : public IDurableFiles {
public:
    using SyncHook = std::function<void()>;

    // `files` is not owned and must outlive this writer.
    SyncedDurableFiles(IDurableFiles& files, SyncHook afterWrite);

    bool Replace(const std::string& path, std::string_view text, std::string* error) override;
    bool Rename(const std::string& from, const std::string& to, std::string* error) override;

#if defined(__EMSCRIPTEN__)
    static SyncHook IndexedDbSync();
#endif

private:
    bool Synced(bool written);

    IDurableFiles& files;
    SyncHook afterWrite;
};

}  // namespace gr
