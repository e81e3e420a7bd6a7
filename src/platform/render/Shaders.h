#pragma once

// The built-in GLSL ES 3.00 shader set, shared by the native and web builds.

namespace gr::shaders {

// Textured, lit by one directional light plus ambient: the bright, flat toy look of the game's meshes.
// kLitFragment for every material, kEmissiveFragment for those with an emission (a second picture).
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kEmissiveFragment;

}  // namespace gr::shaders
