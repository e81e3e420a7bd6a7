/*
 * Checks that a path is relative without parent steps, and reads whole files as unmodified bytes.
 */
#include "platform/engine/TextFile.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace gr {

namespace fs = std::filesystem;

bool TextFile::IsRelativeInside(std::string_view path) {
    if (path.empty()) return false;
    const fs::path p{std::string(path)};
    // On Windows "C:x" and "\x" are not absolute yet still carry a root, hence the extra tests.
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

std::optional<std::string> TextFile::Read(const fs::path& path, std::string* why) {
    auto fail = [why](const char* reason) -> std::optional<std::string> {
        if (why) *why = reason;
        return std::nullopt;
    };
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return fail("no such file");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets failbit on text, not on in, so it yields an empty string.
    if (in.bad()) return fail("read error");
    return std::move(text).str();
}

}  // namespace gr
