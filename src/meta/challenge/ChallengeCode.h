#pragma once

// Challenge codes: ten characters that name a match (its seed, level and category) and the data it was
// drawn from, so that a friend who types them plays the same targets against the same rivals.
//
//   const std::string code = ChallengeCode::Encode({seed, level, categoryIndex}, dataVersion);  // "4F7K..."
//   ChallengeCode::Decoded d = ChallengeCode::Decode(typed, dataVersion, categoryCount);
//   if (d.problem == ChallengeCode::Problem::None) play(d.match);
//
// Layout: nine payload characters (45 bits, most significant first) and one check character, all from
// Crockford's base 32 ("0-9", "A-Z" without I, L, O, U), so no two characters look alike. The payload is
//   4 bits  the data version's tag (a hash of its name)
//   4 bits  the category's index in the definitions (0-15)
//   6 bits  the level index, 0-63 (later levels are named 63: the level list repeats its last entry
//           long before that)
//   31 bits the seed
// The check character is a weighted sum over GF(32) with a distinct weight per position: every single wrong
// character and every swap of two different characters changes it.
//
// Reading forgives what people do when they copy a code: lower case, spaces and dashes, O for 0, I or L
// for 1. What it cannot read is one of three problems, each with its own message: Foreign (not ten
// characters of the alphabet, or naming a category this data does not have), Mistyped (the check character
// disagrees), Stale (a code of another data version; one in sixteen of those carries this version's tag and
// would pass, the price of ten characters).

#include <cstdint>
#include <string>
#include <string_view>

namespace gr {

class ChallengeCode {
public:
    static constexpr std::size_t kLength = 10;
    static constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    static constexpr int kMaxLevel = 63;
    static constexpr int kMaxCategories = 16;
    static constexpr std::uint32_t kMaxSeed = 0x7FFFFFFFu;

    struct Match {
        std::uint32_t seed = 0;  // 0 ... kMaxSeed
        std::int64_t level = 0;  // 0 ... kMaxLevel once encoded
        int categoryIndex = 0;   // 0 ... kMaxCategories - 1
        friend bool operator==(const Match&, const Match&) = default;
    };

    enum class Problem { None, Foreign, Mistyped, Stale };

    struct Decoded {
        Problem problem = Problem::Foreign;
        Match match;  // with Problem::None
    };

    // Levels past kMaxLevel are named kMaxLevel; the seed keeps its low 31 bits; an index out of range is
    // named 0. Always kLength characters of kAlphabet.
    static std::string Encode(const Match& match, std::string_view dataVersion);
    static Decoded Decode(std::string_view text, std::string_view dataVersion, int categoryCount);

    // What is wrong, in a sentence for the command line and the log ("" for None).
    static std::string Describe(Problem problem);

    // The 4-bit tag of a data version's name.
    static int VersionTag(std::string_view dataVersion);
};

}  // namespace gr
