/*
 * Turns JSON text and values into typed fields, with a single message for whatever goes wrong
 * first. ParseJsonText builds the document, JsonObjectReader looks up the fields of an object, and
 * ReadBool, ReadColor and their like check one value and store it. They share a JsonReadContext:
 * after its first failure the readers return at once, so a caller can read a whole object and test
 * the context at the end. An output is written only after its value has passed the checks, so
 * defaults survive absent or bad fields. Finish belongs after the last read.
 */
#include "platform/engine/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gr {

using nlohmann::json;

namespace {

constexpr std::string_view kColorExpected =
    "expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] with components from 0 to 1";
constexpr std::string_view kCoordinatesExpected =
    "expected [latitude, longitude] in degrees (latitude from -90 to 90, longitude from -180 to 180)";
constexpr std::string_view kOffsetExpected = "expected [latitude, longitude] offsets in degrees";

std::string Expected(std::string_view what) {
    return "expected " + std::string(what);
}

// Gives 0 to 15, or -1 for a character that is not a hex digit, which ReadColor turns into a
// failure.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A finite number that survives the conversion to float.
bool ToFloat(const json& v, float& out) {
    // Integers count as numbers here, so 3 is read as 3.0f.
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    const float f = static_cast<float>(d);
    // A double such as 1e39 is finite yet becomes infinity as a float, so the test comes after the
    // conversion.
    if (!std::isfinite(f)) return false;
    out = f;
    return true;
}

// Writes out only once both elements have converted, which lets ReadOffset pass its caller's
// variable straight through.
bool FloatPair(const json& v, glm::vec2& out) {
    if (!v.is_array() || v.size() != 2) return false;
    glm::vec2 r;
    if (!ToFloat(v[0], r.x) || !ToFloat(v[1], r.y)) return false;
    out = r;
    return true;
}

// The DOM builder, keeping where the parser gave up: a number beyond the range of a double (1e309) is
// otherwise reported without a position.
struct PlacingDomBuilder : nlohmann::detail::json_sax_dom_parser<json> {
    using json_sax_dom_parser::json_sax_dom_parser;
    size_t end = 0;  // bytes read when the parser gave up
    // Length of the token that failed; taken from end, it gives the start of an oversized number.
    size_t tokenSize = 0;
    bool tooLarge = false;
    // Hides the base class's parse_error: sax_parse is a template over the builder's type, so it
    // calls this one. Returning false ends the parse without an exception, and ParseJsonText then
    // turns the recorded numbers into a line and column.
    template <class Exception>
    bool parse_error(size_t position, const std::string& lastToken, const Exception& e) {
        end = position;
        tokenSize = lastToken.size();
        tooLarge = e.id == 406;  // "number overflow"
        return false;
    }
};

}  // namespace

