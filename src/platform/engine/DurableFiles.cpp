/*
 * Forwards whole-file writes and renames to one installed writer, held as a plain pointer that the
 * static calls share. With none installed, both calls end in NoWriter and return false. The
 * recording writer stands in for a real one by listing the requests it gets.
 */
#include "platform/engine/DurableFiles.h"

namespace gr {

namespace {

IDurableFiles* installed = nullptr;

bool NoWriter(std::string* error) {
    if (error) *error = "no durable file writer is installed";
    return false;
}

}  // namespace

void DurableFiles::Install(IDurableFiles* files) {
    installed = files;
}

IDurableFiles* DurableFiles::Installed() {
    return installed;
}

bool DurableFiles::Replace(const std::string& path, std::string_view text, std::string* error) {
    if (installed == nullptr) return NoWriter(error);
    return installed->Replace(path, text, error);
}

bool DurableFiles::Rename(const std::string& from, const std::string& to, std::string* error) {
    if (installed == nullptr) return NoWriter(error);
    return installed->Rename(from, to, error);
}

bool RecordingDurableFiles::Replace(const std::string& path, std::string_view text, std::string* why) {
    // Recorded before the answer is looked at, so refused writes are listed too. The text is
    // copied because a view may not outlive the call.
    writes.push_back({path, std::string(text)});
    if (!answer && why) *why = error;
    return answer;
}

bool RecordingDurableFiles::Rename(const std::string& from, const std::string& to, std::string* why) {
    moves.push_back({from, to});
    if (!answer && why) *why = error;
    return answer;
}

}  // namespace gr
