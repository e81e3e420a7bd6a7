/*
 * Turns a password into a salted record, keeps it as JSON and checks typed text against it. Create
 * derives the hash and Store writes it through ToJson; Load reads it back through FromJson, which
 * refuses incomplete or out-of-range records. Matches repeats the derivation with the salt and
 * iteration count held in the record, so changing the default count does not invalidate stored
 * ones.
 */
#include "toolkit/debug/DebugPassword.h"

#include <random>

#include <nlohmann/json.hpp>

#include "platform/engine/PersistentFolder.h"
#include "toolkit/debug/Pbkdf2.h"

namespace gr {
namespace {

// Written into each record and compared exactly on loading, so changing it makes existing files
// unreadable.
constexpr const char* kKdfName = "pbkdf2-hmac-sha256";
// Past this a check would freeze the game for minutes: a record asking more is not one we wrote.
constexpr int kMaxIterations = 10000000;

// The view borrows the bytes, so the vector must outlive it; the explicit size keeps zero bytes in
// the salt from cutting it short.
std::string_view AsText(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

DebugPassword DebugPassword::Create(std::string_view password, int iterations) {
    DebugPassword record;
    record.iterations = iterations < 1 ? 1 : iterations;
    std::random_device device;
    record.salt.resize(kSaltBytes);
    for (std::uint8_t& byte : record.salt) byte = static_cast<std::uint8_t>(device() & 0xff);
    record.hash = Pbkdf2HmacSha256(password, AsText(record.salt), record.iterations, kKeyBytes);
    return record;
}

bool DebugPassword::Store(std::string_view password, std::string* error, int iterations) {
    if (!PersistentFolder::EnsureExists()) {
        if (error) *error = "cannot create " + PersistentFolder::Path();
        return false;
    }
    return PersistentFolder::WriteText(kFileName, Create(password, iterations).ToJson(), error);
}

std::optional<DebugPassword> DebugPassword::Load(std::string* error) {
    // No file simply means no password was set, so *error is left alone, unlike a file that exists
    // but cannot be read.
    if (!PersistentFolder::Exists(kFileName)) return std::nullopt;
    std::string why;
    std::optional<std::string> text = PersistentFolder::ReadText(kFileName, &why);
    if (!text) {
        if (error) *error = std::string(kFileName) + ": " + why;
        return std::nullopt;
    }
    return FromJson(*text, error);
}

std::string DebugPassword::ToJson() const {
    nlohmann::json entry = {
        {"kdf", kKdfName}, {"iterations", iterations}, {"salt", ToHex(salt)}, {"hash", ToHex(hash)}};
    return nlohmann::json{{"debugPassword", entry}}.dump(2) + "\n";
}

std::optional<DebugPassword> DebugPassword::FromJson(std::string_view text, std::string* error) {
    auto fail = [error](const char* why) -> std::optional<DebugPassword> {
        if (error) *error = std::string(kFileName) + ": " + why;
        return std::nullopt;
    };
    // The false turns exceptions off: malformed text comes back as a discarded value and ends as
    // an ordinary failure.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
    const auto entry = doc.find("debugPassword");
    if (entry == doc.end() || !entry->is_object()) return fail("no debugPassword record");
    const auto kdf = entry->find("kdf");
    if (kdf == entry->end() || !kdf->is_string() || kdf->get<std::string>() != kKdfName)
        return fail("unknown kdf");
    const auto count = entry->find("iterations");
    if (count == entry->end() || !count->is_number_integer()) return fail("iterations: expected an integer");
    // Read wide and range-checked before narrowing, so a count such as 5000000000 is refused
    // instead of wrapping into some other int.
    const long long n = count->get<long long>();
    if (n < 1 || n > kMaxIterations) return fail("iterations out of range");
    DebugPassword record;
    record.iterations = static_cast<int>(n);
    for (auto [key, field] : {std::pair{"salt", &record.salt}, std::pair{"hash", &record.hash}}) {
        const auto value = entry->find(key);
        bool ok = false;
        if (value != entry->end() && value->is_string()) *field = FromHex(value->get<std::string>(), &ok);
        if (!ok || field->empty())
            return fail(key == std::string_view("salt") ? "salt: expected hex bytes"
                                                        : "hash: expected hex bytes");
    }
    return record;
}

bool DebugPassword::Matches(std::string_view typed) const {
    // With no hash bytes the loop below would compare nothing and accept every password.
    if (hash.empty()) return false;
    // Deriving as many bytes as the stored hash has keeps the loop's indexing within both arrays.
    const std::vector<std::uint8_t> derived = Pbkdf2HmacSha256(typed, AsText(salt), iterations, hash.size());
    std::uint8_t difference = 0;
    // Differing bits are gathered with no early exit: 0x5a against 0x5b leaves 1, and later equal
    // bytes cannot clear it.
    for (std::size_t i = 0; i < hash.size(); ++i) difference |= derived[i] ^ hash[i];
    return difference == 0;
}

}  // namespace gr
