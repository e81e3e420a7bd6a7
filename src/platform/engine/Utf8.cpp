/*
 * Converts between UTF-8 bytes and code points. Next is the single decoder, and the other readers
 * step through text with it, so they agree on where characters begin. A malformed sequence yields
 * kReplacement and advances one byte, so these loops always progress. Append is the matching
 * encoder, used by Encode.
 */
#include "platform/engine/Utf8.h"

namespace gr::utf8 {

namespace {
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}
}  // namespace

char32_t Next(std::string_view text, std::size_t& index) {
    // The index must be below text.size(); the callers here check that first.
    const auto lead = static_cast<unsigned char>(text[index]);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++index;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        // The minimum is the smallest value that needs this length, so C0 80, which decodes to 0,
        // is refused as overlong.
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        ++index;
        return kReplacement;
    }
    if (index + length > text.size()) {
        ++index;
        return kReplacement;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[index + i]);
        if (!IsContinuation(c)) {
            // Skipping just the lead byte lets the byte that broke the sequence be decoded itself:
            // E2 41 42 gives a replacement, then A and B.
            ++index;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (c & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++index;
        return kReplacement;
    }
    index += length;
    return value;
}

std::u32string Decode(std::string_view text) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) out.push_back(Next(text, i));
    return out;
}

void Append(std::string& out, char32_t c) {
    // Surrogates and values past the Unicode range are replaced, so the bytes appended are
    // well-formed.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string Encode(std::u32string_view codepoints) {
    std::string out;
    out.reserve(codepoints.size());
    for (char32_t c : codepoints) Append(out, c);
    return out;
}

bool IsValid(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        // A malformed byte decodes as U+FFFD one byte at a time; a real U+FFFD takes three.
        if (Next(text, i) == kReplacement && i - start != 3) return false;
    }
    return true;
}

std::size_t Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) Next(text, i);
    return count;
}

std::size_t PreviousBoundary(std::string_view text, std::size_t end) {
    if (end > text.size()) end = text.size();
    // Decoding forwards is the only way to agree with Next() on where malformed bytes split.
    std::size_t previous = 0;
    // An end inside a character returns that character's start: for 61 C3 A9, both 2 and 3 give 1.
    // An end of 0 gives 0.
    for (std::size_t i = 0; i < end;) {
        previous = i;
        Next(text, i);
    }
    return previous;
}

std::string_view Truncate(std::string_view text, std::size_t maxCodepoints) {
    std::size_t i = 0;
    for (std::size_t count = 0; i < text.size() && count < maxCodepoints; ++count) Next(text, i);
    // The cut falls where Next stopped, so no character is split; the result is a view into the
    // caller's text.
    return text.substr(0, i);
}

}  // namespace gr::utf8
