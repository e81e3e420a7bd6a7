/*
 * Loads, saves, removes and sets aside text files named by a path relative to the persistent
 * folder. GetFullPersitantPath builds the paths, and saving also goes through PrepareFolder, which
 * sees to the target's folder before the write. Loading keeps an absent file apart from one that
 * is there but cannot be read. Writing and renaming are left to DurableFiles.
 */
#include "toolkit/save/PersitantDataUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/engine/DurableFiles.h"
#include "platform/engine/PersistentFolder.h"

namespace gr {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

std::string PersitantDataUtils::GetFullPersitantPath(std::string_view subPath) {
    std::string path = PersistentFolder::Path();
    path += '/';
    path += subPath;
    return path;
}

bool PersitantDataUtils::Exists(std::string_view subPath) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as existing here, while
    // LoadText reports it as missing.
    return fs::exists(fs::symlink_status(GetFullPersitantPath(subPath), ec));
}

PersitantDataUtils::ReadResult PersitantDataUtils::LoadText(std::string_view subPath) {
    ReadResult result;
    const std::string path = GetFullPersitantPath(subPath);
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // Tested before ec, which can be set for a missing file too.
    if (status.type() == fs::file_type::not_found) return result;  // Missing
    // Stays Unreadable through every early return below; only a complete read changes it.
    result.state = ReadResult::State::Unreadable;
    if (ec) {
        result.error = "cannot be examined: " + ec.message();
        return result;
    }
    if (status.type() != fs::file_type::regular) {
        result.error = "not a regular file";
        return result;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        result.error = "cannot be examined: " + ec.message();
        return result;
    }
    if (size > static_cast<std::uintmax_t>(kMaxFileSize)) {
        result.error = "larger than " + std::to_string(kMaxFileSize) + " bytes";
        return result;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        result.error = ErrnoText("cannot be opened");
        return result;
    }
    std::string text;
    text.reserve(static_cast<size_t>(size));
    char buffer[16384];
    for (;;) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, file);
        text.append(buffer, n);
        // A short read means end of file or an error, which ferror tells apart. 20000 bytes arrive
        // as 16384 and then 3616; exactly 16384 need a second read that returns 0.
        if (n == sizeof buffer) continue;
        if (std::ferror(file)) {
            // Built before fclose, which may overwrite errno.
            result.error = ErrnoText("read error");
            std::fclose(file);
            return result;
        }
        break;
    }
    std::fclose(file);
    result.state = ReadResult::State::Read;
    result.text = std::move(text);
    return result;
}

std::optional<std::string> PersitantDataUtils::PrepareFolder(std::string_view subPath, std::string* error) {
    if (!PersistentFolder::EnsureExists()) {
        if (error) *error = "the persistent folder cannot be created";
        return std::nullopt;
    }
    std::string path = GetFullPersitantPath(subPath);
    const std::string folder = fs::path(path).parent_path().string();
    // A subPath like "a/b.json" needs its folder "a" created; a bare file name sits directly in
    // the folder ensured above.
    if (folder != PersistentFolder::Path()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
    }
    return path;
}

bool PersitantDataUtils::SaveText(std::string_view subPath, std::string_view text, std::string* error) {
    const std::optional<std::string> path = PrepareFolder(subPath, error);
    return path && DurableFiles::Replace(*path, text, error);
}

bool PersitantDataUtils::Remove(std::string_view subPath) {
    std::error_code ec;
    return fs::remove(GetFullPersitantPath(subPath), ec);
}

std::string PersitantDataUtils::UtcStamp(std::time_t utc) {
    std::tm tm{};
    gmtime_r(&utc, &tm);
    char buffer[32];
    // A utc of 0 gives 19700101T000000Z, whose 16 characters and terminator fit the buffer.
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &tm);
    return buffer;
}

std::optional<std::string> PersitantDataUtils::MoveAside(std::string_view subPath, std::time_t utcNow,
                                                         std::string* error) {
    const std::string path = GetFullPersitantPath(subPath);
    const std::string stem = path + ".corrupt-" + UtcStamp(utcNow);
    std::string target = stem;
    std::error_code ec;
    // Two moves of one subPath within the same second share a stem, so the second gets "-2" and a
    // third "-3". symlink_status makes a dangling link count as taken, too.
    for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n) target = stem + "-" + std::to_string(n);
    if (!DurableFiles::Rename(path, target, error)) return std::nullopt;
    return target;
}

}  // namespace gr
