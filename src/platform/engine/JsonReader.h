#pragma once

// Typed reading of JSON files with a running JSON pointer. Every loader of the game (definitions, the
// publisher's and the rating's configuration, the version record, the save) uses it, so that a bad file is
// reported with one message of the same shape, naming the file as it was opened:
//     data/core.json: /levels/3/roundCount: expected an integer
// Only the first failure is kept; once a context has failed, further reads do nothing. Nothing throws.
//
//     JsonReadContext ctx(path);
//     JsonObjectReader r(ctx, doc, "");
//     r.Float("rotationSpeed", def.rotationSpeed, FloatRange::Above(0));
//     r.Bool("replaySameLevels", def.replaySameLevels, Need::Optional);
//     r.Finish();                       // reports the first key nobody read ("_"-prefixed keys are comments)
//     if (ctx.failed()) return DefResult<T>::Fail(ctx.error());

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

namespace gr {

// A loaded value, or the one message that says what is wrong.
template <class T>
class DefResult {
public:
    static DefResult Ok(T value) {
        DefResult r;
        r.value_ = std::move(value);
        return r;
    }
    static DefResult Fail(std::string error) {
        DefResult r;
        r.error_ = std::move(error);
        return r;
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return *value_; }
    T& value() { return *value_; }
    const std::string& error() const { return error_; }

private:
    std::optional<T> value_;
    std::string error_;
};

enum class Need { Required, Optional };

struct FloatRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool minExclusive = false;
    bool maxExclusive = false;
    std::string_view unit;  // named in the description when set: "a number of seconds from 0 to 600"

    constexpr FloatRange() = default;
    constexpr FloatRange(double min, double max, bool minExclusive = false, bool maxExclusive = false)
        : min(min), max(max), minExclusive(minExclusive), maxExclusive(maxExclusive) {}

    static FloatRange Any() { return {}; }
    static FloatRange AtLeast(double v) { return {v, std::numeric_limits<double>::infinity(), false, false}; }
    static FloatRange Above(double v) { return {v, std::numeric_limits<double>::infinity(), true, false}; }
    static FloatRange Below(double v) { return {-std::numeric_limits<double>::infinity(), v, false, true}; }
    static FloatRange Between(double lo, double hi) { return {lo, hi, false, false}; }
    bool Contains(double v) const;
    std::string Describe() const;  // "a number greater than 0"
    FloatRange In(std::string_view u) const {
        FloatRange r = *this;
        r.unit = u;
        return r;
    }
};

struct IntRange {
    int64_t min = std::numeric_limits<int64_t>::min();
    int64_t max = std::numeric_limits<int64_t>::max();

    static IntRange Any() { return {}; }
    static IntRange AtLeast(int64_t v) { return {v, std::numeric_limits<int64_t>::max()}; }
    static IntRange Between(int64_t lo, int64_t hi) { return {lo, hi}; }
    std::string Describe() const;  // "an integer of at least 1"
};

std::string JsonPointerChild(std::string_view parent, std::string_view key);
std::string JsonPointerChild(std::string_view parent, size_t index);
std::string FormatNumber(double v);  // shortest plain form: 90, 0.5, 1e+30

