#include "platform/render/Shaders.h"

namespace gr::shaders {

// One program draws everything: lit toys and the globe, the sky faces, particles, lines and the UI (with
// u_lit = 0). Keeping one program means one set of uniforms to get right on both builds.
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

out vec3 v_normal;
out vec3 v_world;
out vec2 v_uv;
out vec4 v_color;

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
    v_normal = normal;
    v_world = world.xyz;
    // A negative scale mirrors the picture within 0..1 instead of leaving it.
    v_uv = a_uv * u_textureScale + max(-sign(u_textureScale), vec2(0.0));
    v_color = a_color * a_tint;
    gl_Position = u_viewProjection * world;
}
)";

const char* const kLitFragment = R"(#version 300 es
precision mediump float;

in vec3 v_normal;
in vec3 v_world;
in vec2 v_uv;
in vec4 v_color;

uniform sampler2D u_mainTexture;
uniform sampler2D u_emissionMap;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_ambientColor;
uniform vec3 u_cameraPosition;
uniform vec3 u_colorAdd;
uniform vec3 u_emission;
uniform vec4 u_rimColor;
uniform float u_lit;

out vec4 o_color;

void main() {
    vec4 albedo = texture(u_mainTexture, v_uv) * v_color;
    vec3 color = albedo.rgb;
    if (u_lit > 0.5) {
        vec3 normal = normalize(v_normal);
        // Half-Lambert: soft day light that never leaves a side black.
        float diffuse = dot(normal, u_lightDirection) * 0.5 + 0.5;
        color = albedo.rgb * (u_ambientColor + u_lightColor * diffuse * diffuse);
        if (u_rimColor.a > 0.0) {
            vec3 toEye = normalize(u_cameraPosition - v_world);
            float edge = 1.0 - max(dot(normal, toEye), 0.0);
            color += u_rimColor.rgb * (edge * edge * edge * u_rimColor.a);
        }
    }
    color += u_colorAdd;
    // Branches on uniforms: a software rasteriser skips the work for everything that does not glow.
    if (dot(u_emission, u_emission) > 0.0) color += u_emission * texture(u_emissionMap, v_uv).rgb;
    o_color = vec4(min(color, vec3(1.0)), albedo.a);
}
)";

}  // namespace gr::shaders
