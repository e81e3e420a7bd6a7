#pragma once

// Whole-file reads and the relative-path rule shared by the data folder (Resources) and the persistent
// folder (PersistentFolder), so both refuse the same paths and explain a failed read in the same words.
//
//     std::string why;
//     if (!TextFile::IsRelativeInside(name)) ...
//     std::optional<std::string> text = TextFile::Read(folder / name, &why);   // why: "no such file"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace gr {

class TextFile {
public:
    // A relative path that stays inside its folder: not empty, no root, no ".." part.
    static bool IsRelativeInside(std::string_view path);
    // The whole file, or nullopt with *why (when given) set to "no such file", "cannot be opened" or
    // "read error".
    static std::optional<std::string> Read(const std::filesystem::path& path, std::string* why = nullptr);
};

}  // namespace gr
