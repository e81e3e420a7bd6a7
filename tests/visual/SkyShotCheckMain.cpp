// gr_sky_shot_check SHOT.png FACE.png [SHOT.png FACE.png ...]: each screenshot's two top corners show the
// sky box face it names (a colour of that face's picture: the faces are smooth gradients), and no two
// screenshots show the same sky. Exit 0 when all hold.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

// Walks the arguments in pairs, sampling two pixels of the screenshot and loading the whole face
// picture. Each corner is matched by brute force against the face's colours, then the left corner
// is compared with those kept from earlier pairs. A mismatch is reported and the run goes on,
// while an unreadable picture ends it at once with exit code 1.
struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Sum of the channel differences, from 0 to 765: (10,20,30) and (11,18,30) are 3 apart, which
// still counts as a match in main.
int Distance(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Every pixel when `where` is empty.
bool Load(const char* file, std::vector<Rgb>& at, const std::vector<std::pair<float, float>>& where) {
    int width = 0, height = 0, channels = 0;
    // The final 3 makes stb_image convert to RGB, so the stride below is 3 whatever `channels`
    // reports.
    stbi_uc* pixels = stbi_load(file, &width, &height, &channels, 3);
    if (!pixels) {
        std::printf("%s: cannot read: %s\n", file, stbi_failure_reason());
        return false;
    }
    if (where.empty())
        for (int i = 0; i < width * height; ++i)
            at.push_back({pixels[3 * i], pixels[3 * i + 1], pixels[3 * i + 2]});
    for (const auto& [fx, fy] : where) {
        // Scaling by width - 1 keeps fraction 1.0 on the last column: 383 for a width of 384.
        const int x = static_cast<int>(fx * static_cast<float>(width - 1));
        const int y = static_cast<int>(fy * static_cast<float>(height - 1));
        const stbi_uc* p = pixels + 3 * (static_cast<std::size_t>(y) * width + x);
        at.push_back({p[0], p[1], p[2]});
    }
    stbi_image_free(pixels);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // argc includes the program name, so complete pairs make it odd: two pairs give 5.
    if (argc < 3 || argc % 2 != 1) {
        std::fprintf(stderr, "usage: %s SHOT.png FACE.png [SHOT.png FACE.png ...]\n", argv[0]);
        return 2;
    }
    bool ok = true;
    std::vector<Rgb> skies;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::vector<Rgb> corners, face;
        if (!Load(argv[i], corners, {{0.0f, 0.0f}, {1.0f, 0.0f}}) || !Load(argv[i + 1], face, {})) return 1;
        std::printf("%s: top corners (%d,%d,%d) (%d,%d,%d), face %s\n", argv[i], corners[0].r, corners[0].g,
                    corners[0].b, corners[1].r, corners[1].g, corners[1].b, argv[i + 1]);
        for (const Rgb& c : corners) {
            // Above the largest possible distance, so the first face colour replaces it.
            int nearest = 1 << 30;
            for (const Rgb& f : face) nearest = std::min(nearest, Distance(c, f));
            if (nearest > 3) {
                std::printf("  FAIL: a top corner is not the ambiance's sky\n");
                ok = false;
            }
        }
        for (const Rgb& other : skies)
            if (Distance(other, corners[0]) <= 30) {
                std::printf("  FAIL: the same sky as an earlier screenshot\n");
                ok = false;
            }
        // Added after the comparison, otherwise the screenshot would match itself at distance 0.
        skies.push_back(corners[0]);
    }
    std::printf("%s\n", ok ? "each ambiance draws its own sky" : "the sky does not follow the ambiance");
    return ok ? 0 : 1;
}
