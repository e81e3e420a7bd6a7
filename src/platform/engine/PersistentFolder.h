#pragma once

// The folder where the player's save and preferences live: $XDG_DATA_HOME/globerush, by default
// ~/.local/share/globerush. The web build points it at its IndexedDB-backed folder with SetPath; tests and
// the headless runner point it at a temporary folder so they never touch a real save.
//
// Writes go to a temporary file renamed over the old one, so a crash mid-write never leaves a half file.
// The after-write hook (the web build syncs IndexedDB there) runs after each successful write or delete.

#include <functional>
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

    static void SetAfterWriteHook(std::function<void()> hook);
};

}  // namespace gr
