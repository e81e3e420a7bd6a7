/*
 * Puts a file buffer under an ostream that records the errno of its first failed write, flush or
 * close, since a stream by itself reports only that something failed. The overrides clear errno,
 * call the base filebuf and note a bad result; Ok and Close combine that record with the stream's
 * badbit, and Error turns it into text.
 */
#include "app/headless/OutputFile.h"

#include <cerrno>
#include <cstring>

namespace gr {

// std::filebuf that notes errno at the first write, flush or close that fails, before anything else can
// overwrite it.
class OutputFile::Buffer : public std::filebuf {
public:
    int error = 0;

    void Note() {
        // EIO stands in when the library set no errno, so a recorded failure cannot pass for 0,
        // which means none.
        if (error == 0) error = errno != 0 ? errno : EIO;
    }
    bool CloseNoting() {
        errno = 0;
        if (close() == nullptr) {
            Note();
            return false;
        }
        // The close itself can succeed after an earlier write has failed.
        return error == 0;
    }

protected:
    int_type overflow(int_type c) override {
        errno = 0;
        const int_type result = std::filebuf::overflow(c);
        if (traits_type::eq_int_type(result, traits_type::eof())) Note();
        return result;
    }
    std::streamsize xsputn(const char_type* s, std::streamsize count) override {
        errno = 0;
        const std::streamsize written = std::filebuf::xsputn(s, count);
        if (written < count) Note();
        return written;
    }
    int sync() override {
        errno = 0;
        const int result = std::filebuf::sync();
        if (result != 0) Note();
        return result;
    }
};

// The buffer must be declared before the stream, which is built on its pointer.
OutputFile::OutputFile() : buffer(std::make_unique<Buffer>()), stream(buffer.get()) {}

OutputFile::~OutputFile() {
    // A failure of this close goes unreported; call Close first to learn of it.
    if (buffer->is_open()) buffer->close();
}

bool OutputFile::Open(const std::string& filePath) {
    path = filePath;
    errno = 0;
    if (buffer->open(path, std::ios::out | std::ios::binary | std::ios::trunc) == nullptr) {
        buffer->Note();
        stream.setstate(std::ios::badbit);
        return false;
    }
    return true;
}

bool OutputFile::Ok() const {
    return buffer->error == 0 && !stream.bad();
}

bool OutputFile::Close() {
    if (!buffer->is_open()) return Ok();
    return buffer->CloseNoting() && !stream.bad();
}

std::string OutputFile::Error() const {
    const int error = buffer->error != 0 ? buffer->error : EIO;
    return "cannot write " + path + ": " + std::strerror(error);
}

}  // namespace gr
