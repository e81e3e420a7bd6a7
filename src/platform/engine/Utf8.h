#pragma once

// UTF-8 helpers for texts that come from data files and from the keyboard (the UI's texts, the city
// catalogue's names), so decoding never trusts its input: a malformed sequence (stray continuation byte,
// truncated sequence, overlong form, surrogate, value above U+10FFFF) decodes as one U+FFFD per bad byte
// and never reads past the end.

#include <cstddef>
#include <string>
#include <string_view>

namespace gr::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point starting at text[index] and moves index past it (by at least one byte).
char32_t Next(std::string_view text, std::size_t& index);

std::u32string Decode(std::string_view text);
void Append(std::string& out, char32_t codepoint);  // invalid code points are written as U+FFFD
std::string Encode(std::u32string_view codepoints);

// No malformed sequence anywhere (a real U+FFFD is fine).
bool IsValid(std::string_view text);

// Number of code points (each malformed byte counts as one).
std::size_t Length(std::string_view text);
// Byte offset of the start of the last code point before `end` (0 when end is 0).
std::size_t PreviousBoundary(std::string_view text, std::size_t end);
// The longest prefix of whole code points with at most maxCodepoints of them.
std::string_view Truncate(std::string_view text, std::size_t maxCodepoints);

}  // namespace gr::utf8
