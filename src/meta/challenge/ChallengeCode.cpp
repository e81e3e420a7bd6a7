/*
 * Packs a match and a tag of the data version into a 45-bit number and writes it as nine base-32
 * digits and a check digit. Decode undoes this in stages: characters and length, check digit,
 * version tag, then category, and the first stage to fail names the problem. Encode and Decode
 * must agree on the shifts 41, 37 and 31, and changing them, the alphabet or the weights makes
 * codes already shared unreadable or wrong.
 */
#include "meta/challenge/ChallengeCode.h"

#include <array>
#include <optional>

namespace gr {

namespace {

constexpr int kPayloadChars = 9;

// Multiplication in GF(32), modulo the primitive polynomial x^5 + x^2 + 1.
int GfMul(int a, int b) {
    // Adds (by XOR) a copy of a for each set bit of b, doubling a between bits. When doubling
    // reaches bit 5, XOR with 0x25, the polynomial's own bits, brings it back under 32: 16 times 2
    // gives 32, then 5.
    int product = 0;
    for (int i = 0; i < 5; ++i) {
        if (b & (1 << i)) product ^= a;
        a <<= 1;
        if (a & 0x20) a ^= 0x25;
    }
    return product;
}

// alpha^(position + 1): nine distinct non-zero weights, none equal to the check character's own weight 1.
int Weight(int position) {
    int w = 1;
    for (int i = 0; i <= position; ++i) w = GfMul(w, 2);
    return w;
}

// A wrong digit shifts the sum by its difference times a non-zero weight, and a swap by the
// digits' difference times that of the two weights. Neither product can be zero in a field, so
// both errors show.
int CheckValue(const std::array<int, kPayloadChars>& digits) {
    int check = 0;
    for (int i = 0; i < kPayloadChars; ++i) check ^= GfMul(digits[static_cast<size_t>(i)], Weight(i));
    return check;
}

// The value of a character as people copy it, or nothing when no code uses it.
std::optional<int> DigitOf(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    const std::size_t at = ChallengeCode::kAlphabet.find(c);
    if (at == std::string_view::npos) return std::nullopt;
    return static_cast<int>(at);
}

}  // namespace

std::string ChallengeCode::Describe(Problem problem) {
    switch (problem) {
        case Problem::None:
            return "";
        case Problem::Foreign:
            return "not a Globe Rush code (a code is 10 letters and digits, without I, L, O or U)";
        case Problem::Mistyped:
            return "mistyped: a character is wrong or two are swapped (its check character does not match)";
        case Problem::Stale:
            return "made for another version of the game's places: ask for a new code";
    }
    return "";
}

int ChallengeCode::VersionTag(std::string_view dataVersion) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (char c : dataVersion) {
        // The cast makes bytes above 127 hash alike whether char is signed or not, so devices
        // agree on the tag.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    // The three folds bring all eight hex digits of the hash into the lowest one, which becomes
    // the tag.
    h ^= h >> 16;
    h ^= h >> 8;
    h ^= h >> 4;
    return static_cast<int>(h & 0xF);
}

std::string ChallengeCode::Encode(const Match& match, std::string_view dataVersion) {
    // Clamping keeps the level within its six bits, since a larger one would spill into the
    // category: 200 becomes 63, -1 becomes 0.
    const std::uint64_t level =
        static_cast<std::uint64_t>(match.level < 0 ? 0 : (match.level > kMaxLevel ? kMaxLevel : match.level));
    const std::uint64_t category = static_cast<std::uint64_t>(
        match.categoryIndex >= 0 && match.categoryIndex < kMaxCategories ? match.categoryIndex : 0);
    const std::uint64_t bits = (static_cast<std::uint64_t>(VersionTag(dataVersion)) << 41) |
                               (category << 37) | (level << 31) | (match.seed & kMaxSeed);
    std::array<int, kPayloadChars> digits{};
    // The shifts run from 40 down to 0, five bits a digit. Fields do not line up with characters:
    // the first one holds the four tag bits and the category's top bit.
    for (int i = 0; i < kPayloadChars; ++i)
        digits[static_cast<size_t>(i)] = static_cast<int>((bits >> (5 * (kPayloadChars - 1 - i))) & 0x1F);
    std::string code;
    for (int d : digits) code += kAlphabet[static_cast<size_t>(d)];
    code += kAlphabet[static_cast<size_t>(CheckValue(digits))];
    return code;
}

ChallengeCode::Decoded ChallengeCode::Decode(std::string_view text, std::string_view dataVersion,
                                             int categoryCount) {
    // Starts as Foreign, so the early returns below report that without setting it.
    Decoded out;
    std::array<int, kLength> digits{};
    std::size_t n = 0;
    for (char c : text) {
        if (c == ' ' || c == '-' || c == '\t') continue;
        const std::optional<int> d = DigitOf(c);
        // The length test comes before the write, so an eleventh character never lands past the
        // end of the array.
        if (!d || n == kLength) return out;  // Foreign: a character no code has, or too long
        digits[n++] = *d;
    }
    if (n != kLength) return out;

    std::array<int, kPayloadChars> payload{};
    std::uint64_t bits = 0;
    for (int i = 0; i < kPayloadChars; ++i) {
        payload[static_cast<size_t>(i)] = digits[static_cast<size_t>(i)];
        bits = (bits << 5) | static_cast<std::uint64_t>(digits[static_cast<size_t>(i)]);
    }
    // Checked before the tag, because a typing error in the first character could change the tag
    // and be reported as Stale.
    if (CheckValue(payload) != digits[kLength - 1]) {
        out.problem = Problem::Mistyped;
        return out;
    }
    if (static_cast<int>((bits >> 41) & 0xF) != VersionTag(dataVersion)) {
        out.problem = Problem::Stale;
        return out;
    }
    const int category = static_cast<int>((bits >> 37) & 0xF);
    // Tested after the tag, as an index means something only within the data it was made for. The
    // four bits can name 15 even when there are fewer categories.
    if (category >= categoryCount) return out;  // Foreign: this data has no such category
    out.problem = Problem::None;
    out.match.categoryIndex = category;
    out.match.level = static_cast<std::int64_t>((bits >> 31) & 0x3F);
    out.match.seed = static_cast<std::uint32_t>(bits & kMaxSeed);
    return out;
}

}  // namespace gr
