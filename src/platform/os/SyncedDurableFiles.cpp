/*
 * Passes each call to the wrapped writer, then runs the hook on the calling thread if that call
 * succeeded.
 */
#include "platform/os/SyncedDurableFiles.h"

#include <utility>

namespace gr {

SyncedDurableFiles::SyncedDurableFiles(IDurableFiles& files, SyncHook afterWrite)
    : files(files), afterWrite(std::move(afterWrite)) {}

bool SyncedDurableFiles::Replace(const std::string& path, std::string_view text, std::string* error) {
    return Synced(files.Replace(path, text, error));
}

bool SyncedDurableFiles::Rename(const std::string& from, const std::string& to, std::string* error) {
    return Synced(files.Rename(from, to, error));
}

bool SyncedDurableFiles::Synced(bool written) {
    // An empty hook is skipped, since calling an empty std::function throws.
    if (written && afterWrite) afterWrite();
    return written;
}

}  // namespace gr