// %g keeps six significant digits and drops trailing zeros: 90.0 gives 90, and 1234567 gives
// 1.23457e+06.
std::string FormatNumber(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

bool FloatRange::Contains(double v) const {
    // The comparisons are negated so that NaN, which makes them false, falls outside even an
    // unbounded range.
    if (minExclusive ? !(v > min) : !(v >= min)) return false;
    if (maxExclusive ? !(v < max) : !(v <= max)) return false;
    return true;
}

// An infinite bound is left out of the text. An exclusive end takes the longer wording:
// FloatRange(0, 1, true) gives "a number greater than 0 and of at most 1".
std::string FloatRange::Describe() const {
    const bool hasMin = std::isfinite(min);
    const bool hasMax = std::isfinite(max);
    const std::string number = unit.empty() ? "a number" : "a number of " + std::string(unit);
    if (hasMin && hasMax && !minExclusive && !maxExclusive) {
        return number + " from " + FormatNumber(min) + " to " + FormatNumber(max);
    }
    std::string s = number;
    if (hasMin) s += (minExclusive ? " greater than " : " of at least ") + FormatNumber(min);
    if (hasMin && hasMax) s += " and";
    if (hasMax) s += (maxExclusive ? " below " : " of at most ") + FormatNumber(max);
    return s;
}

// The extreme int64_t values mean "no bound" and are not printed.
std::string IntRange::Describe() const {
    const bool hasMin = min != std::numeric_limits<int64_t>::min();
    const bool hasMax = max != std::numeric_limits<int64_t>::max();
    if (hasMin && hasMax) return "an integer from " + std::to_string(min) + " to " + std::to_string(max);
    if (hasMin) return "an integer of at least " + std::to_string(min);
    if (hasMax) return "an integer of at most " + std::to_string(max);
    return "an integer";
}

// Escapes ~ and / as JSON Pointer requires, so that a key cannot pass for two steps of the path:
// key b/c under /a gives /a/b~1c. One pass over the key means the ~ of an inserted ~1 is not
// escaped again.
std::string JsonPointerChild(std::string_view parent, std::string_view key) {
    std::string s(parent);
    s += '/';
    for (char c : key) {
        if (c == '~') {
            s += "~0";
        } else if (c == '/') {
            s += "~1";
        } else {
            s += c;
        }
    }
    return s;
}

std::string JsonPointerChild(std::string_view parent, size_t index) {
    return std::string(parent) + "/" + std::to_string(index);
}

void JsonReadContext::Fail(std::string_view pointer, std::string_view what) {
    // failed() tests whether error_ is empty. The text built below holds at least the ": ", so one
    // call marks the context as failed even if what is empty.
    if (failed()) return;
    error_ = file_ + ": ";
    if (!pointer.empty()) {
        error_ += pointer;
        error_ += ": ";
    }
    error_ += what;
}

std::optional<json> ParseJsonText(JsonReadContext& ctx, std::string_view text) {
    // Position of a byte, counted in lines and columns for the author.
    const auto failAt = [&](size_t byte, std::string_view what) {
        // An error at the end of the text may lie past its last byte; the clamp keeps the loop
        // below inside text.
        byte = std::min(byte, text.size());
        // Both counts start at 1. Columns count bytes, so é in UTF-8 takes two.
        size_t line = 1, column = 1;
        for (size_t i = 0; i < byte; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        ctx.Fail("", "expected JSON: " + std::string(what) + " at line " + std::to_string(line) +
                         ", column " + std::to_string(column));
    };
    // The parser takes a NUL byte for the end of the text: whatever followed it would be dropped unseen.
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        failAt(nul, "NUL byte");
        return std::nullopt;
    }
    json doc;
    PlacingDomBuilder builder(doc, false);
    try {
        // True only if the whole text is one JSON value; anything but whitespace after it is a
        // syntax error.
        if (json::sax_parse(text.begin(), text.end(), &builder)) return doc;
    } catch (const std::exception&) {
        // An exception brings no position from the builder, so the message goes without one.
        ctx.Fail("", "expected JSON");
        return std::nullopt;
    }
    if (builder.tooLarge) {
        // end lies just past the number, so stepping back over the token reaches its first
        // character: in [1e309] end is 6 and the token is 5 long, which gives byte 1, column 2.
        failAt(builder.end >= builder.tokenSize ? builder.end - builder.tokenSize : 0, "number too large");
    } else {
        // end already counts the offending byte, whose index is therefore one less: {"a":x} stops
        // with end at 6, so byte 5, column 6.
        failAt(builder.end == 0 ? 0 : builder.end - 1, "syntax error");
    }
    return std::nullopt;
}

bool ReadBool(JsonReadContext& ctx, const json& v, std::string_view pointer, bool& out) {
    if (ctx.failed()) return false;
    if (!v.is_boolean()) {
        ctx.Fail(pointer, "expected true or false");
        return false;
    }
    out = v.get<bool>();
    return true;
}

bool ReadInt64(JsonReadContext& ctx, const json& v, std::string_view pointer, int64_t& out, IntRange range) {
    if (ctx.failed()) return false;
    int64_t value = 0;
    bool ok = false;
    // Tested first because is_number_integer is also true of unsigned values. The parser stores
    // non-negative integers as unsigned, and one above the int64_t maximum, such as
    // 9223372036854775808, has to fail instead of wrapping to a negative number.
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        ok = u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
        value = static_cast<int64_t>(u);
    } else if (v.is_number_integer()) {
        value = v.get<int64_t>();
        ok = true;
    }
    // A number written with a fraction or exponent, even 5.0, is stored as floating point, matches
    // neither branch and arrives here with ok still false.
    if (!ok || value < range.min || value > range.max) {
        ctx.Fail(pointer, Expected(range.Describe()));
        return false;
    }
    out = value;
    return true;
}

