#pragma once

// Calendar days in UTC, counted from 1970-01-01 (day 0), and their "YYYY-MM-DD" names. The day's match and
// the daily statistics key on them: every player on Earth is on the same UTC day at the same moment.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace gr {

struct UtcDay {
    std::int64_t number = 0;  // days since 1970-01-01

    // Strictly "YYYY-MM-DD", years 1970-9999, a day that exists (2024-02-29 yes, 2023-02-29 no).
    static std::optional<UtcDay> Parse(std::string_view text);
    static UtcDay FromTime(std::time_t utc);
    static UtcDay FromCivil(int year, int month, int day);
    std::string ToString() const;

    UtcDay Next() const { return {number + 1}; }
    UtcDay Previous() const { return {number - 1}; }
    friend auto operator<=>(const UtcDay&, const UtcDay&) = default;
};

}  // namespace gr
