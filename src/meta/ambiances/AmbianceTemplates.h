#pragma once

// The decorations the ambiances spawn (SpecialPrefabDef::prefab), registered under these names. Their
// meshes and particles are data for the renderer; the particle colours follow the ambiance.
//
//   RegisterAmbianceTemplates(scene.templates());

#include <array>
#include <string_view>

namespace gr {

class TemplateRegistry;

struct AmbianceTemplates {
    static constexpr std::string_view CloudRing = "DecoCloudRing";
    static constexpr std::string_view Moon = "DecoMoon";
    static constexpr std::string_view Satellite = "DecoSatellite";
    static constexpr std::string_view Snowfall = "DecoSnowfall";
    static constexpr std::string_view Embers = "DecoEmbers";
    static constexpr std::string_view Fireflies = "DecoFireflies";

    static constexpr std::array<std::string_view, 6> All() {
        return {CloudRing, Moon, Satellite, Snowfall, Embers, Fireflies};
    }
};

void RegisterAmbianceTemplates(TemplateRegistry& registry);

}  // namespace gr
