// gr_game_shot_check DIR [--circle] [--battle] [--no-marker]: reads DIR/shots.txt (written by `globerush
// --autoplay --screenshots DIR`) and checks every picture it lists; exit 0 when each looks right and the
// player's figure was checked in at least two of them (not with --no-marker: over a whole match the banners
// that announce eliminations cover it at times); with --circle, the death circle in at least one, with
// --battle, the soldiers of the final battle in at least one.
// gr_game_shot_check FILE.png: one picture of the menu or a round (the web page's), where the camera frames
// the globe at the picture's centre; its sea and land are checked there.

#include "GameShotCheck.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [--circle] [--battle] [--no-marker] | FILE.png\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    bool wantCircle = false, wantBattle = false, judgeMarker = true;
    for (int i = 2; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--circle") {
            wantCircle = true;
        } else if (flag == "--battle") {
            wantBattle = true;
        } else if (flag == "--no-marker") {
            judgeMarker = false;
        } else {
            std::fprintf(stderr, "%s: unknown option %s\n", argv[0], argv[i]);
            return 2;
        }
    }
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
    int shots = 0, failed = 0, markers = 0, circles = 0, battles = 0;
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream words(line);
        std::string file, word, state;
        words >> file;
        gr::GameShotExpectation expected;
        bool hasGlobe = false;
        glm::vec2 marker{0.0f};
        bool hasMarker = false, battle = false;
        std::string withoutFile;
        std::vector<glm::vec2> soldiers;
        while (words >> word) {
            if (word == "state") words >> state;
            if (word == "globe")
                hasGlobe = static_cast<bool>(words >> expected.globeCentre.x >> expected.globeCentre.y);
            if (word == "marker") hasMarker = static_cast<bool>(words >> marker.x >> marker.y);
            if (word == "battle") battle = true;
            if (word == "circle") {
                gr::DeathCircleOnScreen c;
                glm::vec2 minusX, minusY;
                if (words >> c.centre.x >> c.centre.y >> c.halfwayX.x >> c.halfwayX.y >> c.halfwayY.x >>
                    c.halfwayY.y >> minusX.x >> minusX.y >> minusY.x >> minusY.y)
                    expected.deathCircle = c;
            }
            if (word == "without") words >> withoutFile;
            if (word == "soldiers") {
                int count = 0;
                words >> count;
                for (int i = 0; i < count; ++i) {
                    glm::vec2 feet;
                    if (words >> feet.x >> feet.y) soldiers.push_back(feet);
                }
            }
        }
        // Soldiers are judged in the final battle, away from the death circle, whose red would pass for
        // them.
        if (battle && !expected.deathCircle) expected.soldiers = soldiers;
        // Before the match starts the main menu's panels cover the globe.
        if (!hasGlobe || state == "GS_WARMUP") continue;
        // The player's figure stands on its marker, in front of the globe while it steers and wherever the
        // camera's moves at a round's end put it.
        if (hasMarker && judgeMarker) {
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
        stbi_uc* without = nullptr;
        if (!withoutFile.empty()) {
            int w = 0, h = 0, n = 0;
            without = stbi_load((dir + "/" + withoutFile).c_str(), &w, &h, &n, 4);
            if (without) expected.withoutCircle = gr::RgbaView{w, h, without};
        }
        gr::GameShotFindings findings;
        const gr::GlobeShotReport report = gr::CheckGameShot({width, height, pixels}, expected, &findings);
        stbi_image_free(pixels);
        if (without) stbi_image_free(without);
        ++shots;
        circles += findings.circleJudged ? 1 : 0;
        battles += findings.soldiersJudged > 0 ? 1 : 0;
        std::printf("%s (%s): %s\n", file.c_str(), state.c_str(), report.summary.c_str());
        for (const std::string& failure : report.failures) std::printf("  FAIL: %s\n", failure.c_str());
        if (!report.Passed()) ++failed;
    }
    if (shots == 0 || (judgeMarker && markers < 2)) {
        std::printf("only %d pictures and %d with the player's marker to look at\n", shots, markers);
        return 1;
    }
    std::printf("%d pictures, %d wrong; the death circle judged in %d, the battle's soldiers in %d\n", shots,
                failed, circles, battles);
    if ((wantCircle && circles == 0) || (wantBattle && battles == 0)) {
        std::printf("no picture showed %s to judge\n",
                    wantCircle && circles == 0 ? "the death circle" : "the final battle's soldiers");
        return 1;
    }
    return failed == 0 ? 0 : 1;
}
