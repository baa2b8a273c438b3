/*
 * Holds the GLSL text for drawing meshes, their shadow depth, the sky, particles, world-space
 * coloured geometry and the UI. Each vertex body is linked with the fragment body of the same
 * prefix, so the names and types of their varyings have to agree. Attribute locations are fixed in
 * the text, and the vertex buffers have to follow them. The mesh program writes plain alpha, while
 * the particle, colour and UI programs write colour already multiplied by alpha, so the two groups
 * need different blend functions.
 */
#include "render/shaders.h"

// Bodies only: the version line and precision defaults are put in front by ShaderPrefix(), so each
// program compiles as GLSL 3.30 core and as GLSL ES 3.00.

namespace render::shaders {

// The model matrix comes in as four columns in attributes 4 to 7, so one draw call can place many
// instances. uShadowMatrix has to map the world straight to 0..1 texture space, since the fragment
// shader compares and samples vShadowPos without rescaling it from -1..1. The normal may have any
// length here, as it is normalized per fragment.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform vec4 uUvTransform;  // scale in xy, offset in zw
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadowPos;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 wp = model * vec4(aPos, 1.0);
    vWorldPos = wp.xyz;
    vNormal = mat3(model) * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
    vShadowPos = uShadowMatrix * wp;
    gl_Position = uViewProj * wp;
}
)";

// Texels with alpha below the cut-off go first; a cut-off of 0 drops nothing. Unlit surfaces skip
// lights and shadows but still get fog. Outside the shadow map a point counts as lit, and the bias
// grows from one to three times uShadow.z as the surface turns edge-on to the sun. A point light
// fades with the square of the remaining range: range 10 at distance 5 gives 0.25, and 0.35 of
// that on faces turned away. A spot with cosine 0.8 reaches full strength at 0.87. The counts must
// stay within the array sizes, 8 and 4.
const char* const kMeshFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadowPos;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform vec3 uAmbient;
uniform vec3 uSunDir;    // towards the sun
uniform vec3 uSunColor;
uniform int uPointCount;
uniform vec4 uPointPos[8];    // xyz, range
uniform vec4 uPointColor[8];  // rgb * intensity
uniform int uSpotCount;
uniform vec4 uSpotPos[4];     // xyz, range
uniform vec4 uSpotDir[4];     // xyz (direction of travel), cosine of the half angle
uniform vec4 uSpotColor[4];
uniform vec4 uFog;            // rgb, density (0: no fog)
uniform vec3 uEye;
uniform vec4 uSurface;        // emission, specular, unlit, alpha cut-off
uniform vec4 uShadow;         // on, texel size, bias, -
uniform float uOpacity;       // 1 for opaque passes

float ShadowAt(vec3 n) {
    if (uShadow.x < 0.5) return 1.0;
    vec3 p = vShadowPos.xyz / vShadowPos.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = uShadow.z * (1.0 + 2.0 * (1.0 - abs(dot(n, uSunDir))));
    float s = 0.0;
    float t = uShadow.y;
    s += texture(uShadowMap, vec3(p.xy + vec2(-t, -t), p.z - bias));
    s += texture(uShadowMap, vec3(p.xy + vec2(t, -t), p.z - bias));
    s += texture(uShadowMap, vec3(p.xy + vec2(-t, t), p.z - bias));
    s += texture(uShadowMap, vec3(p.xy + vec2(t, t), p.z - bias));
    return s * 0.25;
}

void main() {
    vec4 albedo = texture(uTex, vUv) * uColor * vColor;
    if (albedo.a < uSurface.w) discard;
    vec3 lit;
    if (uSurface.z > 0.5) {
        lit = albedo.rgb;
    } else {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float sh = ShadowAt(n);
        vec3 light = uAmbient + uSunColor * max(dot(n, uSunDir), 0.0) * sh;
        for (int i = 0; i < uPointCount; ++i) {
            vec3 d = uPointPos[i].xyz - vWorldPos;
            float dist = max(length(d), 0.001);
            float att = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
            light += uPointColor[i].rgb * att * att * (0.35 + 0.65 * max(dot(n, d / dist), 0.0));
        }
        for (int i = 0; i < uSpotCount; ++i) {
            vec3 d = uSpotPos[i].xyz - vWorldPos;
            float dist = max(length(d), 0.001);
            vec3 l = d / dist;
            float cone = smoothstep(uSpotDir[i].w, mix(uSpotDir[i].w, 1.0, 0.35), dot(-l, uSpotDir[i].xyz));
            float att = clamp(1.0 - dist / uSpotPos[i].w, 0.0, 1.0);
            light += uSpotColor[i].rgb * cone * att * (0.25 + 0.75 * max(dot(n, l), 0.0));
        }
        vec3 v = normalize(uEye - vWorldPos);
        float spec = pow(max(dot(n, normalize(uSunDir + v)), 0.0), 32.0) * uSurface.y * sh;
        lit = albedo.rgb * light + uSunColor * spec + albedo.rgb * uSurface.x;
    }
    if (uFog.w > 0.0) {
        float d = length(vWorldPos - uEye) * uFog.w;
        lit = mix(uFog.rgb, lit, exp(-d * d));
    }
    fragColor = vec4(min(lit, vec3(1.0)), albedo.a * uOpacity);
}
)";

