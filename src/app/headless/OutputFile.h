#pragma once

// A file written as a stream that keeps its first failure with the reason. Buffered writes fail late: a
// full disk (or /dev/full) refuses the bytes only when the buffer is flushed, long after the line that filled
// it, and at close for the last of them; Ok() after each batch and Close() at the end catch both.
//
//   OutputFile file;
//   if (!file.Open("events.jsonl")) fail(file.Error());      // "cannot write events.jsonl: No such file..."
//   file.Stream() << line;
//   if (!file.Close()) fail(file.Error());                   // "cannot write events.jsonl: No space left..."

#include <fstream>
#include <memory>
#include <ostream>
#include <string>

namespace gr {

class OutputFile {
public:
    OutputFile();
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates or empties the file.
    bool Open(const std::string& path);
    std::ostream& Stream() { return stream; }
    // No write has failed so far (what is still buffered is not known yet).
    bool Ok() const;
    // Writes what is buffered and closes; false when this or any earlier write failed.
    bool Close();
    // "cannot write <path>: <reason>" after a failure.
    std::string Error() const;

private:
    class Buffer;
    std::string path;
    std::unique_ptr<Buffer> buffer;
    std::ostream stream;
};

}  // namespace gr
