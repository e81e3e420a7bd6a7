/*
 * Turns a path relative to the data folder into a file on disk and reads it whole. DataDir picks
 * the folder: the override when one is set, otherwise the result of a search. Exists and ReadText
 * check the relative path, then the folder, before touching the file; FullPath only joins the two.
 */
#include "platform/engine/Resources.h"

#include <filesystem>
#include <system_error>

#include "platform/engine/TextFile.h"

namespace gr {

namespace fs = std::filesystem;

namespace {

std::string& OverrideDir() {
    static std::string dir;
    return dir;
}

#if !defined(__EMSCRIPTEN__)  // the web build's data is always at /data
bool HasCoreFile(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "core.json", ec);
}

std::string SearchUpFrom(fs::path start) {
    std::error_code ec;
    for (fs::path dir = start; !dir.empty(); dir = dir.parent_path()) {
        if (HasCoreFile(dir / "data")) return (dir / "data").string();
        // A root path is its own parent, so without this stop the loop would never end.
        if (dir == dir.parent_path()) break;
    }
    return {};
}
#endif

std::string FindDataDir() {
#if defined(__EMSCRIPTEN__)
    return "/data";
#else
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path beside = exe.parent_path() / "data";
        // Taken even without core.json, which only the upward search demands. For
        // /opt/game/bin/app, /opt/game/bin/data is tried first, then /opt/game/data if it holds
        // core.json.
        if (fs::is_directory(beside, ec)) return beside.string();
        if (std::string found = SearchUpFrom(exe.parent_path()); !found.empty()) return found;
    }
    const fs::path cwd = fs::current_path(ec);
    if (!ec)
        if (std::string found = SearchUpFrom(cwd); !found.empty()) return found;
    return {};
#endif
}

}  // namespace

void Resources::SetDataDir(std::string path) {
    OverrideDir() = std::move(path);
}

const std::string& Resources::DataDir() {
    if (!OverrideDir().empty()) return OverrideDir();
    // Searched once, on the first call without an override; an empty result is kept too, so a
    // folder created later goes unnoticed.
    static const std::string found = FindDataDir();
    return found;
}

std::string Resources::FullPath(std::string_view relPath) {
    const std::string& dir = DataDir();
    // With no folder the path comes back as given, and so resolves against the working folder.
    if (dir.empty()) return std::string(relPath);
    return (fs::path(dir) / std::string(relPath)).string();
}

bool Resources::Exists(std::string_view relPath) {
    if (!TextFile::IsRelativeInside(relPath) || DataDir().empty()) return false;
    std::error_code ec;
    return fs::is_regular_file(FullPath(relPath), ec);
}

std::optional<std::string> Resources::ReadText(std::string_view relPath, std::string* error) {
    auto fail = [&](const std::string& file, const std::string& why) -> std::optional<std::string> {
        if (error) *error = file + ": " + why;
        return std::nullopt;
    };
    // Named as the data folder's own until a file is really opened.
    const std::string named = "data/" + std::string(relPath);
    if (!TextFile::IsRelativeInside(relPath)) return fail(named, "not a path inside the data folder");
    if (DataDir().empty()) return fail(named, "no data folder found");
    const std::string path = FullPath(relPath);
    std::string why;
    std::optional<std::string> text = TextFile::Read(path, &why);
    if (!text) return fail(path, why);
    return text;
}

}  // namespace gr
