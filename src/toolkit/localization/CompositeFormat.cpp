/*
 * Expands placeholders in a text with the given arguments, in one pass from left to right.
 * FormatComposite copies literal characters, parses each placeholder with ReadNumber and
 * SkipSpaces, has FormatArg::Write produce the value, then pads it. The parsing helpers share the
 * position `at` and move it forward as they read. The first malformed placeholder ends the whole
 * call without a partial text.
 */
#include "toolkit/localization/CompositeFormat.h"

namespace gr {

namespace {

// Beyond these an index or a width is a typo, not a request (no screen is 10000 characters wide).
constexpr int kMaxIndex = 1000000;
constexpr int kMaxWidth = 10000;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads decimal digits at text[at...]; false when there are none or the number passes `max`.
bool ReadNumber(std::string_view text, size_t& at, int max, int& out) {
    // The limit is checked after each digit, so a long run of digits cannot overflow `value`. On
    // failure `at` may already have moved, which suits callers that give up or ignore the
    // position.
    const size_t start = at;
    long long value = 0;
    while (at < text.size() && IsDigit(text[at])) {
        value = value * 10 + (text[at] - '0');
        if (value > max) return false;
        ++at;
    }
    out = static_cast<int>(value);
    return at > start;
}

void SkipSpaces(std::string_view text, size_t& at) {
    while (at < text.size() && text[at] == ' ') ++at;
}

// Characters of a UTF-8 text (continuation bytes are not counted), for the alignment's width.
size_t CharacterCount(std::string_view text) {
    // UTF-8 continuation bytes have 10 as their top two bits, so a two-byte letter such as "é"
    // counts once.
    size_t count = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

std::string Digits(std::uint64_t magnitude, bool hex, bool upper) {
    // The loop below would give an empty string for zero.
    if (magnitude == 0) return "0";
    const char* symbols = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    const unsigned base = hex ? 16 : 10;
    std::string out;
    while (magnitude > 0) {
        out.insert(out.begin(), symbols[magnitude % base]);
        magnitude /= base;
    }
    return out;
}

}  // namespace

std::string FormatArg::Write(std::string_view format) const {
    // Text arguments ignore the format.
    if (!isInteger) return text;
    const char kind = format.empty() ? 'D' : format[0];
    const bool hex = kind == 'X' || kind == 'x';
    int precision = 0;
    if (kind == 'D' || kind == 'd' || hex) {
        size_t at = 1;
        // The digits must reach the end of the format and not exceed 99; "D2" gives 2, while "D",
        // "D2x" and "D100" give 0, meaning no minimum.
        if (!ReadNumber(format, at, 99, precision) || at != format.size()) precision = 0;
    }
    const bool negative = integer < 0;
    // Hexadecimal shows the two's complement bits, as integers do in hexadecimal everywhere.
    const std::uint64_t bits = static_cast<std::uint64_t>(integer);
    // Negating in unsigned arithmetic also works for the lowest 64-bit value, whose positive
    // counterpart does not fit in a signed one.
    const std::uint64_t magnitude = hex ? bits : (negative ? 0 - bits : bits);
    std::string digits = Digits(magnitude, hex, kind == 'X');
    if (digits.size() < static_cast<size_t>(precision))
        digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
    // The sign goes on after the zeros and is not counted as a digit: -5 with "D2" becomes "-05".
    return (negative && !hex) ? "-" + digits : digits;
}

std::optional<std::string> FormatComposite(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(format.size());
    size_t at = 0;
    while (at < format.size()) {
        const char c = format[at];
        if (c == '}') {
            if (at + 1 < format.size() && format[at + 1] == '}') {
                out += '}';
                at += 2;
                continue;
            }
            return std::nullopt;
        }
        if (c != '{') {
            out += c;
            ++at;
            continue;
        }
        if (at + 1 < format.size() && format[at + 1] == '{') {
            out += '{';
            at += 2;
            continue;
        }
        ++at;
        int index = 0;
        // The index must follow the brace directly; spaces are accepted only after it.
        if (!ReadNumber(format, at, kMaxIndex, index)) return std::nullopt;
        SkipSpaces(format, at);
        int width = 0;
        bool leftAligned = false;
        if (at < format.size() && format[at] == ',') {
            ++at;
            SkipSpaces(format, at);
            if (at < format.size() && format[at] == '-') {
                leftAligned = true;
                ++at;
            }
            if (!ReadNumber(format, at, kMaxWidth, width)) return std::nullopt;
            SkipSpaces(format, at);
        }
        std::string_view numberFormat;
        if (at < format.size() && format[at] == ':') {
            // The format runs to the next closing brace, so it cannot contain braces itself.
            const size_t start = ++at;
            while (at < format.size() && format[at] != '}') {
                if (format[at] == '{') return std::nullopt;
                ++at;
            }
            numberFormat = format.substr(start, at - start);
        }
        if (at >= format.size() || format[at] != '}') return std::nullopt;
        ++at;
        if (static_cast<size_t>(index) >= args.size()) return std::nullopt;
        std::string value = args[static_cast<size_t>(index)].Write(numberFormat);
        const size_t length = CharacterCount(value);
        // The width is a minimum and longer values are not cut. For 7, "{0,3}" puts two spaces
        // before it and "{0,-3}" two after.
        if (length < static_cast<size_t>(width)) {
            const std::string pad(static_cast<size_t>(width) - length, ' ');
            value = leftAligned ? value + pad : pad + value;
        }
        out += value;
    }
    return out;
}

}  // namespace gr
