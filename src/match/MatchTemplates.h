#pragma once

// The builders of every match object, registered under the template names the definitions use
// (CoreTemplates::All()): globe, target and contestant markers, arrows, death circle, flag, player object,
// soldier, pickups, loot and effects. The meshes are placeholders (named for the renderer); the transforms,
// colliders, animator parameters and particle systems are the ones the rules rely on.
//
//   RegisterMatchTemplates(scene.templates());

namespace gr {

class TemplateRegistry;

// Globe radius in the scene's units; markers' visuals stand on it.
inline constexpr float kMatchEarthRadius = 1.0f;

void RegisterMatchTemplates(TemplateRegistry& registry);

}  // namespace gr
