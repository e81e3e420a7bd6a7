#pragma once

// Read-only game files under the data folder (data/ of the repository, shipped beside the program).
//
// The folder is, in order: the one given to SetDataDir; on the web "/data" (the preloaded file system);
// natively <executable dir>/data, then the first data/ holding core.json found walking up from the
// executable's folder, then walking up from the working folder.
// Paths are relative to that folder, with '/' ("Geodata/cities10.json"); paths leaving it ("../x") or
// absolute ones are refused.

#include <optional>
#include <string>
#include <string_view>

namespace gr {

class Resources {
public:
    static void SetDataDir(std::string path);  // empty: back to the automatic search
    // The data folder, or empty when none was found.
    static const std::string& DataDir();

    static std::string FullPath(std::string_view relPath);
    static bool Exists(std::string_view relPath);
    // The whole file, or nullopt; with error set, *error says why, naming the file as it was opened
    // ("<data folder>/x.json: no such file").
    static std::optional<std::string> ReadText(std::string_view relPath, std::string* error = nullptr);
};

}  // namespace gr
