#include "platform/globe/CityCatalog.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "platform/engine/Utf8.h"

namespace gr {
namespace {

std::string_view Trim(std::string_view s) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// The field as it appears in a warning: short and printable, whatever the file holds (control bytes and
// bytes that are not UTF-8 show as '?').
std::string Quoted(std::string_view field) {
    constexpr size_t kMax = 32;
    const std::string_view shown = field.substr(0, kMax);
    std::string out = "\"";
    for (size_t i = 0; i < shown.size();) {
        const size_t start = i;
        const char32_t c = utf8::Next(shown, i);
        const bool malformed = c == utf8::kReplacement && i - start != 3;
        if (c < 0x20 || c == 0x7f || malformed) {
            out += '?';
        } else {
            out.append(shown.substr(start, i - start));
        }
    }
    if (field.size() > kMax) out += "...";
    out += '"';
    return out;
}

bool ParseInt(std::string_view field, int& value) {
    field = Trim(field);
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    if (field.empty()) return false;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    return ec == std::errc() && end == field.data() + field.size();
}

// [+-]digits[.digits][(e|E)[+-]digits], at least one digit in the mantissa; finite result. Written here
// because the web build's standard library has no floating-point from_chars, and strtod depends on the
// locale. Up to 19 significant digits are kept, far more than the float the value ends in.
bool ParseDecimal(std::string_view field, double& value) {
    field = Trim(field);
    size_t i = 0;
    const size_t n = field.size();
    bool negative = false;
    if (i < n && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';

    uint64_t mantissa = 0;
    int significant = 0;
    int exponent10 = 0;
    int digits = 0;
    auto addDigit = [&](char c, bool fraction) {
        ++digits;
        if (significant < 19) {
            if (mantissa != 0 || c != '0') ++significant;
            mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
            if (fraction) --exponent10;
        } else if (!fraction) {
            ++exponent10;  // digit dropped from the integer part
        }
    };
    while (i < n && field[i] >= '0' && field[i] <= '9') addDigit(field[i++], false);
    if (i < n && field[i] == '.') {
        ++i;
        while (i < n && field[i] >= '0' && field[i] <= '9') addDigit(field[i++], true);
    }
    if (digits == 0) return false;

    if (i < n && (field[i] == 'e' || field[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (field[i] == '+' || field[i] == '-')) expNegative = field[i++] == '-';
        if (i == n || field[i] < '0' || field[i] > '9') return false;
        int e = 0;
        while (i < n && field[i] >= '0' && field[i] <= '9') {
            if (e < 100000) e = e * 10 + (field[i] - '0');  // beyond that the value is 0 or infinite anyway
            ++i;
        }
        exponent10 += expNegative ? -e : e;
    }
    if (i != n) return false;

    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    double v = static_cast<double>(mantissa);
    if (mantissa != 0 && exponent10 != 0) {
        const int e = exponent10 < 0 ? -exponent10 : exponent10;
        const double scale = e <= 22 ? kPow10[e] : std::pow(10.0, static_cast<double>(e));
        v = exponent10 < 0 ? v / scale : v * scale;
    }
    if (!std::isfinite(v)) return false;
    value = negative ? -v : v;
    return true;
}

// Fills city from one record, or returns why it cannot.
std::string ParseRecord(std::string_view record, City& city) {
    // One pass over the bytes: the fields are short, a call per separator would cost more.
    std::string_view fields[CityCatalog::kFieldCount];
    int count = 0;
    const char* fieldStart = record.data();
    const char* const end = record.data() + record.size();
    for (const char* p = record.data(); p != end; ++p) {
        if (*p != '$') continue;
        if (count < CityCatalog::kFieldCount)
            fields[count] = {fieldStart, static_cast<size_t>(p - fieldStart)};
        ++count;
        fieldStart = p + 1;
    }
    if (count < CityCatalog::kFieldCount) fields[count] = {fieldStart, static_cast<size_t>(end - fieldStart)};
    ++count;
    if (count != CityCatalog::kFieldCount) {
        return "expected " + std::to_string(CityCatalog::kFieldCount) + " fields, found " +
               std::to_string(count);
    }

    int population = 0;
    if (!ParseInt(fields[3], population)) return "population " + Quoted(fields[3]) + " is not an integer";
    double xyz[3];
    static constexpr const char* kAxes[3] = {"x", "y", "z"};
    for (int a = 0; a < 3; ++a) {
        if (!ParseDecimal(fields[4 + a], xyz[a])) {
            return std::string(kAxes[a]) + " " + Quoted(fields[4 + a]) + " is not a number";
        }
    }
    int cityClass = 0;
    if (!ParseInt(fields[7], cityClass)) return "city class " + Quoted(fields[7]) + " is not an integer";

    const glm::vec3 point(static_cast<float>(xyz[0] / CityCatalog::kPointScale),
                          static_cast<float>(xyz[1] / CityCatalog::kPointScale),
                          static_cast<float>(xyz[2] / CityCatalog::kPointScale));
    if (!city.SetPoint(point)) return "point has no direction";
    // Names are shown on screen: bytes that are not text would draw as garbage.
    if (!utf8::IsValid(fields[0])) return "name " + Quoted(fields[0]) + " is not UTF-8 text";
    if (!utf8::IsValid(fields[1])) return "province " + Quoted(fields[1]) + " is not UTF-8 text";
    city.name.assign(fields[0]);
    city.province.assign(fields[1]);
    city.countryIndex = -1;
    city.population = population;
    city.cityClass = cityClass;
    return {};
}

}  // namespace

CityCatalog CityCatalog::Parse(std::string_view text) {
    CityCatalog catalog;
    catalog.cities.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '|')) + 1);

    int index = 0;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t sep = text.find('|', start);
        const bool last = sep == std::string_view::npos;
        const std::string_view record = text.substr(start, last ? std::string_view::npos : sep - start);
        if (last && Trim(record).empty()) break;  // nothing after the final separator

        // Built in place; taken back when the record does not parse.
        std::string reason = ParseRecord(record, catalog.cities.emplace_back());
        if (!reason.empty()) {
            catalog.cities.pop_back();
            catalog.skipped.push_back({index, std::move(reason)});
        }
        if (last) break;
        start = sep + 1;
        ++index;
    }
    return catalog;
}

}  // namespace gr