// Uses the same locations for position and model columns as the mesh program, so the same vertex
// and instance buffers serve both.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uLightViewProj;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uLightViewProj * model * vec4(aPos, 1.0);
}
)";

// The depth written by the rasterizer is what matters; the colour is a constant. No texture is
// read, so a surface with cut-out holes casts the shadow of its full geometry.
const char* const kShadowFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Makes one triangle from gl_VertexID without any vertex buffer: ids 0, 1 and 2 give (-1,-1),
// (3,-1) and (-1,3), which covers the whole screen. The depth lies just short of the far plane, so
// it can pass a less-than test against a cleared buffer and still stay behind nearer geometry.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 0.9999, 1.0);
}
)";

// Finds the view ray by taking the pixel back to the far plane and subtracting the eye. Day and
// night gradients are mixed by uBlend; the dusk tint peaks at 0.5 and is gone at 0 and 1. Stars
// light up about one direction cell in 400, and only above the horizon. Clouds are mixed in after
// the sun and stars so that they cover them; max(h, 0.05) keeps their plane finite at and below
// the horizon. Fog comes last, at most 80 percent at the horizon and none beyond a height of 0.25.
const char* const kSkyFragment = R"(
in vec2 vNdc;
layout(location = 0) out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform float uBlend;       // 0 day .. 1 night
uniform float uThickness;   // atmosphere thickness, 1 by default
uniform vec3 uSunDir;
uniform vec3 uTint;         // the material colour
uniform vec4 uFog;
uniform float uCloud;       // 0 clear .. 1 overcast (rain clouds)
uniform float uCloudLight;  // how brightly the clouds are lit (the time of day under them)

float Hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    float a = Hash(vec3(i, 1.7)), b = Hash(vec3(i + vec2(1.0, 0.0), 1.7));
    float c = Hash(vec3(i + vec2(0.0, 1.0), 1.7)), d = Hash(vec3(i + vec2(1.0, 1.0), 1.7));
    return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}

void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    float h = dir.y;
    float up = pow(clamp(h, 0.0, 1.0), 0.45 * max(uThickness, 0.1));
    vec3 dayHorizon = vec3(0.78, 0.86, 0.95), dayZenith = vec3(0.24, 0.49, 0.86);
    vec3 nightHorizon = vec3(0.07, 0.09, 0.17), nightZenith = vec3(0.01, 0.015, 0.05);
    vec3 day = mix(dayHorizon, dayZenith, up);
    vec3 night = mix(nightHorizon, nightZenith, up);
    // Dusk warms the horizon half way through the blend.
    float dusk = 1.0 - abs(uBlend * 2.0 - 1.0);
    day = mix(day, vec3(0.95, 0.55, 0.35), dusk * (1.0 - up) * 0.6);
    vec3 col = mix(day, night, uBlend);
    float s = dot(dir, uSunDir);
    col += vec3(1.0, 0.93, 0.75) * (smoothstep(0.9990, 0.9996, s) + pow(max(s, 0.0), 48.0) * 0.25) * (1.0 - uBlend);
    if (h > 0.0) {
        vec3 cell = floor(dir * 260.0);
        float star = step(0.9975, Hash(cell));
        col += vec3(star) * uBlend * smoothstep(0.0, 0.2, h) * 0.9;
    } else {
        col = mix(col, col * 0.55, clamp(-h * 6.0, 0.0, 1.0));
    }
    if (uCloud > 0.0) {
        // Low grey cloud: billows drawn on a plane above, thicker towards the horizon.
        vec2 q = dir.xz / max(h, 0.05) * 1.5;
        float n = 0.55 * Noise(q * 1.3) + 0.3 * Noise(q * 3.1 + 7.0) + 0.15 * Noise(q * 7.7 + 3.0);
        vec3 cloud = vec3(0.9, 0.93, 1.0) * uCloudLight * (0.8 + 0.35 * n);
        col = mix(col, cloud, uCloud * (0.9 + 0.1 * n));
    }
    col *= uTint;
    if (uFog.w > 0.0) col = mix(col, uFog.rgb, (1.0 - smoothstep(0.0, 0.25, abs(h))) * 0.8);
    fragColor = vec4(col, 1.0);
}
)";

