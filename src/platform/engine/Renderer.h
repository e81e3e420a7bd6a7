#pragma once

// What a visible object draws with, as data: a material (colour and named properties) and a mesh or sprite
// name. The renderer reads these; the game only recolours and swaps them.
//
//   auto material = std::make_shared<Material>(*reference);   // a new material from a reference one
//   material->color = def.color;
//   for (auto& r : renderers) r->material = material;        // shared by every renderer given it
//
// Materials are shared through shared_ptr: giving one material to several renderers and changing it later
// changes them all, as the game expects of a material made once per contestant.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"

namespace gr {

struct Material {
    std::string name;
    glm::vec4 color{1.0f};                    // the main colour ("_Color")
    std::map<std::string, glm::vec4> colors;  // other named colours ("_TintColor", "_EmissionColor")
    std::set<std::string> keywords;
    std::string mainTexture;  // a picture under data/, empty for none
    glm::vec2 mainTextureScale{1.0f, 1.0f};
    std::map<std::string, std::string> textures;  // other named textures ("_EmissionMap", "_FrontTex")

    // Whether the shader declares that colour or texture property (the ambiances only set declared ones).
    bool HasProperty(std::string_view property) const {
        const std::string key(property);
        return colors.count(key) != 0 || textures.count(key) != 0;
    }
};

class Renderer : public Component {
public:
    std::shared_ptr<Material> material;                    // slot 0
    std::vector<std::shared_ptr<Material>> moreMaterials;  // slots 1, 2... of a mesh with several parts

    int MaterialCount() const { return 1 + static_cast<int>(moreMaterials.size()); }
    std::shared_ptr<Material> GetMaterial(int slot) const {
        if (slot == 0) return material;
        if (slot < 0 || slot >= MaterialCount()) return nullptr;
        return moreMaterials[static_cast<size_t>(slot - 1)];
    }
    // Every slot, in order; SetMaterials replaces them all (an empty list leaves one empty slot).
    std::vector<std::shared_ptr<Material>> GetMaterials() const {
        std::vector<std::shared_ptr<Material>> all{material};
        all.insert(all.end(), moreMaterials.begin(), moreMaterials.end());
        return all;
    }
    void SetMaterials(std::vector<std::shared_ptr<Material>> all) {
        material = all.empty() ? nullptr : all.front();
        moreMaterials.assign(all.size() > 1 ? all.begin() + 1 : all.end(), all.end());
    }
};

class MeshRenderer : public Renderer {
public:
    std::string mesh;  // name of a mesh built in code
};

class SkinnedMeshRenderer : public Renderer {
public:
    std::string mesh;
};

class SpriteRenderer : public Component {
public:
    std::string sprite;  // a picture under data/
    glm::vec4 color{1.0f};
};

}  // namespace gr