bool ReadInt(JsonReadContext& ctx, const json& v, std::string_view pointer, int& out, IntRange range) {
    int64_t value = 0;
    if (!ReadInt64(ctx, v, pointer, value, range)) return false;
    // With IntRange::AtLeast(1), 3000000000 passes ReadInt64 but not this test, and the message
    // says "expected an integer from 1 to 2147483647".
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        // Only an integer that fits the field's range but not 32 bits gets here: name the real bounds.
        const IntRange fits{std::max<int64_t>(range.min, std::numeric_limits<int>::min()),
                            std::min<int64_t>(range.max, std::numeric_limits<int>::max())};
        ctx.Fail(pointer, Expected(fits.Describe()));
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

bool ReadFloat(JsonReadContext& ctx, const json& v, std::string_view pointer, float& out, FloatRange range) {
    if (ctx.failed()) return false;
    float f = 0.0f;
    // The range is tested on the float that will be stored, not on the double from the document.
    if (!ToFloat(v, f) || !range.Contains(f)) {
        ctx.Fail(pointer, Expected(range.Describe()));
        return false;
    }
    out = f;
    return true;
}

bool ReadString(JsonReadContext& ctx, const json& v, std::string_view pointer, std::string& out,
                bool allowEmpty) {
    if (ctx.failed()) return false;
    // The type test has to come first, since get_ref throws on a value that is not a string.
    if (!v.is_string() || (!allowEmpty && v.get_ref<const std::string&>().empty())) {
        ctx.Fail(pointer, allowEmpty ? "expected a string" : "expected a non-empty string");
        return false;
    }
    out = v.get<std::string>();
    return true;
}

bool ReadCoordinates(JsonReadContext& ctx, const json& v, std::string_view pointer, glm::vec2& out) {
    if (ctx.failed()) return false;
    glm::vec2 c;
    // x is the latitude and y the longitude; the limits themselves are accepted.
    if (!FloatPair(v, c) || c.x < -90.0f || c.x > 90.0f || c.y < -180.0f || c.y > 180.0f) {
        ctx.Fail(pointer, kCoordinatesExpected);
        return false;
    }
    out = c;
    return true;
}

bool ReadOffset(JsonReadContext& ctx, const json& v, std::string_view pointer, glm::vec2& out) {
    if (ctx.failed()) return false;
    if (!FloatPair(v, out)) {
        ctx.Fail(pointer, kOffsetExpected);
        return false;
    }
    return true;
}

bool ReadColor(JsonReadContext& ctx, const json& v, std::string_view pointer, glm::vec4& out) {
    if (ctx.failed()) return false;
    // Alpha starts at 1, so a colour given without it is opaque.
    glm::vec4 c{0.0f, 0.0f, 0.0f, 1.0f};
    bool ok = false;
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        // With 7 or 9 characters the digits after # form whole pairs, and i stops at 2 or 3,
        // inside the vec4.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            ok = true;
            for (size_t i = 0; ok && 1 + 2 * i < s.size(); ++i) {
                const int hi = HexDigit(s[1 + 2 * i]);
                const int lo = HexDigit(s[2 + 2 * i]);
                ok = hi >= 0 && lo >= 0;
                // In "#FF8000" the middle pair 80 gives 8 * 16 + 0 = 128, and 128 / 255 is about
                // 0.502.
                if (ok) c[static_cast<int>(i)] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
        }
    } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        ok = true;
        for (size_t i = 0; ok && i < v.size(); ++i) {
            float f = 0.0f;
            ok = ToFloat(v[i], f) && f >= 0.0f && f <= 1.0f;
            c[static_cast<int>(i)] = f;
        }
    }
    if (!ok) {
        ctx.Fail(pointer, kColorExpected);
        return false;
    }
    out = c;
    return true;
}

// Keeps references to ctx and value, so both must outlive the reader. Later calls go through ok(),
// which includes isObject_, before they treat value_ as an object.
JsonObjectReader::JsonObjectReader(JsonReadContext& ctx, const json& value, std::string pointer)
    : ctx_(ctx), value_(value), pointer_(std::move(pointer)) {
    isObject_ = value_.is_object();
    if (!isObject_) ctx_.Fail(pointer_, "expected an object");
}

