/*
 * Checks that UTF-8 decoding, length and validity agree on malformed input, and that the boundary
 * helpers keep multi-byte characters whole.
 */
#include "platform/engine/Utf8.h"

#include <string>

#include <gtest/gtest.h>

namespace gr {
namespace {

TEST(Utf8, MalformedBytesDecodeAsReplacementsWithoutOverrun) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    };
    // Each byte that cannot be part of a valid sequence gives its own U+FFFD: the cut-off E2 82
    // yields two.
    const Case cases[] = {
        {"ascii and multibyte", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"a\u00E9\u20AC\U0001F600"},
        {"truncated at the end", "a\xE2\x82", U"a\uFFFD\uFFFD"},
        {"stray continuation", "\x80z", U"\uFFFDz"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"lead byte then ascii",
         "\xC3"
         "A",
         U"\uFFFDA"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8::Decode(c.bytes), c.expected) << c.name;
        EXPECT_EQ(utf8::Length(c.bytes), c.expected.size()) << c.name;
        // Only the first case is well-formed.
        EXPECT_EQ(utf8::IsValid(c.bytes), &c == &cases[0]) << c.name;
    }
    // A real U+FFFD is text; the empty text too.
    EXPECT_TRUE(utf8::IsValid("\xEF\xBF\xBD"));
    EXPECT_TRUE(utf8::IsValid(""));
    const std::string mixed = utf8::Encode(U"h\u00E9\U0001F600");
    EXPECT_EQ(utf8::Decode(mixed), U"h\u00E9\U0001F600");
    // The text takes 1 + 2 + 4 = 7 bytes, so the last character starts at byte 3.
    EXPECT_EQ(utf8::PreviousBoundary(mixed, mixed.size()), 3u);
    EXPECT_EQ(utf8::Truncate(mixed, 2), "h\xC3\xA9");
}

}  // namespace
}  // namespace gr
