#pragma once

// SHA-256, HMAC-SHA-256 and PBKDF2-HMAC-SHA-256, self-contained so that the native and the web builds hash
// the debug password the same way without a crypto library.
//
//   std::array<std::uint8_t, 32> digest = Sha256(bytes);
//   std::vector<std::uint8_t> key = Pbkdf2HmacSha256(password, salt, 200000, 32);

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gr {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest Sha256(std::string_view data);
Sha256Digest HmacSha256(std::string_view key, std::string_view message);
// A derived key of `length` bytes; iterations below 1 count as 1.
std::vector<std::uint8_t> Pbkdf2HmacSha256(std::string_view password, std::string_view salt, int iterations,
                                           std::size_t length);

std::string ToHex(const std::uint8_t* bytes, std::size_t count);
inline std::string ToHex(const std::vector<std::uint8_t>& bytes) {
    return ToHex(bytes.data(), bytes.size());
}
// Empty result with *ok false when the text is not an even run of hex digits.
std::vector<std::uint8_t> FromHex(std::string_view hex, bool* ok);

}  // namespace gr
