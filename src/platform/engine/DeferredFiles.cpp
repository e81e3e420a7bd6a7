/*
 * Chooses the writer that deferred saves go through, falling back to one that finishes the write
 * inside the call.
 */
#include "platform/engine/DeferredFiles.h"

#include "platform/engine/DurableFiles.h"

namespace gr {

namespace {

IDeferredFiles* installed = nullptr;

}  // namespace

void DeferredFiles::Install(IDeferredFiles* files) {
    installed = files;
}

IDeferredFiles& DeferredFiles::Current() {
    // Built on first use and kept until exit, so the returned reference does not dangle.
    static ImmediateFiles immediate;
    return installed != nullptr ? *installed : immediate;
}

void ImmediateFiles::Replace(std::string path, std::string text, Done done) {
    std::string error;
    const bool written = DurableFiles::Replace(path, text, &error);
    if (done) done(written, error);
}

}  // namespace gr