class JsonReadContext {
public:
    explicit JsonReadContext(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    // Keeps the first failure: "<file>: <pointer>: <what>" ("<file>: <what>" for the whole document).
    void Fail(std::string_view pointer, std::string_view what);
    // Takes over the failure of another file's context (an included file), message unchanged.
    void Adopt(const JsonReadContext& other) {
        if (!failed()) error_ = other.error_;
    }

private:
    std::string file_;
    std::string error_;
};

// Parses text as JSON; otherwise fails the context with the place of the first problem: "expected JSON:
// syntax error at line L, column C", or "number too large" (1e309) or "NUL byte" instead of "syntax error".
std::optional<nlohmann::json> ParseJsonText(JsonReadContext& ctx, std::string_view text);

// Readers of a single value at `pointer`. Each returns false (having failed ctx) when the value does not fit.
bool ReadBool(JsonReadContext& ctx, const nlohmann::json& v, std::string_view pointer, bool& out);
bool ReadInt(JsonReadContext& ctx, const nlohmann::json& v, std::string_view pointer, int& out,
             IntRange range = {});
bool ReadInt64(JsonReadContext& ctx, const nlohmann::json& v, std::string_view pointer, int64_t& out,
               IntRange range = {});
bool ReadFloat(JsonReadContext& ctx, const nlohmann::json& v, std::string_view pointer, float& out,
               FloatRange range = {});
bool ReadString(JsonReadContext& ctx, const nlohmann::json& v, std::string_view pointer, std::string& out,
                bool allowEmpty = true);
// [latitude, longitude] in degrees, latitude -90..90, longitude -180..180.
bool ReadCoordinates(JsonReadContext& ctx, const nlohmann::json& v, std::string_view pointer, glm::vec2& out);
// [dLatitude, dLongitude]: an offset, any finite pair.
bool ReadOffset(JsonReadContext& ctx, const nlohmann::json& v, std::string_view pointer, glm::vec2& out);
// "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] with components 0..1.
bool ReadColor(JsonReadContext& ctx, const nlohmann::json& v, std::string_view pointer, glm::vec4& out);
// An array (non-empty if asked); each element is handed to read(element, elementPointer) until one fails.
template <class F>
bool ReadArray(JsonReadContext& ctx, const nlohmann::json& v, std::string_view pointer, bool nonEmpty,
               F&& read) {
    if (ctx.failed()) return false;
    if (!v.is_array() || (nonEmpty && v.empty())) {
        ctx.Fail(pointer, nonEmpty ? "expected a non-empty array" : "expected an array");
        return false;
    }
    for (size_t i = 0; i < v.size(); ++i) {
        if (!read(v[i], JsonPointerChild(pointer, i)) || ctx.failed()) return false;
    }
    return true;
}

// One JSON object being read field by field.
class JsonObjectReader {
public:
    // Fails the context with "expected an object" when `value` is not one.
    JsonObjectReader(JsonReadContext& ctx, const nlohmann::json& value, std::string pointer);

    bool ok() const { return isObject_ && !ctx_.failed(); }
    const std::string& pointer() const { return pointer_; }
    std::string PointerOf(std::string_view key) const { return JsonPointerChild(pointer_, key); }
    JsonReadContext& context() const { return ctx_; }

    void Bool(std::string_view key, bool& out, Need need = Need::Required);
    void Int(std::string_view key, int& out, IntRange range = {}, Need need = Need::Required);
    void Int64(std::string_view key, int64_t& out, IntRange range = {}, Need need = Need::Required);
    void Float(std::string_view key, float& out, FloatRange range = {}, Need need = Need::Required);
    void String(std::string_view key, std::string& out, Need need = Need::Required, bool allowEmpty = true);
    void Coordinates(std::string_view key, glm::vec2& out, Need need = Need::Required);
    void Offset(std::string_view key, glm::vec2& out, Need need = Need::Required);
    void Color(std::string_view key, glm::vec4& out, Need need = Need::Required);

    // The field's value, marked as read; nullptr when absent (a required one then fails with
    // "missing, expected <expected>").
    const nlohmann::json* Field(std::string_view key, Need need, std::string_view expected);

    // Fails on the first field that no reader asked for (keys starting with "_" are comments).
    void Finish();
    // The same check made before reading, against a list of keys: "unknown key" for the first other one.
    // The configuration files report their typos this way, before any value.
    bool OnlyKeys(std::initializer_list<std::string_view> keys);

    // An array of non-empty strings.
    void Strings(std::string_view key, std::vector<std::string>& out, Need need = Need::Required);

private:
    JsonReadContext& ctx_;
    const nlohmann::json& value_;
    std::string pointer_;
    bool isObject_ = false;
    std::set<std::string, std::less<>> read_;
};

}  // namespace gr
