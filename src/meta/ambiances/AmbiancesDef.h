#pragma once

// The ambiances as authored data (data/ambiances.json, AmbiancesLoader.h): the look of the world around the
// globe for a run of levels. Textures are pictures under data/ (empty: none); templates are
// TemplateRegistry names. Read-only once loaded.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Renderer.h"

namespace gr {

// A material shared by every scene object of one kind, recoloured by the ambiance.
struct SpecialMatDef {
    std::string id;
    std::shared_ptr<const Material> materialRef;  // the reference; the scene uses working copies
    bool flippable = false;                       // also make a copy mirrored top to bottom ("<id>_f")
};

struct SpecialColorDef {
    std::string id;  // a special material id
    glm::vec4 color{1.0f};
    glm::vec4 colorAdd{0.0f, 0.0f, 0.0f, 0.0f};
    glm::vec4 colorEmission{0.0f, 0.0f, 0.0f, 1.0f};
    std::string texture;          // empty: the reference material's own
    std::string textureEmission;  // empty: left as it is
};

struct SpecialPrefabDef {
    std::string id;      // a spawner id
    std::string prefab;  // the decoration's template
    glm::vec3 offsetMin{0.0f};
    glm::vec3 offsetMax{0.0f};
};

struct AmbianceDef {
    std::string name;
    std::string thumb;
    std::string skyFront, skyBack, skyLeft, skyRight, skyUp, skyDown;
    std::vector<SpecialColorDef> specialColors;
    std::vector<SpecialPrefabDef> specialPrefabs;
    std::vector<std::string> hiddenElementsIds;
    std::shared_ptr<const AmbianceDef> fireAmbiance;  // the fire variant, or none

    // The first entry with that id, or nullptr.
    const SpecialColorDef* GetSpecialColor(std::string_view id) const;
    const SpecialPrefabDef* GetSpecialPrefab(std::string_view id) const;
    bool Hides(std::string_view elementId) const;
};

struct AmbiancesDef {
    std::vector<std::shared_ptr<const AmbianceDef>> ambiances;  // in progression order, never empty
    std::vector<SpecialMatDef> specialsMatRef;

    // nullptr when none has that name.
    const AmbianceDef* Find(std::string_view name) const;
};

// Authored, never read by the game (the renderer may).
struct FogDistance {
    float start = 240.0f;
    float end = 500.0f;
};

// Everything data/ambiances.json gives the ambiance controller.
struct AmbiancesFile {
    std::shared_ptr<const AmbiancesDef> ambiancesDef;
    std::shared_ptr<const Material> skyMatRef;  // six-sided sky box material
    int changeAmbianceSectionCount = 1;
    FogDistance fog;
};

}  // namespace gr
