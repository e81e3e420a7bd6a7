#pragma once

// The durable writer of both builds (DurableFiles.h), over the POSIX file calls: open, write, fsync,
// rename, and an fsync of the folder. On the web the same calls reach Emscripten's in-memory file system,
// where a sync has nothing to wait for.

#include "platform/engine/DurableFiles.h"

namespace gr {

class PosixDurableFiles final : public IDurableFiles {
public:
    // Errors: "cannot create the temporary file: <system reason>", "write error: ...", "sync error: ...",
    // "close error: ...", "cannot replace the old file: ...".
    bool Replace(const std::string& path, std::string_view text, std::string* error) override;
    // Error: "cannot be renamed: <system reason>".
    bool Rename(const std::string& from, const std::string& to, std::string* error) override;
};

}  // namespace gr
