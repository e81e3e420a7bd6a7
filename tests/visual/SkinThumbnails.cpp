// gr_skin_thumbnails DATADIR OUTDIR: the shop's skin thumbnails, drawn by the game's own renderer. Each skin
// of DATADIR/meta.json is its character mesh in the player's colour (DATADIR/core.json), seen three-quarters
// from the front, on a round badge in its rarity's colour: OUTDIR/<skin, lower case>.png, 96 x 96 RGBA.
// Needs a GL window: run under xvfb-run (tools/render-skin-thumbnails.sh does).
//
// The figure is drawn four times larger than the picture over a key colour, and each pixel of the picture
// averages its 4 x 4 samples: smooth edges, and the share of samples that are not the key is its coverage.

#include "HiddenGlWindow.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/render/Bitmap.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/Canvas.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace {

using namespace gr;

constexpr int kSize = 96;
constexpr int kSuper = 4;
constexpr int kRender = kSize * kSuper;
// The key: a colour no figure has (the renderer's lighting never makes pure magenta of the game's shades).
constexpr std::uint8_t kKey[3] = {255, 0, 255};

std::optional<nlohmann::json> ReadJson(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded()) return std::nullopt;
    return doc;
}

glm::vec4 HexColour(const std::string& hex) {
    glm::vec4 c{1.0f};
    for (int i = 0; i < 3 && hex.size() >= 7; ++i)
        c[i] = static_cast<float>(std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f;
    return c;
}

// Badge colours, light so that the figure stands out on them.
const std::map<std::string, std::array<int, 3>> kRarity = {
    {"COMMON", {{178, 222, 150}}},
    {"RARE", {{150, 196, 250}}},
    {"LEGENDARY", {{255, 214, 110}}},
    {"CHEST_ROOM", {{226, 160, 240}}},
};

bool IsKey(const std::uint8_t* p) {
    return p[0] == kKey[0] && p[1] == kKey[1] && p[2] == kKey[2];
}

// The supersampled frame folded onto the badge.
Bitmap Compose(const Bitmap& frame, std::array<int, 3> badge) {
    Bitmap out(kSize, kSize);
    const float centre = kSize / 2.0f, radius = kSize / 2.0f - 1.0f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            float sum[3] = {0, 0, 0};
            int covered = 0;
            for (int sy = 0; sy < kSuper; ++sy)
                for (int sx = 0; sx < kSuper; ++sx) {
                    const std::uint8_t* p = frame.Pixel(x * kSuper + sx, y * kSuper + sy);
                    if (IsKey(p)) continue;
                    for (int c = 0; c < 3; ++c) sum[c] += p[c];
                    ++covered;
                }
            const float figure = static_cast<float>(covered) / (kSuper * kSuper);
            // The badge: a disc with a soft edge and a slightly darker rim.
            const float d = std::hypot(x + 0.5f - centre, y + 0.5f - centre);
            const float disc = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
            const float rim = d > radius - 4.0f ? 0.82f : 1.0f;
            // The figure over the badge, stored unpremultiplied.
            const float alpha = figure + disc * (1.0f - figure);
            std::uint8_t* o = out.Pixel(x, y);
            for (int c = 0; c < 3; ++c) {
                const float front = covered ? sum[c] / static_cast<float>(covered) : 0.0f;
                const float back = static_cast<float>(badge[c]) * rim;
                const float value =
                    alpha > 0.0f ? (front * figure + back * disc * (1.0f - figure)) / alpha : 0.0f;
                o[c] = static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
            }
            o[3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
        }
    }
    return out;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATADIR OUTDIR\n", argv[0]);
        return 2;
    }
    const std::string dataDir = argv[1], outDir = argv[2];
    const auto meta = ReadJson(dataDir + "/meta.json");
    const auto core = ReadJson(dataDir + "/core.json");
    if (!meta || !core) {
        std::fprintf(stderr, "cannot read %s/meta.json or core.json\n", dataDir.c_str());
        return 1;
    }
    const glm::vec4 playerColour =
        HexColour(core->value("/player/playerOpponent/color"_json_pointer, "#FFFFFF"));
    Resources::SetDataDir(dataDir);

    visual::HiddenGlWindow window;
    if (!window.Open(kRender, kRender, "skin thumbnails")) {
        std::fprintf(stderr, "no GLES 3 window (run under xvfb-run)\n");
        return 2;
    }
    Canvas::SetScreenSize({kRender, kRender});
    RenderDevice device(GraphicsBackend::OpenGLES3);
    SceneRenderer renderer(device);
    if (!device.Setup() || !renderer.Setup()) return 2;

    int written = 0;
    for (const auto& skin : meta->value("playerSkins", nlohmann::json::array())) {
        const std::string name = skin.value("name", ""), mesh = skin.value("mesh", "");
        const auto rarity = kRarity.find(skin.value("rarity", ""));
        if (name.empty() || mesh.empty() || rarity == kRarity.end()) {
            std::fprintf(stderr, "meta.json: a skin without a name, mesh or known rarity\n");
            return 1;
        }
        Scene scene;
        auto* settings = scene.CreateObject("RenderSettings")->AddComponent<RenderSettings>();
        settings->clearColor = {kKey[0] / 255.0f, kKey[1] / 255.0f, kKey[2] / 255.0f, 1.0f};
        // Figures stand along +Y from their feet, about 0.055 tall with their headgear.
        GameObject* camera = scene.CreateObject("MainCamera");
        camera->SetTag(Camera::kMainCameraTag);
        const glm::vec3 eye{0.0f, 0.048f, -0.118f}, look{0.0f, 0.027f, 0.0f};
        camera->transform()->SetLocalPosition(eye);
        camera->transform()->SetLocalRotation(math::LookRotation(look - eye));
        auto* lens = camera->AddComponent<Camera>();
        lens->fieldOfView = 30.0f;
        lens->nearClipPlane = 0.01f;
        lens->farClipPlane = 10.0f;
        GameObject* figure = scene.CreateObject("Figure");
        // Turned a little so that what it wears on its back or side shows.
        figure->transform()->SetLocalRotation(math::Ry(-30.0f));
        auto* meshRenderer = figure->AddComponent<MeshRenderer>();
        meshRenderer->mesh = mesh;
        meshRenderer->material = std::make_shared<Material>();
        meshRenderer->material->name = mesh;
        meshRenderer->material->color = playerColour;

        renderer.Draw(scene, kRender, kRender);
        Bitmap frame;
        if (!device.ReadFramebuffer(frame) || frame.width != kRender || frame.height != kRender) return 1;
        const std::string path = outDir + "/" + Lower(name) + ".png";
        std::string error;
        if (!WritePng(Compose(frame, rarity->second), path, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        ++written;
    }
    std::printf("skin thumbnails: %d written to %s\n", written, outDir.c_str());
    return written > 0 ? 0 : 1;
}
