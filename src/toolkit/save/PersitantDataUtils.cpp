#include "toolkit/save/PersitantDataUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/engine/PersistentFolder.h"

namespace gr {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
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

// Makes a rename in `folder` durable. Some file systems cannot open or sync a folder; the rename has happened
// by then, so that only weakens the guarantee against power cuts and is not a failed save.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    Fsync(fd);
    ::close(fd);
}

}  // namespace

std::string PersitantDataUtils::GetFullPersitantPath(std::string_view subPath) {
    std::string path = PersistentFolder::Path();
    path += '/';
    path += subPath;
    return path;
}

bool PersitantDataUtils::Exists(std::string_view subPath) {
    struct stat st {};
    return ::lstat(GetFullPersitantPath(subPath).c_str(), &st) == 0;
}

PersitantDataUtils::ReadResult PersitantDataUtils::LoadText(std::string_view subPath) {
    ReadResult result;
    const std::string path = GetFullPersitantPath(subPath);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return result;  // Missing
        result.state = ReadResult::State::Unreadable;
        result.error = ErrnoText("cannot be examined");
        return result;
    }
    result.state = ReadResult::State::Unreadable;
    if (!S_ISREG(st.st_mode)) {
        result.error = "not a regular file";
        return result;
    }
    if (st.st_size > kMaxFileSize) {
        result.error = "larger than " + std::to_string(kMaxFileSize) + " bytes";
        return result;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.error = ErrnoText("cannot be opened");
        return result;
    }
    std::string text;
    text.reserve(static_cast<size_t>(st.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.error = ErrnoText("read error");
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    result.state = ReadResult::State::Read;
    result.text = std::move(text);
    return result;
}

bool PersitantDataUtils::SaveText(std::string_view subPath, std::string_view text, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (!PersistentFolder::EnsureExists()) return fail("the persistent folder cannot be created");
    const std::string path = GetFullPersitantPath(subPath);
    const std::string folder = fs::path(path).parent_path().string();
    if (folder != PersistentFolder::Path()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
    }
    const std::string temp = path + ".tmp";

    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(ErrnoText("cannot create the temporary file"));
    // The data must be on the disk before the rename makes it the save, or a power cut could leave the new
    // name pointing at an empty file.
    std::string why;
    if (!WriteAll(fd, text)) {
        why = ErrnoText("write error");
    } else if (Fsync(fd) != 0) {
        why = ErrnoText("sync error");
    }
    if (::close(fd) != 0 && why.empty()) why = ErrnoText("close error");
    if (!why.empty()) {
        ::unlink(temp.c_str());
        return fail(std::move(why));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        std::string why = ErrnoText("cannot replace the old file");
        ::unlink(temp.c_str());
        return fail(std::move(why));
    }
    SyncFolder(folder);
    return true;
}

std::string PersitantDataUtils::UtcStamp(std::time_t utc) {
    std::tm tm{};
    gmtime_r(&utc, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &tm);
    return buffer;
}

std::optional<std::string> PersitantDataUtils::MoveAside(std::string_view subPath, std::time_t utcNow,
                                                         std::string* error) {
    const std::string path = GetFullPersitantPath(subPath);
    const std::string stem = path + ".corrupt-" + UtcStamp(utcNow);
    std::string target = stem;
    struct stat st {};
    for (int n = 2; ::lstat(target.c_str(), &st) == 0; ++n) target = stem + "-" + std::to_string(n);
    if (::rename(path.c_str(), target.c_str()) != 0) {
        if (error) *error = ErrnoText("cannot be renamed");
        return std::nullopt;
    }
    SyncFolder(fs::path(path).parent_path().string());
    return target;
}

}  // namespace gr
