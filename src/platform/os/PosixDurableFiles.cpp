#include "platform/os/PosixDurableFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

namespace gr {

namespace {

std::string ErrnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// Writes all of text, retrying short writes and interruptions.
bool WriteAll(int fd, std::string_view text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

int Fsync(int fd) {
    int r;
    do {
        r = ::fsync(fd);
    } while (r != 0 && errno == EINTR);
    return r;
}

// Makes a rename in the folder of `path` durable. Some file systems cannot open or sync a folder; the rename
// has happened by then, so that only weakens the guarantee against power cuts and is not a failure.
void SyncFolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    Fsync(fd);
    ::close(fd);
}

}  // namespace

bool PosixDurableFiles::Replace(const std::string& path, std::string_view text, std::string* error) {
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, ErrnoText("cannot create the temporary file"));
    // The data must be on the disk before the rename puts it in place, or a power cut could leave the name
    // pointing at an empty file.
    std::string why;
    if (!WriteAll(fd, text)) {
        why = ErrnoText("write error");
    } else if (Fsync(fd) != 0) {
        why = ErrnoText("sync error");
    }
    if (::close(fd) != 0 && why.empty()) why = ErrnoText("close error");
    if (!why.empty()) {
        ::unlink(temp.c_str());
        return Fail(error, std::move(why));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        why = ErrnoText("cannot replace the old file");
        ::unlink(temp.c_str());
        return Fail(error, std::move(why));
    }
    SyncFolderOf(path);
    return true;
}

bool PosixDurableFiles::Rename(const std::string& from, const std::string& to, std::string* error) {
    if (::rename(from.c_str(), to.c_str()) != 0) return Fail(error, ErrnoText("cannot be renamed"));
    SyncFolderOf(to);
    return true;
}

}  // namespace gr
