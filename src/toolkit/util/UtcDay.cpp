/*
 * Converts between calendar dates, Unix times and a signed count of days. Parse checks the text
 * and the calendar before it calls FromCivil, which itself checks nothing. ToString runs the same
 * arithmetic backwards, so a parsed day prints as the text it came from.
 */
#include "toolkit/util/UtcDay.h"

#include <cstdio>

namespace gr {

namespace {

bool Leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysIn(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && Leap(y) ? 29 : kDays[m - 1];
}

}  // namespace

// Howard Hinnant's days_from_civil and civil_from_days: exact for every proleptic Gregorian date.
UtcDay UtcDay::FromCivil(int year, int month, int day) {
    // Years are counted from March, which puts the leap day at the end: January and February
    // belong to the year before. For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe
    // 135080; 4 * 146097 + 135080 - 719468 gives day 0.
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return {static_cast<std::int64_t>(era) * 146097 + doe - 719468};
}

std::string UtcDay::ToString() const {
    const std::int64_t z = number + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char buffer[64];  // room for any 64-bit year, as the compiler counts it
    std::snprintf(buffer, sizeof buffer, "%04lld-%02lld-%02lld", static_cast<long long>(y),
                  static_cast<long long>(m), static_cast<long long>(d));
    return buffer;
}

UtcDay UtcDay::FromTime(std::time_t utc) {
    const std::int64_t seconds = static_cast<std::int64_t>(utc);
    // Division truncates toward zero, so negative times are shifted first to round down: -1 second
    // gives day -1, not 0.
    return {seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400};
}

std::optional<UtcDay> UtcDay::Parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [&text](std::size_t from, std::size_t count) {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const int y = number(0, 4), m = number(5, 2), d = number(8, 2);
    // A non-digit makes number return -1, which fails these lower bounds. The month is checked
    // before DaysIn uses it as an index.
    if (y < 1970 || m < 1 || m > 12 || d < 1 || d > DaysIn(y, m)) return std::nullopt;
    return FromCivil(y, m, d);
}

}  // namespace gr
