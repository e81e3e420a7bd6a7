#pragma once

// What the header of an encoded picture says, read without decoding its pixels: enough to refuse, at load,
// a picture file that exists but could never be shown (an empty file, random bytes, a format the game does
// not read). The game's pictures are PNG or JPEG.
//
//     if (!ReadImageHeader(bytes)) ...   // not a picture the game can show

#include <optional>
#include <string_view>

namespace gr {

struct ImageHeader {
    int width = 0;
    int height = 0;
    int channels = 0;
};

std::optional<ImageHeader> ReadImageHeader(std::string_view bytes);

}  // namespace gr