const json* JsonObjectReader::Field(std::string_view key, Need need, std::string_view expected) {
    if (!ok()) return nullptr;
    // Marked before the lookup and before any type check: for Finish, a key counts as known once
    // it has been asked for.
    read_.emplace(key);
    const auto it = value_.find(key);
    if (it == value_.end()) {
        if (need == Need::Required) ctx_.Fail(PointerOf(key), "missing, expected " + std::string(expected));
        return nullptr;
    }
    // A JSON null counts as present: an optional field set to null still reaches its reader and
    // fails there. The pointer leads into the document and is valid only as long as that value is.
    return &*it;
}

// The typed methods from here to Color share one pattern: Field handles absence, the free reader
// handles type and range. The reader's result can be ignored because ctx_ records the failure.
void JsonObjectReader::Bool(std::string_view key, bool& out, Need need) {
    if (const json* v = Field(key, need, "true or false")) ReadBool(ctx_, *v, PointerOf(key), out);
}

void JsonObjectReader::Int(std::string_view key, int& out, IntRange range, Need need) {
    if (const json* v = Field(key, need, range.Describe())) ReadInt(ctx_, *v, PointerOf(key), out, range);
}

void JsonObjectReader::Int64(std::string_view key, int64_t& out, IntRange range, Need need) {
    if (const json* v = Field(key, need, range.Describe())) ReadInt64(ctx_, *v, PointerOf(key), out, range);
}

void JsonObjectReader::Float(std::string_view key, float& out, FloatRange range, Need need) {
    if (const json* v = Field(key, need, range.Describe())) ReadFloat(ctx_, *v, PointerOf(key), out, range);
}

void JsonObjectReader::String(std::string_view key, std::string& out, Need need, bool allowEmpty) {
    if (const json* v = Field(key, need, allowEmpty ? "a string" : "a non-empty string")) {
        ReadString(ctx_, *v, PointerOf(key), out, allowEmpty);
    }
}

void JsonObjectReader::Coordinates(std::string_view key, glm::vec2& out, Need need) {
    if (const json* v = Field(key, need, "[latitude, longitude]"))
        ReadCoordinates(ctx_, *v, PointerOf(key), out);
}

void JsonObjectReader::Offset(std::string_view key, glm::vec2& out, Need need) {
    if (const json* v = Field(key, need, "[latitude, longitude] offsets"))
        ReadOffset(ctx_, *v, PointerOf(key), out);
}

void JsonObjectReader::Color(std::string_view key, glm::vec4& out, Need need) {
    if (const json* v = Field(key, need, "a colour")) ReadColor(ctx_, *v, PointerOf(key), out);
}

void JsonObjectReader::Finish() {
    // After a failure the later fields were skipped, so their keys being unread proves nothing.
    if (!ok()) return;
    // This json type keeps its keys sorted, so of several unknown keys the first in that order is
    // reported, not the first in the text.
    for (const auto& [key, value] : value_.items()) {
        if (!key.empty() && key[0] == '_') continue;
        if (read_.find(key) == read_.end()) {
            ctx_.Fail(PointerOf(key), "unknown field");
            return;
        }
    }
}

// Does not mark keys as read, so Finish would still report a listed key that no reader asked for.
bool JsonObjectReader::OnlyKeys(std::initializer_list<std::string_view> keys) {
    if (!ok()) return false;
    for (const auto& [key, value] : value_.items()) {
        if (!key.empty() && key[0] == '_') continue;
        bool known = false;
        for (std::string_view k : keys) known = known || k == key;
        if (!known) {
            ctx_.Fail(PointerOf(key), "unknown key");
            return false;
        }
    }
    return true;
}

void JsonObjectReader::Strings(std::string_view key, std::vector<std::string>& out, Need need) {
    const json* v = Field(key, need, "an array of strings");
    if (v == nullptr) return;
    const std::string here = PointerOf(key);
    if (!v->is_array()) return ctx_.Fail(here, "expected an array of strings");
    // Collected apart from out, so that a bad third element, reported as /names/2 for key names,
    // leaves out unchanged.
    std::vector<std::string> values;
    for (size_t i = 0; i < v->size(); ++i) {
        if (!ReadString(ctx_, (*v)[i], JsonPointerChild(here, i), values.emplace_back(), false)) return;
    }
    out = std::move(values);
}

}  // namespace gr
