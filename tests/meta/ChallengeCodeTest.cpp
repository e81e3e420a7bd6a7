/*
 * Checks match codes and calendar days purely through their public calls. For codes, Encode and
 * Decode run as a pair under one data version and category count, and each damaged text must come
 * back with its own problem: foreign, mistyped or stale. For days, parsing must refuse whatever is
 * not a real date in the exact form, and day numbers must agree with the printed text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meta/challenge/ChallengeCode.h"
#include "toolkit/util/UtcDay.h"

namespace gr {
namespace {

using Problem = ChallengeCode::Problem;
// Codes are made and read under this version unless a test picks another one on purpose.
constexpr const char* kVersion = "0.1.1";
// Decode takes the number of categories, so 0 to 7 are known and 7 is the highest a valid code may
// name.
constexpr int kCategories = 8;

TEST(ChallengeCode, NamesSeedLevelAndCategoryInTenUnambiguousCharacters) {
    // Covers the lowest and highest value of every field, ordinary matches, and a seed whose bits
    // alternate.
    const std::vector<ChallengeCode::Match> matches = {
        {0, 0, 0},
        {ChallengeCode::kMaxSeed, ChallengeCode::kMaxLevel, kCategories - 1},
        {170982183, 5, 2},
        {1, 1, 1},
        {0x55555555u, 42, 6},
    };
    for (const ChallengeCode::Match& m : matches) {
        const std::string code = ChallengeCode::Encode(m, kVersion);
        ASSERT_EQ(code.size(), ChallengeCode::kLength) << code;
        for (char c : code) EXPECT_EQ(std::string("ILOU").find(c), std::string::npos) << code;
        const ChallengeCode::Decoded back = ChallengeCode::Decode(code, kVersion, kCategories);
        // Fatal, because the match is worth comparing only when decoding reported no problem.
        ASSERT_EQ(back.problem, Problem::None) << code;
        EXPECT_EQ(back.match, m) << code;
    }
    // Later levels are named by the last one the code holds.
    const ChallengeCode::Decoded high =
        ChallengeCode::Decode(ChallengeCode::Encode({7, 500, 3}, kVersion), kVersion, kCategories);
    EXPECT_EQ(high.match.level, ChallengeCode::kMaxLevel);
}

TEST(ChallengeCode, ReadsWhatPeopleTypeWhenTheyCopyACode) {
    const std::string code = ChallengeCode::Encode({123456789, 10, 1}, kVersion);
    std::string lower;
    // Only capital letters move, for example 'K' to 'k'. Digits stay as they are.
    for (char c : code) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // Ten characters split five and five, with spaces and a dash between them that Decode has to
    // skip.
    std::string spaced = code.substr(0, 5) + " - " + code.substr(5);
    // O for 0 and I or L for 1, which is why the codes never hold those letters.
    std::string misread = code;
    // The 1 becomes a small l, so this also needs lower case and look-alikes to work together.
    for (char& c : misread) c = c == '0' ? 'O' : (c == '1' ? 'l' : c);
    for (const std::string& typed : {lower, spaced, misread}) {
        const ChallengeCode::Decoded d = ChallengeCode::Decode(typed, kVersion, kCategories);
        EXPECT_EQ(d.problem, Problem::None) << typed;
        EXPECT_EQ(d.match.seed, 123456789u) << typed;
    }
}

TEST(ChallengeCode, EveryWrongCharacterAndEverySwapIsCaught) {
    for (const ChallengeCode::Match& m : {ChallengeCode::Match{170982183, 5, 2}, {0, 0, 0}, {99, 63, 7}}) {
        const std::string code = ChallengeCode::Encode(m, kVersion);
        // Tries each other alphabet character at each of the ten places, then each of the 45 pairs
        // of places swapped, neighbours or not. All results keep the right length and alphabet, so
        // the answer has to be Mistyped and not Foreign.
        for (size_t i = 0; i < code.size(); ++i) {
            for (char c : ChallengeCode::kAlphabet) {
                // Putting the same character back would leave a good code.
                if (c == code[i]) continue;
                std::string typo = code;
                typo[i] = c;
                EXPECT_EQ(ChallengeCode::Decode(typo, kVersion, kCategories).problem, Problem::Mistyped)
                    << code << " -> " << typo;
            }
            for (size_t j = i + 1; j < code.size(); ++j) {
                // Swapping two equal characters changes nothing, so there is no mistake to catch.
                if (code[i] == code[j]) continue;
                std::string swapped = code;
                std::swap(swapped[i], swapped[j]);
                EXPECT_EQ(ChallengeCode::Decode(swapped, kVersion, kCategories).problem, Problem::Mistyped)
                    << code << " -> " << swapped;
            }
        }
    }
}

TEST(ChallengeCode, SaysWhichProblemABadCodeHas) {
    const std::string good = ChallengeCode::Encode({170982183, 5, 2}, kVersion);
    // A code of a category this data does not have (it would be a later version's, if the tag matched).
    const std::string unknownCategory = ChallengeCode::Encode({5, 3, 12}, kVersion);
    // The same match drawn from another data version.
    std::string otherVersion = "0.1.2";
    // Two versions can share a tag, and a code from such a version would decode without a problem.
    // Letters are added until the tags differ.
    while (ChallengeCode::VersionTag(otherVersion) == ChallengeCode::VersionTag(kVersion))
        otherVersion += "x";
    const std::string stale = ChallengeCode::Encode({170982183, 5, 2}, otherVersion);

    // A length other than ten or a character outside the alphabet is Foreign, before any question
    // of typing. The NUL case gives its length explicitly because a plain literal would end at the
    // NUL. Replacing the last character picks Y when it is already Z, so the text really differs,
    // and exchanging the first two is harmless when they are equal.
    const struct {
        std::string text;
        Problem problem;
    } cases[] = {
        {"", Problem::Foreign},
        {good.substr(0, 9), Problem::Foreign},
        {good + "0", Problem::Foreign},
        {good.substr(0, 9) + "U", Problem::Foreign},  // U is left out of the alphabet
        {good.substr(0, 4) + "!" + good.substr(5), Problem::Foreign},
        {good.substr(0, 4) + "\xC3\xA9" + good.substr(6), Problem::Foreign},  // é, two bytes
        {std::string("\0", 1) + good.substr(1), Problem::Foreign},
        {"https://globerush/" + good, Problem::Foreign},
        {"----------", Problem::Foreign},
        {unknownCategory, Problem::Foreign},
        {good.substr(0, 9) + (good[9] == 'Z' ? "Y" : "Z"), Problem::Mistyped},
        {good.substr(1, 1) + good.substr(0, 1) + good.substr(2),
         good[0] == good[1] ? Problem::None : Problem::Mistyped},
        {stale, Problem::Stale},
        {good, Problem::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChallengeCode::Decode(c.text, kVersion, kCategories).problem, c.problem) << c.text;
    for (Problem p : {Problem::Foreign, Problem::Mistyped, Problem::Stale})
        EXPECT_FALSE(ChallengeCode::Describe(p).empty());
}

// Days count from 1970-01-01 as 0. For 2000-03-01 that is 30 * 365 + 7 leap days = 10957, plus 31
// + 29 for January and February, so 11017.
TEST(UtcDay, ReadsRealDaysOnly) {
    const struct {
        const char* text;
        bool ok;
        std::int64_t number;
    } cases[] = {
        {"1970-01-01", true, 0},     {"2000-03-01", true, 11017}, {"2024-02-29", true, 19782},
        {"2026-12-25", true, 20812}, {"2023-02-29", false, 0},    {"2026-13-01", false, 0},
        {"2026-00-10", false, 0},    {"2026-04-31", false, 0},    {"1969-12-31", false, 0},
        {"2026-1-05", false, 0},     {"2026/01/05", false, 0},    {"20260105", false, 0},
        {"2026-01-05 ", false, 0},   {"+026-01-05", false, 0},    {"", false, 0},
    };
    for (const auto& c : cases) {
        const std::optional<UtcDay> day = UtcDay::Parse(c.text);
        EXPECT_EQ(day.has_value(), c.ok) << c.text;
        // A text that parses against expectation has already failed above, and its number means
        // nothing.
        if (day && c.ok) {
            EXPECT_EQ(day->number, c.number) << c.text;
            EXPECT_EQ(day->ToString(), c.text);
        }
    }
    // A day has 86400 seconds, so 86399 is the last second of day 0.
    EXPECT_EQ(UtcDay::FromTime(86399).number, 0);
    EXPECT_EQ(UtcDay::FromTime(86400).number, 1);
    // One step over the end of a year, and one back onto a leap day.
    EXPECT_EQ(UtcDay::Parse("2024-12-31")->Next().ToString(), "2025-01-01");
    EXPECT_EQ(UtcDay::Parse("2024-03-01")->Previous().ToString(), "2024-02-29");
}

}  // namespace
}  // namespace gr
