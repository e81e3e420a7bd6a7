#include "platform/render/Shaders.h"

#include <utility>

namespace gr::shaders {

// One source for the vertex stage and one for the fragment stage; each draw gets the version built for what
// it uses (GR_LIT, GR_RIM, GR_WRAP, GR_TEXTURED, GR_EMISSIVE, see Features). A software rasteriser (Mesa's
// llvmpipe natively, SwiftShader on the web) runs both sides of a branch on a uniform for every vertex and
// sets up every varying of every triangle, so what a draw does not use is left out of its program instead.
// The light and the rim are worked out per vertex, not per pixel: the game's meshes are flat-shaded toys
// (one normal per face, so nothing changes there) and a finely cut globe.
const char* const kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
layout(location = 8) in vec4 a_tint;

uniform mat4 u_viewProjection;
#if (defined(GR_TEXTURED) || defined(GR_EMISSIVE)) && !defined(GR_POINTS)
#define GR_UV
uniform vec2 u_textureScale;
out vec2 v_uv;
#endif
#ifdef GR_POINTS
uniform float u_pointScale;  // pixels per world unit at a view depth of one
#endif
#ifdef GR_WRAP
uniform vec4 u_wrapSphere;  // xyz centre, w radius: vertices are pushed onto this sphere
#endif
#ifdef GR_LIT
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_ambientColor;
#endif
#ifdef GR_RIM
uniform vec3 u_cameraPosition;
uniform vec3 u_colorAdd;
uniform vec4 u_rimColor;
out vec3 v_add;  // added after lighting: the rim and the material's colour add
#endif

out vec4 v_color;  // vertex colour times tint, lit

void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec4 world = model * vec4(a_position, 1.0);
    // Models are scaled uniformly, so the model matrix turns normals correctly.
    vec3 normal = mat3(model) * a_normal;
#ifdef GR_WRAP
    vec3 fromCentre = world.xyz - u_wrapSphere.xyz;
    normal = normalize(fromCentre);
    world.xyz = u_wrapSphere.xyz + normal * u_wrapSphere.w;
#endif
    vec4 color = a_color * a_tint;
#ifdef GR_LIT
    normal = normalize(normal);
    // Half-Lambert: soft day light that never leaves a side black.
    float diffuse = dot(normal, u_lightDirection) * 0.5 + 0.5;
    color.rgb *= u_ambientColor + u_lightColor * diffuse * diffuse;
#endif
#ifdef GR_RIM
    vec3 add = u_colorAdd;
    vec3 toEye = normalize(u_cameraPosition - world.xyz);
    float edge = 1.0 - max(dot(normal, toEye), 0.0);
    add += u_rimColor.rgb * (edge * edge * edge * u_rimColor.a);
    v_add = add;
#endif
    v_color = color;
#ifdef GR_UV
    // A negative scale mirrors the picture within 0..1 instead of leaving it.
    v_uv = a_uv * u_textureScale + max(-sign(u_textureScale), vec2(0.0));
#endif
    gl_Position = u_viewProjection * world;
#ifdef GR_POINTS
    gl_PointSize = a_normal.x * u_pointScale / gl_Position.w;
#endif
}
)";

// Without a picture the main texture is plain white: the colour alone. Only glowing materials read the
// emission map.
const char* const kLitFragment = R"(#version 300 es
precision mediump float;

#ifdef GR_POINTS
#define GR_UV_HERE gl_PointCoord
#elif defined(GR_TEXTURED) || defined(GR_EMISSIVE)
in vec2 v_uv;
#define GR_UV_HERE v_uv
#endif
in vec4 v_color;
#ifdef GR_RIM
in vec3 v_add;
#else
uniform vec3 u_colorAdd;
#endif
#ifdef GR_TEXTURED
uniform sampler2D u_mainTexture;
#endif
#ifdef GR_EMISSIVE
uniform sampler2D u_emissionMap;
uniform vec3 u_emission;
#endif

out vec4 o_color;

void main() {
#ifdef GR_TEXTURED
    vec4 albedo = texture(u_mainTexture, GR_UV_HERE);
    vec3 color = albedo.rgb * v_color.rgb;
    float alpha = albedo.a * v_color.a;
#else
    vec3 color = v_color.rgb;
    float alpha = v_color.a;
#endif
#ifdef GR_RIM
    color += v_add;
#else
    color += u_colorAdd;
#endif
#ifdef GR_EMISSIVE
    color += u_emission * texture(u_emissionMap, GR_UV_HERE).rgb;
#endif
    o_color = vec4(min(color, vec3(1.0)), alpha);
}
)";

std::string FeatureNames(unsigned features) {
    std::string name = features & kLit ? "lit" : "unlit";
    for (const auto& [bit, word] :
         {std::pair{kRim, " rim"}, std::pair{kWrap, " wrapped"}, std::pair{kTextured, " textured"},
          std::pair{kEmissive, " emissive"}, std::pair{kPoints, " points"}})
        if (features & bit) name += word;
    return name;
}

std::string WithFeatures(std::string_view source, unsigned features) {
    // The defines go right after the version line, which must stay first.
    const std::size_t lineEnd = source.find('\n');
    std::string out(source.substr(0, lineEnd == std::string_view::npos ? source.size() : lineEnd + 1));
    const struct {
        unsigned bit;
        const char* name;
    } names[] = {{kLit, "GR_LIT"},           {kRim, "GR_RIM"},           {kWrap, "GR_WRAP"},
                 {kTextured, "GR_TEXTURED"}, {kEmissive, "GR_EMISSIVE"}, {kPoints, "GR_POINTS"}};
    for (const auto& n : names)
        if (features & n.bit) out += std::string("#define ") + n.name + "\n";
    if (lineEnd != std::string_view::npos) out += source.substr(lineEnd + 1);
    return out;
}

}  // namespace gr::shaders
