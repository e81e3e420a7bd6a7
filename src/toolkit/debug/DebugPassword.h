#pragma once

// The debug panel's password, a setting of the installed game rather than of the code: the file
// "debug-settings.json" in the persistent folder holds a salted PBKDF2-HMAC-SHA-256 hash of it, never the
// password itself. Without that file (or with a damaged one) no password is accepted, so the locked debug
// content cannot be opened. `globerush --set-debug-password` writes it.
//
//   std::string why;
//   if (!DebugPassword::Store("hunter2", &why)) ...        // a fresh random salt each time
//   std::optional<DebugPassword> expected = DebugPassword::Load();
//   bool ok = expected && expected->Matches(typed);

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gr {

class DebugPassword {
public:
    static constexpr const char* kFileName = "debug-settings.json";
    static constexpr int kIterations = 200000;
    static constexpr std::size_t kSaltBytes = 16;
    static constexpr std::size_t kKeyBytes = 32;

    // A record for that password with a fresh random salt.
    static DebugPassword Create(std::string_view password, int iterations = kIterations);
    // Writes Create(password) to the persistent folder. False, with *error, when it cannot be written.
    static bool Store(std::string_view password, std::string* error = nullptr, int iterations = kIterations);
    // The stored record; nullopt when there is none or it cannot be read (then *error, when given, says
    // why; a missing file leaves it empty).
    static std::optional<DebugPassword> Load(std::string* error = nullptr);

    // The record as the file holds it, and back (nullopt when the text is not such a record).
    std::string ToJson() const;
    static std::optional<DebugPassword> FromJson(std::string_view text, std::string* error = nullptr);

    // Whether the typed text is the password; the comparison takes the same time wherever it differs.
    bool Matches(std::string_view typed) const;

    int iterations = kIterations;
    std::vector<std::uint8_t> salt;
    std::vector<std::uint8_t> hash;
};

}  // namespace gr
