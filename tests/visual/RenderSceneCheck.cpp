// gr_render_scene_check: draws the renderer's test scene in a hidden GLES 3 window (run it under xvfb-run
// with Mesa) and checks real pixels; or times the renderer on the battle scene.
//
//   gr_render_scene_check check OUT_DIR          exit 0 when every pixel check passes; PNGs in OUT_DIR
//   gr_render_scene_check bench W H FRAMES [SOLDIERS [SHOT.png]]   the renderer's CPU time per frame and draw
//   calls on
//                                                the battle scene (SOLDIERS -1: the small test scene)

#include "HiddenGlWindow.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/render/Bitmap.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Shaders.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/Canvas.h"
#include "render/RenderTestScene.h"

#define GLFW_INCLUDE_ES3

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

using namespace gr;

constexpr float kDeg = 3.14159265358979f / 180.0f;

glm::vec3 Outward(float lat, float lon) {
    return {std::cos(lat * kDeg) * std::sin(lon * kDeg), std::sin(lat * kDeg),
            -std::cos(lat * kDeg) * std::cos(lon * kDeg)};
}

int failures = 0;
void Expect(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++failures;
}

std::string Rgb(const std::uint8_t* p) {
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ")";
}

struct Shot {
    Bitmap pixels;
    glm::mat4 viewProjection;
    int width, height;

    // Top-left pixel coordinates of a world point.
    glm::ivec2 Project(glm::vec3 world) const {
        const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(width)),
                static_cast<int>((0.5f - ndc.y * 0.5f) * static_cast<float>(height))};
    }
    const std::uint8_t* At(glm::ivec2 p) const {
        return pixels.Pixel(std::clamp(p.x, 0, width - 1), std::clamp(p.y, 0, height - 1));
    }
    int WhiteIn(int x0, int y0, int x1, int y1) const {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p = pixels.Pixel(x, y);
                if (p[0] > 245 && p[1] > 245 && p[2] > 245) ++count;
            }
        return count;
    }
};

Shot Render(RenderDevice& device, SceneRenderer& renderer, Scene& scene, int width, int height) {
    renderer.Draw(scene, width, height);
    Shot shot{{}, renderer.Projection() * renderer.View(), width, height};
    device.ReadFramebuffer(shot.pixels);
    return shot;
}

bool IsSea(const std::uint8_t* p) {
    return p[2] > p[1] + 20 && p[2] > p[0] + 40;
}
// The countries come in soft greens, yellows, pinks and lilacs: not sea, lit (not a shadow or a missing
// texture's black) and coloured (not the grey of an untextured sphere).
bool IsLand(const std::uint8_t* p) {
    const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
    return !IsSea(p) && lo > 60 && hi - lo > 15;
}

