#pragma once

// Whole-file writes that survive a crash or a power cut: the save, the preferences and every other file the
// game keeps go through the one writer installed here. The platform provides it (PosixDurableFiles in
// platform/os, for the native and the web build); the app installs it at start-up, and so does every test
// and benchmark program. Without one nothing is written and the caller is told why.
//
//   PosixDurableFiles files;                          // the app, once; it must outlive its use
//   DurableFiles::Install(&files);
//   std::string why;
//   if (!DurableFiles::Replace(folder + "/SavedData.json", text, &why)) Log::Error("... {0}", why);
//
//   RecordingDurableFiles recorder;  DurableFiles::Install(&recorder);   // tests: see what was written

#include <string>
#include <string_view>
#include <vector>

namespace gr {

class IDurableFiles {
public:
    virtual ~IDurableFiles() = default;

    // `text` becomes the whole of the file at `path`, whose folder must exist: it is written to
    // "<path>.tmp" beside it and synced to the disk, renamed over `path`, then the folder is synced so that
    // the rename lasts too. A crash at any point leaves either the old file or the new one. False, with the
    // temporary file removed and the reason in *error (when given), when the new text is not in place.
    virtual bool Replace(const std::string& path, std::string_view text, std::string* error) = 0;

    // `from` renamed to `to` in the same folder, then the folder synced. False with the reason in *error.
    virtual bool Rename(const std::string& from, const std::string& to, std::string* error) = 0;
};

class DurableFiles {
public:
    // Not owned; nullptr uninstalls.
    static void Install(IDurableFiles* files);
    static IDurableFiles* Installed();

    // Through the installed writer; without one, false with "no durable file writer is installed".
    static bool Replace(const std::string& path, std::string_view text, std::string* error = nullptr);
    static bool Rename(const std::string& from, const std::string& to, std::string* error = nullptr);
};

// Remembers what it was asked and answers `answer` (with `error` as the reason when false). Touches no file.
class RecordingDurableFiles final : public IDurableFiles {
public:
    struct Write {
        std::string path;
        std::string text;
        bool operator==(const Write&) const = default;
    };
    struct Move {
        std::string from;
        std::string to;
        bool operator==(const Move&) const = default;
    };

    bool Replace(const std::string& path, std::string_view text, std::string* why) override;
    bool Rename(const std::string& from, const std::string& to, std::string* why) override;

    std::vector<Write> writes;
    std::vector<Move> moves;
    bool answer = true;
    std::string error = "refused by the test";
};

}  // namespace gr
