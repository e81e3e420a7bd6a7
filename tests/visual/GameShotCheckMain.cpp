// gr_game_shot_check DIR: reads DIR/shots.txt (written by `globerush --autoplay --screenshots DIR`) and
// checks every picture it lists; exit 0 when each looks right and the player's figure was checked in at
// least two of them.
// gr_game_shot_check FILE.png: one picture of the menu or a round (the web page's), where the camera frames
// the globe at the picture's centre; its sea and land are checked there.

#include "GameShotCheck.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    if (dir.size() > 4 && dir.compare(dir.size() - 4, 4, ".png") == 0) {
        int width = 0, height = 0, channels = 0;
        stbi_uc* pixels = stbi_load(dir.c_str(), &width, &height, &channels, 4);
        if (!pixels) {
            std::printf("%s: cannot read: %s\n", dir.c_str(), stbi_failure_reason());
            return 1;
        }
        gr::GameShotExpectation expected;
        expected.globeCentre = {width / 2.0f, height / 2.0f};
        const gr::GlobeShotReport report = gr::CheckGameShot({width, height, pixels}, expected);
        stbi_image_free(pixels);
        std::printf("%s: %s\n", dir.c_str(), report.summary.c_str());
        for (const std::string& failure : report.failures) std::printf("  FAIL: %s\n", failure.c_str());
        std::printf("%s\n", report.Passed() ? "globe screenshot looks right" : "globe screenshot is wrong");
        return report.Passed() ? 0 : 1;
    }
    std::ifstream list(dir + "/shots.txt");
    if (!list) {
        std::fprintf(stderr, "%s/shots.txt: cannot read\n", dir.c_str());
        return 1;
    }
    int shots = 0, failed = 0, markers = 0;
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream words(line);
        std::string file, word, state;
        words >> file;
        gr::GameShotExpectation expected;
        bool hasGlobe = false;
        glm::vec2 marker{0.0f};
        bool hasMarker = false;
        while (words >> word) {
            if (word == "state") words >> state;
            if (word == "globe")
                hasGlobe = static_cast<bool>(words >> expected.globeCentre.x >> expected.globeCentre.y);
            if (word == "marker") hasMarker = static_cast<bool>(words >> marker.x >> marker.y);
        }
        if (!hasGlobe) continue;
        // The player's figure stands on its marker, in front of the globe while it steers and wherever the
        // camera's moves at a round's end put it.
        if (hasMarker) {
            expected.playerMarker = marker;
            ++markers;
        }
        int width = 0, height = 0, channels = 0;
        stbi_uc* pixels = stbi_load((dir + "/" + file).c_str(), &width, &height, &channels, 4);
        if (!pixels) {
            std::printf("%s: cannot read: %s\n", file.c_str(), stbi_failure_reason());
            ++failed;
            continue;
        }
        const gr::GlobeShotReport report = gr::CheckGameShot({width, height, pixels}, expected);
        stbi_image_free(pixels);
        ++shots;
        std::printf("%s (%s): %s\n", file.c_str(), state.c_str(), report.summary.c_str());
        for (const std::string& failure : report.failures) std::printf("  FAIL: %s\n", failure.c_str());
        if (!report.Passed()) ++failed;
    }
    if (shots == 0 || markers < 2) {
        std::printf("only %d pictures and %d with the player's marker to look at\n", shots, markers);
        return 1;
    }
    std::printf("%d pictures, %d wrong\n", shots, failed);
    return failed == 0 ? 0 : 1;
}
