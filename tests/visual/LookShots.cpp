// gr_look_shots: plays a match with the bot in a hidden GLES 3 window (run it under xvfb-run with Mesa) and
// writes what the renderer draws: a look at the figures, flags, effects and camera moves of a real match.
//
//   gr_look_shots OUT_DIR SEED EVERY_SECONDS [MAX_SECONDS]    frames OUT_DIR/look-NNN.png; exit 0
//   gr_look_shots check OUT_DIR    the "you" arrow over the player's figure while the match waits, the
//                                  figure drawn in its colour where the camera shows it, and the play
//                                  framing looking at it from below; exit 0 when all of it is

#include "HiddenGlWindow.h"
#include "actors/contestants/Character.h"
#include "actors/contestants/Opponent.h"
#include "actors/globe/GeoTargetMarker.h"
#include "app/headless/HeadlessRunner.h"
#include "core/CoreDef.h"
#include "match/CoreController.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Bitmap.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/Canvas.h"

#define GLFW_INCLUDE_ES3

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

using namespace gr;

int failures = 0;
void Expect(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++failures;
}

// Top-left pixel coordinates of a world point in the last frame drawn.
glm::ivec2 Project(const SceneRenderer& renderer, glm::vec3 world, int width, int height) {
    glm::vec2 at(-1.0f);
    renderer.ProjectToPixels(world, width, height, at);
    return {static_cast<int>(at.x), static_cast<int>(at.y)};
}

