#pragma once

// Key-value preferences (ints, floats, strings), kept in "prefs.json" in the persistent folder.
// Loaded on first use (and again if the persistent folder moves); every change is written through at once,
// so nothing is lost if the program is killed; Save() writes again on demand.
// A key holds one type: GetInt on a key stored as a float or string gives the default. A damaged file is
// reported (warning) and read as empty.

#include <string>
#include <string_view>

namespace gr {

class Preferences {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();
    // Forgets what is in memory; the next access reads the file again.
    static void Reload();

    static constexpr const char* kFileName = "prefs.json";
};

}  // namespace gr
