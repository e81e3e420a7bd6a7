#pragma once

// TextureCache: pictures under data/ loaded once (stb_image) and kept as textures by their name.
// A missing or unreadable picture is logged once and gives the white texture (the object still shows in
// its colours).
//
//   TextureCache textures(device);
//   TextureHandle earth = textures.Get("images/earth.png");

#include "platform/render/Bitmap.h"
#include "platform/render/RenderDevice.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace gr {

// Decodes a PNG (or any picture stb_image reads) into RGBA; nullopt and error set when it cannot.
std::optional<Bitmap> DecodeImage(std::string_view bytes, std::string* error = nullptr);

class TextureCache {
public:
    explicit TextureCache(RenderDevice& device) : device(device) {}

    // The texture of the picture; an empty name or a failed load gives an empty handle (the white one).
    TextureHandle Get(const std::string& name);
    int Count() const { return static_cast<int>(textures.size()); }

private:
    RenderDevice& device;
    std::unordered_map<std::string, TextureHandle> textures;
};

}  // namespace gr
