/*
 * Resolves one folder for persistent data and reads, writes, tests and deletes text files in it.
 * Path picks the override if one is set, otherwise the default, and the file operations build
 * their paths from it through FullPath. They check the name with TextFile::IsRelativeInside before
 * touching the disk. Failures come back as false or nullopt, with a reason where the caller passed
 * an error string.
 */
#include "platform/engine/PersistentFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/engine/DurableFiles.h"
#include "platform/engine/Log.h"
#include "platform/engine/TextFile.h"

namespace gr {

namespace fs = std::filesystem;

namespace {

std::string& OverridePath() {
    static std::string path;
    return path;
}

// Only an absolute XDG_DATA_HOME counts: "/data" is used, while "data" falls through to HOME, and
// without HOME the temporary directory serves.
std::string DefaultPath() {
#if defined(__EMSCRIPTEN__)
    return "/persistent/globerush";
#else
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / "globerush").string();
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return (fs::path(home) / ".local" / "share" / "globerush").string();
    return (fs::temp_directory_path() / "globerush").string();
#endif
}

}  // namespace

const std::string& PersistentFolder::Path() {
    if (!OverridePath().empty()) return OverridePath();
    // Computed once, on the first call without an override, so later changes to the environment
    // are not seen.
    static const std::string defaultPath = DefaultPath();
    return defaultPath;
}

void PersistentFolder::SetPath(std::string path) {
    OverridePath() = std::move(path);
}

bool PersistentFolder::EnsureExists() {
    std::error_code ec;
    if (fs::is_directory(Path(), ec)) return true;
    fs::create_directories(Path(), ec);
    // Tests ec and not the return value, because create_directories also returns false when the
    // folder already exists.
    if (ec) {
        Log::Error("Cannot create the persistent folder {0}: {1}", Path(), ec.message());
        return false;
    }
    return true;
}

// Does no check itself: an absolute name would replace the folder in the / operator, so callers
// check the name first.
std::string PersistentFolder::FullPath(std::string_view fileName) {
    return (fs::path(Path()) / std::string(fileName)).string();
}

bool PersistentFolder::Exists(std::string_view fileName) {
    if (!TextFile::IsRelativeInside(fileName)) return false;
    std::error_code ec;
    return fs::is_regular_file(FullPath(fileName), ec);
}

std::optional<std::string> PersistentFolder::ReadText(std::string_view fileName, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = std::string(fileName) + ": " + why;
        return std::nullopt;
    };
    if (!TextFile::IsRelativeInside(fileName)) return fail("not a file name inside the persistent folder");
    std::string why;
    std::optional<std::string> text = TextFile::Read(FullPath(fileName), &why);
    if (!text) return fail(why);
    return text;
}

bool PersistentFolder::WriteText(std::string_view fileName, std::string_view text, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = std::string(fileName) + ": " + why;
        return false;
    };
    if (!TextFile::IsRelativeInside(fileName)) return fail("not a file name inside the persistent folder");
    if (!EnsureExists()) return fail("the persistent folder cannot be created");
    const fs::path full = FullPath(fileName);
    std::error_code ec;
    // A name may contain subfolders: "a/b.json" needs "a" to exist before the file is written.
    fs::create_directories(full.parent_path(), ec);
    std::string why;
    if (!DurableFiles::Replace(full.string(), text, &why)) return fail(why);
    return true;
}

bool PersistentFolder::Delete(std::string_view fileName) {
    if (!TextFile::IsRelativeInside(fileName)) return false;
    std::error_code ec;
    return fs::remove(FullPath(fileName), ec);
}

}  // namespace gr