int Check(const std::string& outDir) {
    constexpr int kWidth = 540, kHeight = 960;
    visual::HiddenGlWindow window;
    if (!window.Open(kWidth, kHeight, "render check")) {
        std::fprintf(stderr, "no GLES 3 window (run under xvfb-run)\n");
        return 2;
    }
    Canvas::SetScreenSize({kWidth, kHeight});
    RenderDevice device(GraphicsBackend::OpenGLES3);
    SceneRenderer renderer(device);
    if (!device.Setup() || !renderer.Setup()) return 2;

    // Every version of the built-in shader set compiles and links on a real driver, not only those the
    // scene below happens to use.
    for (unsigned features = 0; features < shaders::kFeatureCount; ++features)
        Expect(device.State(device.BuiltInShader(features)) == ResourceState::Valid,
               "the " + shaders::FeatureNames(features) + " shader builds");

    const glm::vec2 facing{10.0f, 20.0f};  // over Chad: Africa in front, the Atlantic to the west
    Scene scene;
    RenderTestScene s = BuildRenderTestScene(scene, facing);
    const glm::quat globe = s.globe->transform()->rotation();
    const auto spot = [&](float lat, float lon) { return globe * Outward(lat, lon); };

    Shot shot = Render(device, renderer, scene, kWidth, kHeight);
    WritePng(shot.pixels, outDir + "/render-scene.png");

    // The globe's map where the game's coordinates say: land on African cities, sea on seas.
    struct Place {
        const char* name;
        float lat, lon;
        bool land;
    };
    for (const Place& p :
         {Place{"Cairo", 30.04f, 31.24f, true}, Place{"Bamako", 12.64f, -8.0f, true},
          Place{"Atlantic", 5.0f, -20.0f, false}, Place{"Mediterranean", 34.5f, 18.0f, false},
          Place{"Gulf of Aden", 12.5f, 47.0f, false}}) {
        const std::uint8_t* px = shot.At(shot.Project(spot(p.lat, p.lon)));
        Expect(p.land ? IsLand(px) : IsSea(px),
               std::string(p.name) + " is " + (p.land ? "land " : "sea ") + Rgb(px));
    }

    // The pin stands at the centre of the globe's front, in its yellow.
    const glm::vec3 pinHead = s.marker->transform()->TransformPoint({0.0f, 0.045f, 0.0f});
    const std::uint8_t* pin = shot.At(shot.Project(pinHead));
    Expect(pin[0] > 180 && pin[1] > 130 && pin[2] < 90, "the pin's head is yellow " + Rgb(pin));

    // A glowing material adds its emission colour (times its map, white without one) after the light: the
    // pin turns from yellow to white-ish, and only the pin: the globe's map beside it is as it was.
    {
        auto* look = s.marker->GetComponent<MeshRenderer>();
        const glm::ivec2 at = shot.Project(pinHead);
        const glm::ivec2 ground = shot.Project(spot(facing.x + 8.0f, facing.y + 8.0f));
        const std::vector<std::uint8_t> before(shot.At(ground), shot.At(ground) + 3);
        look->material->keywords.insert("_EMISSION");
        look->material->colors["_EmissionColor"] = glm::vec4(0.0f, 0.0f, 0.8f, 1.0f);
        Shot glowing = Render(device, renderer, scene, kWidth, kHeight);
        const std::uint8_t* lit = glowing.At(at);
        Expect(lit[2] > pin[2] + 150 && lit[0] >= pin[0] && lit[1] >= pin[1],
               "an emission of (0, 0, 0.8) makes the pin " + Rgb(lit) + " from " + Rgb(pin));
        const std::uint8_t* after = glowing.At(ground);
        Expect(std::equal(before.begin(), before.end(), after), "the ground beside it stays " + Rgb(after));
        look->material->keywords.erase("_EMISSION");
    }

    // Inside the translucent circle the ground shows through reddened; outside it does not.
    const std::uint8_t* inside = shot.At(shot.Project(spot(facing.x - 12.0f, facing.y)));
    const std::uint8_t* outside = shot.At(shot.Project(spot(facing.x - 30.0f, facing.y)));
    Expect(inside[0] > inside[1] + 20 && inside[0] < 240,
           "inside the circle: reddened, translucent " + Rgb(inside));
    Expect(outside[0] < outside[1], "outside the circle: not red " + Rgb(outside));

    // Sky: the front face's picture, not the clear colour, above the globe. The face spans ±1 at its
    // distance, the screen ±tan 30 degrees vertically: a row at ndc y shows the picture at v = 0.5 - y tan30
    // / 2.
    {
        const auto bytes = Resources::ReadText("images/sky/daylight_front.png");
        const auto front = bytes ? DecodeImage(*bytes) : std::nullopt;
        Expect(front.has_value(), "the sky picture reads");
        if (front) {
            const int row = 12;
            const float ndcY = 1.0f - 2.0f * (static_cast<float>(row) + 0.5f) / kHeight;
            const float v = 0.5f - ndcY * std::tan(30.0f * kDeg) * 0.5f;
            const std::uint8_t* want =
                front->Pixel(front->width / 2, static_cast<int>(v * static_cast<float>(front->height)));
            const std::uint8_t* got = shot.At({kWidth / 2, row});
            bool close = true;
            for (int c = 0; c < 3; ++c) close = close && std::abs(int(want[c]) - int(got[c])) <= 12;
            Expect(close, "the sky shows its front picture " + Rgb(got) + " vs " + Rgb(want));
            const std::uint8_t* low = shot.At({kWidth / 2, kHeight - row});
            Expect(low[0] > got[0] + 20, "the sky's picture runs darker at the top " + Rgb(got) +
                                             " than at the bottom " + Rgb(low));
        }
    }

    // The label: white glyphs in the top part of the screen that go when it is hidden.
    const int withLabel = shot.WhiteIn(30, 90, kWidth - 30, 200);
    s.label->SetActive(false);
    Shot noLabel = Render(device, renderer, scene, kWidth, kHeight);
    const int withoutLabel = noLabel.WhiteIn(30, 90, kWidth - 30, 200);
    Expect(withLabel > withoutLabel + 400, "the label draws white text: " + std::to_string(withLabel) +
                                               " white pixels, " + std::to_string(withoutLabel) +
                                               " without it");

    // The other side of the world: the Pacific in front is sea.
    s.label->SetActive(true);
    s.globe->transform()->SetLocalRotation(math::Rx(0.0f) * math::Ry(-150.0f));
    Shot pacific = Render(device, renderer, scene, kWidth, kHeight);
    WritePng(pacific.pixels, outDir + "/render-scene-pacific.png");
    const std::uint8_t* ocean =
        pacific.At(pacific.Project(s.globe->transform()->rotation() * Outward(-25.0f, -150.0f)));
    Expect(IsSea(ocean), "the Pacific is sea " + Rgb(ocean));
    return failures == 0 ? 0 : 1;
}

