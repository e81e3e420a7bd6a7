#include "platform/render/Shaders.h"

namespace gr::shaders {

const char* const kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;

uniform mat4 u_model;
uniform mat4 u_viewProjection;

out vec3 v_normal;
out vec2 v_uv;

void main() {
    // Models are scaled uniformly, so the model matrix turns normals correctly.
    v_normal = mat3(u_model) * a_normal;
    v_uv = a_uv;
    gl_Position = u_viewProjection * u_model * vec4(a_position, 1.0);
}
)";

const char* const kLitFragment = R"(#version 300 es
precision mediump float;

in vec3 v_normal;
in vec2 v_uv;

uniform sampler2D u_mainTexture;
uniform vec4 u_tint;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_ambientColor;

out vec4 o_color;

void main() {
    vec3 normal = normalize(v_normal);
    float diffuse = max(dot(normal, u_lightDirection), 0.0);
    vec4 albedo = texture(u_mainTexture, v_uv) * u_tint;
    vec3 lit = albedo.rgb * (u_ambientColor + u_lightColor * diffuse);
    o_color = vec4(min(lit, vec3(1.0)), albedo.a);
}
)";

}  // namespace gr::shaders
