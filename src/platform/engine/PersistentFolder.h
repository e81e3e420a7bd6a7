#pragma once

// The folder where the player's save and preferences live: $XDG_DATA_HOME/globerush, by default
// ~/.local/share/globerush. On the web it is /persistent/globerush, an IndexedDB-backed folder that the page
// loads before main() and copies out after each write (platform/os/WebPersistentFolder.js). Tests and the headless runner point it at a temporary folder with SetPath so
// they never touch a real save.
//
// WriteText goes through the installed durable writer (DurableFiles.h): a crash or a power cut mid-write
// never leaves a half file.

#include <optional>
#include <string>
#include <string_view>

namespace gr {

class PersistentFolder {
public:
    static const std::string& Path();
    static void SetPath(std::string path);  // empty: back to the default
    // Creates the folder (and its parents) if needed.
    static bool EnsureExists();

    static std::string FullPath(std::string_view fileName);
    static bool Exists(std::string_view fileName);
    static std::optional<std::string> ReadText(std::string_view fileName, std::string* error = nullptr);
    static bool WriteText(std::string_view fileName, std::string_view text, std::string* error = nullptr);
    static bool Delete(std::string_view fileName);
};

}  // namespace gr
