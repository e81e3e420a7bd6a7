#include "platform/render/Shaders.h"

namespace gr::shaders {

// One vertex stage draws everything: lit toys and the globe, the sky faces, particles, lines and the UI (with
// u_lit = 0). The light and the rim are worked out per vertex, not per pixel: the game's meshes are flat-
// shaded toys (one normal per face, so nothing changes there) and a finely cut globe, and a software
// rasteriser (the web build's SwiftShader) pays for every instruction of the fragment stage on every pixel.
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
uniform vec2 u_textureScale;
uniform vec4 u_wrapSphere;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_ambientColor;
uniform vec3 u_cameraPosition;
uniform vec3 u_colorAdd;
uniform vec4 u_rimColor;
uniform float u_lit;

out vec2 v_uv;
out vec4 v_color;  // vertex colour times tint, lit
out vec3 v_add;    // added after lighting: the rim and the material's colour add

void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec4 world = model * vec4(a_position, 1.0);
    // Models are scaled uniformly, so the model matrix turns normals correctly.
    vec3 normal = mat3(model) * a_normal;
    if (u_wrapSphere.w > 0.0) {
        vec3 fromCentre = world.xyz - u_wrapSphere.xyz;
        normal = normalize(fromCentre);
        world.xyz = u_wrapSphere.xyz + normal * u_wrapSphere.w;
    }
    vec4 color = a_color * a_tint;
    vec3 add = u_colorAdd;
    if (u_lit > 0.5) {
        normal = normalize(normal);
        // Half-Lambert: soft day light that never leaves a side black.
        float diffuse = dot(normal, u_lightDirection) * 0.5 + 0.5;
        color.rgb *= u_ambientColor + u_lightColor * diffuse * diffuse;
        if (u_rimColor.a > 0.0) {
            vec3 toEye = normalize(u_cameraPosition - world.xyz);
            float edge = 1.0 - max(dot(normal, toEye), 0.0);
            add += u_rimColor.rgb * (edge * edge * edge * u_rimColor.a);
        }
    }
    v_color = color;
    v_add = add;
    // A negative scale mirrors the picture within 0..1 instead of leaving it.
    v_uv = a_uv * u_textureScale + max(-sign(u_textureScale), vec2(0.0));
    gl_Position = u_viewProjection * world;
}
)";

// The fragment stage without and with an emission map: only glowing materials read the second picture.
const char* const kLitFragment = R"(#version 300 es
precision mediump float;

in vec2 v_uv;
in vec4 v_color;
in vec3 v_add;

uniform sampler2D u_mainTexture;

out vec4 o_color;

void main() {
    vec4 albedo = texture(u_mainTexture, v_uv);
    o_color = vec4(min(albedo.rgb * v_color.rgb + v_add, vec3(1.0)), albedo.a * v_color.a);
}
)";

const char* const kEmissiveFragment = R"(#version 300 es
precision mediump float;

in vec2 v_uv;
in vec4 v_color;
in vec3 v_add;

uniform sampler2D u_mainTexture;
uniform sampler2D u_emissionMap;
uniform vec3 u_emission;

out vec4 o_color;

void main() {
    vec4 albedo = texture(u_mainTexture, v_uv);
    vec3 color = albedo.rgb * v_color.rgb + v_add + u_emission * texture(u_emissionMap, v_uv).rgb;
    o_color = vec4(min(color, vec3(1.0)), albedo.a * v_color.a);
}
)";

}  // namespace gr::shaders
