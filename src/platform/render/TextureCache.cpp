/*
 * Turns a picture's name into a texture by reading its bytes, decoding them to RGBA and uploading
 * them to the device. The outcome is stored under the name, so later requests stop at the map
 * lookup.
 */
#include "platform/render/TextureCache.h"

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <cstring>

namespace gr {

std::optional<Bitmap> DecodeImage(std::string_view bytes, std::string* error) {
    int width = 0, height = 0, channels = 0;
    // The last argument asks for four channels whatever the picture holds; channels only receives
    // the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) {
        if (error) *error = stbi_failure_reason();
        return std::nullopt;
    }
    Bitmap image(width, height);
    std::memcpy(image.pixels.data(), pixels, image.pixels.size());
    stbi_image_free(pixels);
    return image;
}

TextureHandle TextureCache::Get(const std::string& name) {
    if (name.empty()) return {};
    if (const auto it = textures.find(name); it != textures.end()) return it->second;
    TextureHandle handle;
    std::string error;
    if (const auto bytes = Resources::ReadText(name, &error)) {
        if (auto image = DecodeImage(*bytes, &error)) {
            handle = device.CreateTexture(*image, {}, name);
            // A handle the device does not report as valid becomes the empty one, so callers see a
            // single kind of failure.
            if (device.State(handle) != ResourceState::Valid) handle = {};
        } else {
            Log::Error("TextureCache: {0} is not a picture we can read ({1})", name, error);
        }
    } else {
        Log::Error("TextureCache: {0}", error);
    }
    // Failures are stored too, so a bad name is neither read nor logged again.
    textures.emplace(name, handle);
    return handle;
}

}  // namespace gr
