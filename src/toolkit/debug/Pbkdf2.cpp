/*
 * Computes SHA-256 digests, keyed digests and password-derived keys, and converts bytes to and
 * from hex text. Sha256State gathers input into 64-byte blocks, folds each full block into eight
 * running words, and pads the remainder in Final. Hmac holds two such states already fed with the
 * key and copies them for each message; Pbkdf2HmacSha256 chains those calls, feeding each result
 * into the next. A state is spent once Final has run, because the padding has been mixed into it.
 */
#include "toolkit/debug/Pbkdf2.h"

#include <algorithm>
#include <cstring>

namespace gr {
namespace {

constexpr std::uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must stay within 1 to 31: with 0 the left shift would be by 32, which is undefined for a
// 32-bit value.
constexpr std::uint32_t Rotr(std::uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

class Sha256State {
public:
    void Update(const std::uint8_t* data, std::size_t size) {
        total += size;
        while (size > 0) {
            // `used` is below 64 here, so at least one byte is taken and the loop advances. With
            // 60 bytes held and 10 arriving, 4 complete the block and 6 start the next.
            const std::size_t take = std::min<std::size_t>(size, 64 - used);
            std::memcpy(block + used, data, take);
            used += take;
            data += take;
            size -= take;
            if (used == 64) {
                Compress();
                used = 0;
            }
        }
    }
    void Update(std::string_view text) {
        Update(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    }
    Sha256Digest Final() {
        // Taken before padding, because the Update calls below also add to `total`.
        const std::uint64_t bits = total * 8;
        const std::uint8_t one = 0x80;
        Update(&one, 1);
        // Zeros run up to offset 56, leaving 8 bytes for the length. A 3-byte message gets the
        // marker, 52 zeros and the length in one block; a 60-byte one has no room left, so its
        // padding spills into a second block.
        const std::uint8_t zero = 0;
        while (used != 56) Update(&zero, 1);
        std::uint8_t length[8];
        for (int i = 0; i < 8; ++i) length[i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
        // These 8 bytes fill the block exactly, so Update compresses it and h holds the final
        // words.
        Update(length, 8);
        Sha256Digest out{};
        for (int i = 0; i < 8; ++i)
            for (int b = 0; b < 4; ++b) out[4 * i + b] = static_cast<std::uint8_t>(h[i] >> (24 - 8 * b));
        return out;
    }

private:
    void Compress() {
        std::uint32_t w[64];
        // Words are assembled with the first byte highest, so the result does not depend on the
        // machine's byte order.
        for (int i = 0; i < 16; ++i)
            w[i] = (std::uint32_t{block[4 * i]} << 24) | (std::uint32_t{block[4 * i + 1]} << 16) |
                   (std::uint32_t{block[4 * i + 2]} << 8) | std::uint32_t{block[4 * i + 3]};
        // Each new word is built from words 2, 7, 15 and 16 places back, so the array has to be
        // filled in ascending order.
        for (int i = 16; i < 64; ++i) {
            const std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
        for (int i = 0; i < 64; ++i) {
            const std::uint32_t s1 = Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25);
            const std::uint32_t ch = (e & f) ^ (~e & g);
            const std::uint32_t t1 = k + s1 + ch + kRound[i] + w[i];
            const std::uint32_t s0 = Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22);
            const std::uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
            const std::uint32_t t2 = s0 + maj;
            // Values move down one place starting from the end, so that each is read before it is
            // overwritten; e needs the old d, and a is replaced last.
            k = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        // The block's result is added to the previous words rather than replacing them, which
        // carries all earlier blocks into the digest.
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
        h[5] += f;
        h[6] += g;
        h[7] += k;
    }

    std::uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                          0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::uint8_t block[64] = {};
    std::size_t used = 0;
    std::uint64_t total = 0;
};

// HMAC with the key's inner and outer pads hashed once, so each PBKDF2 iteration costs two compressions
// of the message instead of four.
class Hmac {
public:
    explicit Hmac(std::string_view key) {
        std::uint8_t padded[64] = {};
        // A key of exactly 64 bytes is used as it is; a longer one is replaced by its 32-byte
        // digest. Whatever is shorter than 64 stays filled up with zeros.
        if (key.size() > 64) {
            const Sha256Digest digest = Sha256(key);
            std::memcpy(padded, digest.data(), digest.size());
        } else {
            std::memcpy(padded, key.data(), key.size());
        }
        std::uint8_t ipad[64], opad[64];
        for (int i = 0; i < 64; ++i) {
            ipad[i] = padded[i] ^ 0x36;
            opad[i] = padded[i] ^ 0x5c;
        }
        // Each pad is exactly one block, so it is compressed at once and the stored states have an
        // empty buffer.
        inner.Update(ipad, 64);
        outer.Update(opad, 64);
    }
    Sha256Digest Mac(const std::uint8_t* data, std::size_t size) const {
        // Works on copies, since Final alters the state; the keyed originals stay ready for the
        // next message.
        Sha256State in = inner;
        in.Update(data, size);
        const Sha256Digest innerDigest = in.Final();
        Sha256State out = outer;
        out.Update(innerDigest.data(), innerDigest.size());
        return out.Final();
    }

private:
    Sha256State inner;
    Sha256State outer;
};

}  // namespace

Sha256Digest Sha256(std::string_view data) {
    Sha256State state;
    state.Update(data);
    return state.Final();
}

Sha256Digest HmacSha256(std::string_view key, std::string_view message) {
    return Hmac(key).Mac(reinterpret_cast<const std::uint8_t*>(message.data()), message.size());
}

std::vector<std::uint8_t> Pbkdf2HmacSha256(std::string_view password, std::string_view salt, int iterations,
                                           std::size_t length) {
    if (iterations < 1) iterations = 1;
    // Built once for all blocks and iterations, as the password does not change.
    const Hmac mac(password);
    std::vector<std::uint8_t> out;
    out.reserve(length);
    // Each pass yields up to 32 bytes, and numbering starts at 1. A length of 40 takes 32 bytes
    // from block 1 and 8 from block 2; a length of 0 gives an empty key.
    for (std::uint32_t blockIndex = 1; out.size() < length; ++blockIndex) {
        std::vector<std::uint8_t> first(salt.begin(), salt.end());
        // The block number follows the salt, highest byte first (block 1 adds 0, 0, 0, 1), so that
        // blocks of the same key differ.
        for (int b = 0; b < 4; ++b) first.push_back(static_cast<std::uint8_t>(blockIndex >> (24 - 8 * b)));
        Sha256Digest u = mac.Mac(first.data(), first.size());
        Sha256Digest t = u;
        // Starts at 1 because the first MAC is already in t. Every later u is the MAC of the one
        // before, and t gathers the XOR of them all.
        for (int i = 1; i < iterations; ++i) {
            u = mac.Mac(u.data(), u.size());
            for (std::size_t j = 0; j < t.size(); ++j) t[j] ^= u[j];
        }
        for (std::size_t j = 0; j < t.size() && out.size() < length; ++j) out.push_back(t[j]);
    }
    return out;
}

std::string ToHex(const std::uint8_t* bytes, std::size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // High half first: the byte 0x3f becomes "3f".
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 15]);
    }
    return text;
}

// `ok` is written unconditionally and so must not be null. Empty text is valid and gives no bytes
// with *ok true.
std::vector<std::uint8_t> FromHex(std::string_view hex, bool* ok) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::vector<std::uint8_t> bytes;
    *ok = hex.size() % 2 == 0;
    // Odd lengths never enter the loop, which keeps hex[i + 1] within the text.
    for (std::size_t i = 0; *ok && i < hex.size(); i += 2) {
        const int hi = digit(hex[i]), lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0) {
            *ok = false;
            break;
        }
        bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    // Drops the bytes decoded before a bad digit, so a caller cannot mistake them for a result.
    if (!*ok) bytes.clear();
    return bytes;
}

}  // namespace gr
