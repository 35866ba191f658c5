/*
 * Builds the GLSL text of the world and interface programs by putting a short header in front of a
 * fixed body. For the world, the header carries the version line and the defines that switch parts
 * of one shared vertex and one shared fragment body on or off; the interface bodies have no
 * variants and get a version header alone. The two stages of a program must be asked for with the
 * same arguments, because the defines decide which values pass between them.
 */
#include "engine/render/detail/GlShaders.h"

namespace engine {
namespace {

// The models are flat-shaded with a colour per face: every corner of a face carries the face's
// normal and colour, so light worked out per vertex is the light of each of its pixels. Fog
// stays per pixel: distance is not linear across a face, and track and ground faces are long.
const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;

uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec3 uCameraPos;
uniform vec3 uBendForward;
uniform vec3 uBendRight;
uniform vec4 uBend;          // xBend, yBend, xBias, yBias; zero for straight materials
uniform float uSkyRotation;  // radians about the dome's up axis
uniform vec4 uColor;
uniform vec3 uSunDirection;  // the way the light travels
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;

out vec4 vColor;  // vertex colour x material colour, lit for LIT
#if defined(TEXTURED) || defined(SHADOW) || defined(PARTICLE)
out vec2 vUv;
#endif
#ifndef SKY
out vec3 vFromCamera;  // interpolated as a vector: its length stays exact across big faces
#endif

// WorldBend::Apply, vertex by vertex.
vec3 Bend(vec3 p) {
    float ahead = dot(p - uCameraPos, uBendForward);
    float dx = max(ahead - uBend.z, 0.0);
    float dy = max(ahead - uBend.w, 0.0);
    return p + uBendRight * (uBend.x * dx * dx * 0.001) - vec3(0.0, uBend.y * dy * dy * 0.001, 0.0);
}

void main() {
    vec3 local = aPosition;
#ifdef SKY
    float c = cos(uSkyRotation);
    float s = sin(uSkyRotation);
    local = vec3(c * local.x + s * local.z, local.y, c * local.z - s * local.x);
#endif
    vec3 world = Bend((uModel * vec4(local, 1.0)).xyz);
    vColor = aColor * uColor;
#ifdef LIT
    vec3 n = normalize(uNormalMatrix * aNormal);
    vColor.rgb *= mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) + uSunColor * max(dot(n, -uSunDirection), 0.0);
#endif
#if defined(TEXTURED) || defined(SHADOW) || defined(PARTICLE)
    vUv = aUv;
#endif
#ifndef SKY
    vFromCamera = world - uCameraPos;
#endif
    gl_Position = uViewProj * vec4(world, 1.0);
#ifdef SKY
    gl_Position.z = gl_Position.w;  // on the far plane: behind everything, never cut off by it
#endif
}
)";

// Visibility is 1 up to the fog's start and falls in a straight line to 0 at its end: start 20,
// end 100 and distance 60 give (100 - 60) / 80 = 0.5. The 1e-4 floor keeps the division defined
// when start and end coincide. Emission is added after light and texture, so neither dims it. The
// soft blob is full out to 0.3 of the quad's half width and gone at 1: uv (0.5, 0.5) gives length
// 0 and mask 1, uv (1, 0.5) gives length 1 and mask 0.
const char* kFragment = R"(
in vec4 vColor;
#if defined(TEXTURED) || defined(SHADOW) || defined(PARTICLE)
in vec2 vUv;
#endif
#ifndef SKY
in vec3 vFromCamera;
#endif

uniform vec3 uEmission;
#ifdef TEXTURED
uniform sampler2D uTexture;
#endif
uniform vec3 uFog;  // start, end, on
uniform vec3 uFogColor;

out vec4 fragColor;

#ifndef SKY
float Visibility() {
    if (uFog.z < 0.5) return 1.0;
    return clamp((uFog.y - length(vFromCamera)) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
}
#endif

void main() {
    vec4 base = vColor;
#ifdef TEXTURED
    base *= texture(uTexture, vUv);
#endif
#if defined(LIT) || defined(UNLIT)
    fragColor = vec4(mix(uFogColor, base.rgb + uEmission, Visibility()), base.a);
#elif defined(SKY)
    fragColor = vec4(base.rgb + uEmission, base.a);
#else
    // Blended quads fade out into the fog instead of taking its colour; without a texture
    // they are soft round blobs (shadows, plain particles).
#ifdef TEXTURED
    float mask = 1.0;
#else
    float mask = 1.0 - smoothstep(0.3, 1.0, length(vUv * 2.0 - 1.0));
#endif
    fragColor = vec4(base.rgb + uEmission, base.a * mask * Visibility());
#endif
}
)";

std::string Header(ShaderKind kind, bool textured, bool gles) {
    // GLSL wants the version directive ahead of everything else, so the defines can only follow
    // it. ES fragment shaders have no default float precision, hence the extra line there.
    std::string header = gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    // A new kind needs its own define: without one the fragment body falls through to the blended
    // branch, which in an untextured program reads a vUv that was never declared.
    switch (kind) {
    case ShaderKind::Lit: header += "#define LIT 1\n"; break;
    case ShaderKind::Unlit: header += "#define UNLIT 1\n"; break;
    case ShaderKind::Sky: header += "#define SKY 1\n"; break;
    case ShaderKind::Shadow: header += "#define SHADOW 1\n"; break;
    case ShaderKind::Particle: header += "#define PARTICLE 1\n"; break;
    }
    // Besides the sampler this turns on vUv for lit, unlit and sky programs, and for shadows and
    // particles it replaces the round mask with the picture's own alpha.
    if (textured) header += "#define TEXTURED 1\n";
    return header;
}

// Maps target pixels to clip space and turns y over: on a 480x800 target, pixel (120, 200) becomes
// (-0.5, 0.5).
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aGlyph;
uniform vec2 uTargetSize;
out vec2 vUv;
out vec4 vColor;
out float vGlyph;
void main() {
    vec2 ndc = vec2(aPosition.x / uTargetSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uTargetSize.y * 2.0);
    gl_Position = vec4(ndc, 0.0, 1.0);
    vUv = vec2(aUv.x, 1.0 - aUv.y);  // pictures are sent bottom row first
    vColor = aColor;
    vGlyph = aGlyph;
}
)";

// The selector arrives as an interpolated float, so it is compared with halfway values instead of
// whole numbers: 0 samples the sprites, 1 the glyphs, and 2 samples neither and leaves the plain
// vertex colour.
const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vGlyph;
uniform sampler2D uSprites;
uniform sampler2D uGlyphs;
out vec4 fragColor;
void main() {
    vec4 picture = vGlyph > 1.5 ? vec4(1.0) : vGlyph > 0.5 ? texture(uGlyphs, vUv) : texture(uSprites, vUv);
    fragColor = picture * vColor;
}
)";

std::string UiHeader(bool gles) {
    return gles ? "#version 300 es\nprecision mediump float;\n" : "#version 330 core\n";
}

}  // namespace

// Pass both stages the same flag: ES and desktop shaders do not link into one program.
std::string GlUiVertexShader(bool gles) { return UiHeader(gles) + kUiVertex; }
std::string GlUiFragmentShader(bool gles) { return UiHeader(gles) + kUiFragment; }

std::string GlVertexShader(ShaderKind kind, bool textured, bool gles) { return Header(kind, textured, gles) + kVertex; }
std::string GlFragmentShader(ShaderKind kind, bool textured, bool gles) {
    return Header(kind, textured, gles) + kFragment;
}

}  // namespace engine
