/*
 * Holds the GLSL sources that SceneRenderer::Init builds into three programs: lit objects, shadow
 * depth and sky. The renderer sets uniforms by name, so renaming one here means changing the
 * matching Set call as well. Attribute locations 0 to 2 must agree with the vertex arrays of the
 * meshes. The shadow program fills the depth map that the lit program later compares against, so
 * both need the same light matrix.
 */
#include "platform/render/SceneShaders.h"

namespace engine::shaders {

// The normal is normalized before the offset is applied, so uNormalOffset is a world distance
// whatever the model's scale. Only the shadow lookup position moves; the drawn position does not.
const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uNormalOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vLight;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(uNormalMatrix * aNormal);
    vColor = aColor;
    // Sampling the shadow map a little off the surface keeps lit faces free of acne.
    vLight = uLightViewProjection * vec4(world.xyz + vNormal * uNormalOffset, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// Checker gives 0 in cell (0, 0) and 1 in its neighbour (1, 0), choosing between base and pattern
// colour. Shadow averages nine depth comparisons, so six lit samples give 0.67; outside the map it
// returns fully lit, and the fade covers the outer 5% of each side. A strength of 0.8 leaves a
// fully shadowed point 20% of its direct light, with ambient unchanged. Fog grows with the square
// of distance times density: 100 m at 0.01 gives 1 - exp(-1), about 63%. It tints unlit surfaces
// too, and alpha passes through unchanged.
const char* const kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vLight;
out vec4 fragColor;

uniform vec4 uColor;
uniform vec4 uPatternColor;
uniform int uPattern;          // 0 none, 1 checker, 2 grid
uniform float uPatternScale;   // m per cell
uniform float uLineWidth;      // m
uniform int uUnlit;
uniform float uEmission;

uniform int uHasLight;
uniform vec3 uLightDirection;  // direction the light travels
uniform vec3 uLightColor;      // colour times intensity
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;

uniform int uShadows;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;

uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform float uFogDensity;

// Coordinates on the plane the surface faces most, so walls and floors both get patterns.
vec2 PatternCoords(vec3 p, vec3 n) {
    vec3 a = abs(n);
    if (a.y >= a.x && a.y >= a.z) return p.xz;
    if (a.x >= a.z) return p.zy;
    return p.xy;
}

// Box-filtered checker: 0 or 1 per cell, blended where cells shrink below a pixel.
float Checker(vec2 p) {
    vec2 w = fwidth(p) + 1e-4;
    vec2 i = 2.0 * (abs(fract((p - 0.5 * w) * 0.5) - 0.5) - abs(fract((p + 0.5 * w) * 0.5) - 0.5)) / w;
    return 0.5 - 0.5 * i.x * i.y;
}

float GridLine(vec2 p, float cell, float width) {
    vec2 d = abs(fract(p / cell + 0.5) - 0.5) * cell;   // distance to the nearest line (m)
    vec2 fw = fwidth(p) + 1e-4;
    vec2 line = 1.0 - smoothstep(vec2(width * 0.5) - fw, vec2(width * 0.5) + fw, d);
    return max(line.x, line.y);
}

float Shadow() {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float sum = 0.0;
    for (int x = -1; x <= 1; ++x) {
        for (int y = -1; y <= 1; ++y) {
            sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z));
        }
    }
    float lit = sum / 9.0;
    // Fade out towards the edge of the shadowed area instead of cutting off.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float fade = clamp(min(edge.x, edge.y) * 20.0, 0.0, 1.0);
    return mix(1.0, lit, fade);
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec4 base = uColor * vColor;
    if (uPattern == 1) {
        float c = Checker(PatternCoords(vWorld, n) / uPatternScale);
        base.rgb = mix(base.rgb, uPatternColor.rgb * vColor.rgb, c);
    } else if (uPattern == 2) {
        float l = GridLine(PatternCoords(vWorld, n), uPatternScale, uLineWidth);
        base.rgb = mix(base.rgb, uPatternColor.rgb * vColor.rgb, l);
    }
    vec3 color = base.rgb;
    if (uUnlit == 0) {
        vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
        vec3 direct = vec3(0.0);
        if (uHasLight == 1) {
            float ndl = max(dot(n, -uLightDirection), 0.0);
            float shadow = uShadows == 1 && ndl > 0.0 ? Shadow() : 1.0;
            direct = uLightColor * ndl * (1.0 - uShadowStrength * (1.0 - shadow));
        }
        color = base.rgb * (ambient + direct) + base.rgb * uEmission;
    }
    float d = length(vWorld - uCameraPosition) * uFogDensity;
    float fog = 1.0 - exp(-d * d);
    color = mix(color, uFogColor, clamp(fog, 0.0, 1.0));
    fragColor = vec4(color, base.a);
}
)";

// Uses the true surface position, without the normal offset of the lit shader; the offset belongs
// to the lookup alone.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

// Empty because the pass needs no colour: the rasterizer writes the depth by itself.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// One triangle covering the screen; the fragment rebuilds the view ray for the gradient.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Unprojects the pixel to the far plane and subtracts the camera position to get a view ray. Above
// the horizon the exponent 0.6 brings the top colour in early: a ray with up = 0.5 is already 66%
// sky top. Below it the fog colour takes over completely by up = -0.125, so distant fogged ground
// blends into the sky. The sun is a tight disc plus a wide glow, adding 0.92 of its colour at the
// centre.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uFogColor;
uniform vec3 uSunDirection;  // towards the sun
uniform vec3 uSunColor;
uniform int uHasSun;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    float up = dir.y;
    vec3 color = up > 0.0 ? mix(uSkyHorizon, uSkyTop, pow(up, 0.6))
                          : mix(uSkyHorizon, uFogColor, clamp(-up * 8.0, 0.0, 1.0));
    if (uHasSun == 1) {
        float s = max(dot(dir, uSunDirection), 0.0);
        color += uSunColor * (pow(s, 800.0) * 0.8 + pow(s, 12.0) * 0.12);
    }
    fragColor = vec4(color, 1.0);
}
)";

}  // namespace engine::shaders
