#pragma once

// The built-in GLSL ES 3.00 shader set, shared by the native and web builds.

namespace gr::shaders {

// Textured, lit by one directional light plus ambient: the bright, flat toy look of the game's meshes.
extern const char* const kLitVertex;
extern const char* const kLitFragment;

}  // namespace gr::shaders