// CPU time of this thread, ms: on a busy machine the wall clock also counts the time others had the core.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The measured frames' draw, on its own so that a profiler can count just these frames
// (valgrind --tool=callgrind --toggle-collect='*TimedDraw*'): the first frames compile shaders.
[[gnu::noinline]] SceneFrameStats TimedDraw(SceneRenderer& renderer, const Scene& scene, int width,
                                            int height) {
    return renderer.Draw(scene, width, height);
}

int Bench(int width, int height, int frames, int soldiers, const std::string& shot) {
    visual::HiddenGlWindow window;
    if (!window.Open(width, height, "render check")) {
        std::fprintf(stderr, "no GLES 3 window (run under xvfb-run)\n");
        return 2;
    }
    Canvas::SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
    RenderDevice device(GraphicsBackend::OpenGLES3);
    SceneRenderer renderer(device);
    if (!device.Setup() || !renderer.Setup()) return 2;
    Scene scene;
    if (soldiers >= 0)
        BuildRenderBenchScene(scene, soldiers);
    else
        BuildRenderTestScene(scene, {10.0f, 20.0f});
    std::vector<double> cpu, threadCpu, whole;
    SceneFrameStats stats;
    auto frameStart = std::chrono::steady_clock::now();
    for (int i = 0; i < frames + 10; ++i) {
        const auto started = std::chrono::steady_clock::now();
        if (i > 10) whole.push_back(std::chrono::duration<double, std::milli>(started - frameStart).count());
        frameStart = started;
        scene.Tick(1.0f / 60.0f);  // particles move, live and die
        const double c0 = ThreadCpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        stats = i < 10 ? renderer.Draw(scene, width, height) : TimedDraw(renderer, scene, width, height);
        const auto t1 = std::chrono::steady_clock::now();
        const double c1 = ThreadCpuMs();
        // As the game's window loop does: no glFinish, so the driver may still be filling the last frame's
        // pixels while the next one is walked and sent.
        glfwSwapBuffers(window.window);
        if (i < 10) continue;  // first frames upload meshes and textures
        cpu.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        threadCpu.push_back(c1 - c0);
    }
    const auto mean = [](const std::vector<double>& v) {
        double sum = 0.0;
        for (double x : v) sum += x;
        return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
    };
    if (!shot.empty()) {
        renderer.Draw(scene, width, height);
        Bitmap picture;
        if (device.ReadFramebuffer(picture)) WritePng(picture, shot);
    }
    // The same frames without any GL: what the renderer's own code costs (walk, grouping, vertex building).
    RenderDevice dummy(GraphicsBackend::Dummy);
    SceneRenderer dummyRenderer(dummy);
    dummy.Setup();
    dummyRenderer.Setup();
    std::vector<double> own;
    for (int i = 0; i < frames + 10; ++i) {
        scene.Tick(1.0f / 60.0f);
        const auto t0 = std::chrono::steady_clock::now();
        dummyRenderer.Draw(scene, width, height);
        const auto t1 = std::chrono::steady_clock::now();
        if (i >= 10) own.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(own.begin(), own.end());
    std::printf("renderer's own CPU (no GL): %.3f ms mean, %.3f ms median, %.3f ms worst\n", mean(own),
                own[own.size() / 2], own.back());
    std::printf("renderer with GL, CPU time of the drawing thread: %.3f ms mean, %.3f ms median\n",
                mean(threadCpu), Median(threadCpu));
    std::sort(cpu.begin(), cpu.end());
    std::printf(
        "%dx%d, %d frames: renderer with GL, wall %.3f ms mean, %.3f ms median, %.3f ms worst; frame to "
        "frame "
        "(tick, draw, swap; llvmpipe) %.2f ms mean (%.0f fps, %.2f ms median); %d draw calls, %d triangles, "
        "%d objects, %d particles, %d UI quads\n",
        width, height, frames, mean(cpu), cpu[cpu.size() / 2], cpu.back(), mean(whole), 1000.0 / mean(whole),
        Median(whole), stats.device.drawCalls, stats.device.triangles, stats.device.instances,
        stats.particles, stats.uiQuads);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "check" && argc == 3) return Check(argv[2]);
    if (mode == "bench" && argc >= 5 && argc <= 7)
        return Bench(std::stoi(argv[2]), std::stoi(argv[3]), std::stoi(argv[4]),
                     argc >= 6 ? std::stoi(argv[5]) : 120, argc == 7 ? argv[6] : "");
    std::fprintf(stderr, "usage: %s check OUT_DIR | bench WIDTH HEIGHT FRAMES [SOLDIERS [SHOT.png]]\n",
                 argv[0]);
    return 2;
}