// Kind 1 is a streak: its quad runs along the axis and is widened across it, towards the eye. The
// axis is its whole length but the size is half its width, so length 2 and size 0.05 give a quad 2
// by 0.1. The tiny offset keeps normalize() from a zero vector when the streak points at the eye.
// Other kinds add the corner in view space, so they face the camera.
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;     // -1..1
layout(location = 1) in vec4 aPosSize;    // centre, size
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aStretch;    // world direction * length for streaks; w: kind
uniform mat4 uView;
uniform mat4 uProj;
uniform vec3 uEye;
out vec2 vCorner;
out vec4 vColor;
out float vKind;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    vKind = aStretch.w;
    if (aStretch.w > 0.5 && aStretch.w < 1.5) {
        vec3 axis = aStretch.xyz;
        vec3 toEye = normalize(uEye - aPosSize.xyz);
        vec3 side = normalize(cross(axis, toEye) + vec3(1e-5, 0.0, 0.0)) * aPosSize.w;
        vec3 p = aPosSize.xyz + axis * (aCorner.y * 0.5) + side * aCorner.x;
        gl_Position = uProj * uView * vec4(p, 1.0);
    } else {
        vec4 c = uView * vec4(aPosSize.xyz, 1.0);
        c.xy += aCorner * aPosSize.w;
        gl_Position = uProj * c;
    }
}
)";

// Streaks fade evenly from the middle line to their sides. Round kinds drop the quad's corners,
// which also keeps 1 - r from going negative inside pow(). Kinds above 1.5 fade with the square,
// giving 0.25 half way out.
const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vKind;
layout(location = 0) out vec4 fragColor;
void main() {
    float a;
    if (vKind > 0.5 && vKind < 1.5) {
        a = 1.0 - abs(vCorner.x);
    } else {
        float r = length(vCorner);
        if (r > 1.0) discard;
        a = vKind > 1.5 ? (1.0 - r) * (1.0 - r) : pow(1.0 - r, 1.5) + smoothstep(0.35, 0.0, r) * 0.6;
    }
    float alpha = clamp(vColor.a * a, 0.0, 1.0);
    fragColor = vec4(vColor.rgb * alpha, alpha);
}
)";

// Positions are already in the world, so there is no model matrix. The eye distance is taken per
// vertex and interpolated, which makes fog on long pieces an approximation.
const char* const kColorVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uEye;
out vec4 vColor;
out float vDist;
void main() {
    vColor = aColor;
    vDist = length(aPos - uEye);
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The light is applied before the fog, so the fog colour itself is not darkened. Alpha is
// multiplied in last, after both. With density 0.01, a point 100 units away keeps about 37 percent
// of its own colour.
const char* const kColorFragment = R"(
in vec4 vColor;
in float vDist;
layout(location = 0) out vec4 fragColor;
uniform vec4 uFog;
uniform vec3 uLight;   // multiplies the colour (ambient for smoke)
void main() {
    vec3 c = vColor.rgb * uLight;
    if (uFog.w > 0.0) {
        float d = vDist * uFog.w;
        c = mix(uFog.rgb, c, exp(-d * d));
    }
    fragColor = vec4(c * vColor.a, vColor.a);
}
)";

// Maps pixels to clip space: on a screen 800 wide, x = 0, 400 and 800 become -1, 0 and 1. The
// origin is at the bottom, unlike the y-down cells of the sprite atlas.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPos;     // pixels, origin bottom-left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;   // 0 sprite atlas, 1 font atlas
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Modes above 0.5 read the distance field, and those above 1.5 draw bold by moving the outline
// outwards, for example from 0.5 to 0.43. fwidth() ties the soft edge to the screen pixel, so
// glyphs stay sharp at different sizes; the lower limit of 0.004 keeps smoothstep's two edges
// apart where the field is flat.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vMode;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uSprites;
uniform sampler2D uFont;   // signed distance fields
uniform float uEdge;       // field value on a glyph's outline
void main() {
    vec4 c;
    if (vMode > 0.5) {
        float d = texture(uFont, vUv).r;
        float w = max(fwidth(d) * 0.75, 0.004);
        float edge = vMode > 1.5 ? uEdge - 0.07 : uEdge;  // bold: a fatter outline
        c = vec4(vColor.rgb, vColor.a * smoothstep(edge - w, edge + w, d));
    } else {
        c = texture(uSprites, vUv) * vColor;
    }
    fragColor = vec4(c.rgb * c.a, c.a);
}
)";

}  // namespace render::shaders
