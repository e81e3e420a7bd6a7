#include "platform/engine/ImageHeader.h"

#include <climits>

// Only the formats the game ships: the other readers of stb_image accept too much (random bytes can pass
// for a TGA header).
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
// GCC, inlining the PNG reader into the header query, sees fields it cannot prove are set (they are,
// before any use): the library's own code, not ours.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace gr {

std::optional<ImageHeader> ReadImageHeader(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
    ImageHeader header;
    if (stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                              &header.width, &header.height, &header.channels) == 0) {
        return std::nullopt;
    }
    if (header.width <= 0 || header.height <= 0) return std::nullopt;
    return header;
}

}  // namespace gr
