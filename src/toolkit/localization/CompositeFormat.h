#pragma once

// Composite formatting of localized texts: "{0}/{1}", "Round {0,3}", "{0:D2}", "{{literal}}".
//
//   std::optional<std::string> s = FormatComposite("{0}/{1}", {FormatArg(3), FormatArg(10)});   // "3/10"
//
// A placeholder is {index[,alignment][:format]}: the index picks an argument; a positive alignment pads on
// the left to that width (in characters, not bytes; at most 10000), a negative one on the right; the format
// applies to integers only: "D<n>" (decimal, at least n digits), "X<n>"/"x<n>" (hexadecimal, upper or lower
// case), any other is plain decimal. "{{" and "}}" stand for literal braces. A text that is not a valid
// format for the arguments (a brace that opens or closes nothing, an index that is not a number, an index
// past the last argument) gives nullopt: the caller decides what to show.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace gr {

class FormatArg {
public:
    template <class T,
              std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>,
                               int> = 0>
    FormatArg(T value) : isInteger(true), integer(static_cast<std::int64_t>(value)) {}
    FormatArg(std::string_view value) : text(value) {}
    FormatArg(const std::string& value) : text(value) {}
    FormatArg(const char* value) : text(value != nullptr ? value : "") {}

    // The argument written with a placeholder's format ("" for none).
    std::string Write(std::string_view format) const;

private:
    bool isInteger = false;
    std::int64_t integer = 0;
    std::string text;
};

std::optional<std::string> FormatComposite(std::string_view format, const std::vector<FormatArg>& args);

}  // namespace gr
