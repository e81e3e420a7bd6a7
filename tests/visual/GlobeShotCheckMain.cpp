// gr_globe_shot_check FILE.png: exit 0 when the picture shows the smoke scene as it should look.

#include "GlobeShotCheck.h"
#include "app/SmokeSceneLayout.h"

#include <cstdio>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.png\n", argv[0]);
        return 2;
    }
    int width = 0, height = 0, channels = 0;
    // The final 4 makes stb_image deliver RGBA whatever the file holds, as RgbaView expects;
    // channels receives the file's own count.
    stbi_uc* pixels = stbi_load(argv[1], &width, &height, &channels, 4);
    // An unreadable picture exits with 1, like a failed check, while wrong usage exits with 2.
    if (!pixels) {
        std::fprintf(stderr, "%s: cannot read: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    using Layout = gr::SmokeSceneLayout;
    gr::GlobeShotExpectation expected;
    for (int i = 0; i < 3; ++i) expected.sky[i] = Layout::kSky[i];
    // Derived from the scene's own layout constants, so the expected size follows a change of
    // camera or globe.
    expected.radiusFraction =
        gr::SphereRadiusFraction(Layout::kGlobeRadius, Layout::kCameraDistance, Layout::kVerticalFieldOfView);
    const gr::GlobeShotReport report = gr::CheckGlobeShot({width, height, pixels}, expected);
    // The pixels can go now because the report holds its own strings and no pointer into the
    // picture.
    stbi_image_free(pixels);
    std::printf("%s: %s\n", argv[1], report.summary.c_str());
    for (const std::string& failure : report.failures) std::printf("  FAIL: %s\n", failure.c_str());
    std::printf("%s\n", report.Passed() ? "globe screenshot looks right" : "globe screenshot is wrong");
    return report.Passed() ? 0 : 1;
}
