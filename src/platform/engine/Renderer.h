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

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"

namespace gr {

struct Material {
    std::string name;
    glm::vec4 color{1.0f};                    // the main colour ("_Color")
    std::map<std::string, glm::vec4> colors;  // other named colours ("_TintColor", "_EmissionColor")
    std::set<std::string> keywords;
    std::string mainTexture;  // a picture under data/, empty for none
};

class Renderer : public Component {
public:
    std::shared_ptr<Material> material;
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