// Plays the first match's opening with the bot and looks at the player's figure once the camera has
// settled on its play framing.
int Check(const std::string& outDir) {
    constexpr int kWidth = 540, kHeight = 960;
    visual::HiddenGlWindow window;
    if (!window.Open(kWidth, kHeight, "look")) {
        std::fprintf(stderr, "no GLES 3 window (run under xvfb-run)\n");
        return 2;
    }
    Canvas::SetScreenSize({kWidth, kHeight});
    RenderDevice device(GraphicsBackend::OpenGLES3);
    SceneRenderer renderer(device);
    if (!device.Setup() || !renderer.Setup()) return 2;
    HeadlessOptions options;
    options.seed = 1;
    HeadlessRunner runner(options);
    std::string error;
    if (!runner.Setup(&error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    CoreController& controller = runner.Controller();
    controller.Warmup(0);
    // The waiting match, as under the menu: the player's "you" arrow hangs over its figure on screen.
    for (int i = 0; i < 90; ++i) runner.Tick();
    {
        Opponent* player = controller.PlayerOpponent.Get();
        Character* figure = player && player->marker ? player->marker->character.Get() : nullptr;
        renderer.Draw(runner.GetScene(), kWidth, kHeight);
        Bitmap menu;
        device.ReadFramebuffer(menu);
        WritePng(menu, outDir + "/look-menu.png");
        if (figure != nullptr) {
            const glm::ivec2 at = Project(renderer, figure->transform()->position(), kWidth, kHeight);
            // The arrow's yellow in a column above the figure's feet, within a fifth of the screen.
            int yellow = 0;
            for (int y = std::max(0, at.y - kHeight / 5); y < at.y; ++y)
                for (int x = std::max(0, at.x - 12); x < std::min(kWidth, at.x + 12); ++x) {
                    const std::uint8_t* p = menu.Pixel(x, y);
                    if (p[0] > 170 && p[1] > 150 && p[2] < 110) ++yellow;
                }
            Expect(yellow > 40, "the you arrow shows over the player's figure: " + std::to_string(yellow) +
                                    " yellow pixels");
        } else {
            Expect(false, "the player has a figure at warm-up");
        }
    }
    runner.Tick();
    controller.PreStart();
    // Past the pre-start, the camera's glide done, before anyone has validated.
    for (int i = 0; i < 150; ++i) runner.Tick();

    Opponent* player = controller.PlayerOpponent.Get();
    Character* figure = player && player->marker ? player->marker->character.Get() : nullptr;
    if (figure == nullptr) {
        Expect(false, "the player has a figure");
        return 1;
    }
    renderer.Draw(runner.GetScene(), kWidth, kHeight);
    Bitmap image;
    device.ReadFramebuffer(image);
    WritePng(image, outDir + "/look-play.png");

    // The figure's chest, a third of its drawn height up, where the camera projects it.
    const Transform* body = figure->transform();
    const glm::vec3 chest = body->TransformPoint({0.0f, 0.03f, 0.0f});
    const glm::ivec2 chestAt = Project(renderer, chest, kWidth, kHeight);
    const int px = chestAt.x, py = chestAt.y;
    const glm::vec4 want = player->Def.color;
    // Flat-shaded and lit: the figure's colour at some brightness, so compare the hue (each channel's share).
    int matching = 0, looked = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const std::uint8_t* p =
                image.Pixel(std::clamp(px + dx, 0, kWidth - 1), std::clamp(py + dy, 0, kHeight - 1));
            const float sum = float(p[0]) + float(p[1]) + float(p[2]) + 1.0f;
            const float wantSum = want.x + want.y + want.z + 1e-3f;
            const float off = std::abs(p[0] / sum - want.x / wantSum) +
                              std::abs(p[1] / sum - want.y / wantSum) +
                              std::abs(p[2] / sum - want.z / wantSum);
            ++looked;
            if (off < 0.12f) ++matching;
        }
    Expect(px > 0 && px < kWidth && py > kHeight / 4 && py < kHeight * 3 / 4,
           "the player's figure is on screen, in its middle half: " + std::to_string(px) + ", " +
               std::to_string(py));
    Expect(matching * 2 > looked, "the figure is drawn in the player's colour: " + std::to_string(matching) +
                                      " of " + std::to_string(looked) + " pixels");
    // The play framing: the camera stands below the globe's centre line and looks up across it, so the
    // figures show their fronts rather than the tops of their heads.
    const Camera* cam = Camera::main();
    const glm::vec3 looking = cam->transform()->forward();
    Expect(cam->transform()->position().y < -0.3f && looking.y > 0.1f,
           "the camera looks up at the figures from below: forward y " + std::to_string(looking.y));
    return failures == 0 ? 0 : 1;
}

int Shots(const std::string& outDir, std::uint32_t seed, double every, double maxSeconds) {
    constexpr int kWidth = 540, kHeight = 960;
    visual::HiddenGlWindow window;
    if (!window.Open(kWidth, kHeight, "look")) {
        std::fprintf(stderr, "no GLES 3 window (run under xvfb-run)\n");
        return 2;
    }
    Canvas::SetScreenSize({kWidth, kHeight});
    RenderDevice device(GraphicsBackend::OpenGLES3);
    SceneRenderer renderer(device);
    if (!device.Setup() || !renderer.Setup()) return 2;

    HeadlessOptions options;
    options.seed = seed;
    options.skill = 3.0f;
    HeadlessRunner runner(options);
    std::string error;
    if (!runner.Setup(&error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    CoreController& controller = runner.Controller();
    controller.Warmup(0);
    runner.Tick();
    controller.PreStart();
    const double start = Time::unscaledTimeAsDouble();
    double next = start;
    int index = 0;
    while (Time::unscaledTimeAsDouble() - start < maxSeconds) {
        runner.Tick();
        if (Time::unscaledTimeAsDouble() < next) continue;
        next += every;
        renderer.Draw(runner.GetScene(), kWidth, kHeight);
        Bitmap image;
        device.ReadFramebuffer(image);
        char name[32];
        std::snprintf(name, sizeof name, "/look-%03d.png", index++);
        WritePng(image, outDir + name);
        std::printf("%s t %.1f\n", name, Time::unscaledTimeAsDouble() - start);
        if (controller.IsState(controller.GS_WON) || controller.IsState(controller.GS_GAME_OVER)) break;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "check") return Check(argv[2]);
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: %s OUT_DIR SEED EVERY_SECONDS [MAX_SECONDS]\n", argv[0]);
        return 2;
    }
    return Shots(argv[1], static_cast<std::uint32_t>(std::stoul(argv[2])), std::stod(argv[3]),
                 argc == 5 ? std::stod(argv[4]) : 120.0);
}
