#pragma once

// The built-in GLSL ES 3.00 shader set, shared by the native and web builds: textured, lit by one directional
// light plus ambient, the bright, flat toy look of the game's meshes. One source per stage, built in
// versions for what a draw uses.

#include <string>
#include <string_view>

namespace gr::shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;

// What a version of the built-in set does; a draw gets the one with exactly what it needs.
enum Features : unsigned {
    kLit = 1u << 0,       // the light (else colours as they are: sky, particles, lines, UI)
    kRim = 1u << 1,       // the atmosphere rim toward the silhouette (lit only)
    kWrap = 1u << 2,      // vertices pushed onto a sphere (the death circle)
    kTextured = 1u << 3,  // a main texture (else plain white)
    kEmissive = 1u << 4,  // the emission colour times its map
    kPoints =
        1u << 5,  // each vertex a round sprite: normal.x its width in world units, the picture across it
    kFeatureCount = 1u << 6,
};

// "lit textured", "unlit", ...: how the logs name a version.
std::string FeatureNames(unsigned features);

// The source with the features' defines after its version line.
std::string WithFeatures(std::string_view source, unsigned features);

}  // namespace gr::shaders
