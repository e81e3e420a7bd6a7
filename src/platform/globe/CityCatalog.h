#pragma once

#include "platform/globe/City.h"

#include <string>
#include <string_view>
#include <vector>

namespace gr {

// The city catalogue's text format: records separated by "|", the fields of a record by "$":
//   name $ province $ country name $ population $ x $ y $ z $ city class
// population and city class are integers; x, y, z are decimal numbers, the point on the unit sphere times
// 5000000. The country name is read and dropped (country index -1).
//
// A record that does not parse (wrong field count, a number that is not one, a point without direction, a
// name or province that is not valid UTF-8)
// is skipped and reported with its index, counted from 0 in the text; the other records are kept. An empty
// last record (text ending with "|", or blanks after the last one) is not a record.
struct CityCatalog {
    struct SkippedRecord {
        int index = 0;
        std::string reason;
    };

    static constexpr int kFieldCount = 8;
    static constexpr double kPointScale = 5000000.0;

    std::vector<City> cities;
    std::vector<SkippedRecord> skipped;

    static CityCatalog Parse(std::string_view text);
};

}  // namespace gr
