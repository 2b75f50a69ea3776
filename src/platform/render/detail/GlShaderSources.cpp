/*
 * Holds the GLSL text of the built-in shaders and assembles it into vertex and fragment pairs by
 * shader name. Object shaders share one vertex stage, and their fragment stage is glued together
 * as version line and defines, common header, optional lighting code, then the shader's own
 * main(). The order matters, because GLSL needs macros and functions declared before their use.
 * Sky, brightness and shadow depth sources are complete texts that take no variant.
 */
#include "platform/render/detail/GlShaderSources.h"

#include <string>

namespace engine::detail {
namespace {

// Attribute locations 0 to 3 match the ones GlProgram binds by name, so both have to change
// together. The exponent runs from 2 at gloss 0 through 64 at 0.5 to 2048 at 1. vClip repeats
// gl_Position because a fragment shader cannot read the latter, and the mirror needs it. Outputs
// that a fragment stage does not declare, such as vShadow in unlit shaders, are simply dropped at
// link time.
const char* kObjectVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 _ObjectToWorld;
uniform mat3 _NormalMatrix;
uniform mat4 _ViewProj;
uniform mat4 _ShadowMatrix;
uniform float _Glossiness;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vClip;
out vec3 vShadow;
// The highlight's exponent from the material's gloss: worked out once a vertex, not once a pixel.
flat out float vSpecPower;
void main() {
  vSpecPower = exp2(10.0 * _Glossiness + 1.0);
  vec4 world = _ObjectToWorld * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  // Shadow-map coordinates (0..1): the sun's projection is orthographic, so they are affine in
  // the position and interpolate exactly.
  vec4 s = _ShadowMatrix * world;
  vShadow = s.xyz / s.w * 0.5 + 0.5;
  vNormal = _NormalMatrix * aNormal;
  vUv = aUv;
  vColor = aColor;
  vClip = _ViewProj * world;
  gl_Position = vClip;
}
)";

// Fragment sources start after the version line and the variant's defines (SHADOWS 0 none,
// 1 hard, 2 soft, 3 soft from one lookup; FOG 0 or 1; POINT_LIGHTS 0..4; SPECULAR 0 for matt materials; TEXTURED 0 when no texture is set, so the
// shader's pictures are their defaults and need no sampling). Features are compiled in or out rather than
// switched by uniforms: the software rasteriser runs both sides of a branch for every pixel,
// so a switched-off feature would still cost its full price.
const char* kFragmentHeader = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vClip;
out vec4 fragColor;
uniform vec3 _CameraPos;
uniform vec4 _FogColor;
uniform float _FogDensity;
vec3 ApplyFog(vec3 color) {
#if FOG
  float d = length(_CameraPos - vWorld) * _FogDensity;
  return mix(_FogColor.rgb, color, clamp(exp(-d * d), 0.0, 1.0));
#else
  return color;
#endif
}
)";

const char* kLighting = R"(
uniform vec3 _SunDir;
uniform vec4 _SunColor;
uniform vec4 _Ambient;
uniform vec4 _SkyTop;
uniform vec4 _SkyHorizon;
uniform vec4 _SkyGround;
in vec3 vShadow;
flat in float vSpecPower;
uniform sampler2DShadow _ShadowMap;
uniform float _ShadowStrength;
uniform float _ShadowBias;
uniform float _ShadowTexel;
uniform vec3 _PointPos[4];
uniform vec4 _PointColor[4];
uniform float _PointRange[4];

float SunShadow(vec3 n) {
#if SHADOWS == 0
  return 1.0;
#else
  vec3 p = vShadow;
  float slope = 1.0 - max(dot(n, -_SunDir), 0.0);
  float ref = p.z - _ShadowBias * (1.0 + 2.0 * slope);
#if SHADOWS == 2
  // Two filtered taps one texel off either side along a diagonal that turns by a quarter from
  // one pixel to the next: each pair of neighbours covers the four corners, a soft edge over
  // about four texels at half the lookups (each lookup is a large share of a pixel's price on
  // a software rasteriser).
  float turn = mod(gl_FragCoord.x + gl_FragCoord.y, 2.0) >= 1.0 ? -1.0 : 1.0;
  vec2 offset = vec2(_ShadowTexel, _ShadowTexel * turn);
  float lit = 0.5 * (texture(_ShadowMap, vec3(p.xy + offset, ref)) + texture(_ShadowMap, vec3(p.xy - offset, ref)));
#elif SHADOWS == 3
  // One filtered tap one texel off towards the corner this pixel's place in its 2 x 2 block picks:
  // each block covers the four corners, the same soft edge as two taps, a little grainier.
  vec2 corner = vec2(mod(gl_FragCoord.x, 2.0) >= 1.0 ? 1.0 : -1.0, mod(gl_FragCoord.y, 2.0) >= 1.0 ? 1.0 : -1.0);
  float lit = texture(_ShadowMap, vec3(p.xy + corner * _ShadowTexel, ref));
#else
  float lit = texture(_ShadowMap, vec3(p.xy, ref));
#endif
  bool outside = p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0;
  return outside ? 1.0 : mix(1.0, lit, _ShadowStrength);
#endif
}

vec3 SkyColor(vec3 dir) {
  // One power for both halves: a software rasteriser would work out both sides of a branch.
  bool up = dir.y >= 0.0;
  return mix(_SkyHorizon.rgb, up ? _SkyTop.rgb : _SkyGround.rgb, pow(abs(dir.y), up ? 0.6 : 0.4));
}

// albedo lit by ambient, the sun (with its shadow) and the nearest point lights.
vec3 Lighting(vec3 albedo, vec3 n, vec3 v, float gloss, float metallic) {
  vec3 l = -_SunDir;
  float ndl = max(dot(n, l), 0.0);
  float shadow = SunShadow(n);
  float power = vSpecPower;  // exp2(10 gloss + 1), from the vertices
  vec3 specColor = mix(vec3(0.04), albedo, metallic);
  vec3 diffuse = albedo * (1.0 - metallic);
#if SPECULAR
  vec3 h = normalize(l + v);
  // x^power as exp(power * (x - 1)): the same lobe where it shows (x near 1, power 2..2048), one
  // exponential instead of a logarithm and an exponential a pixel.
  float highlight = ndl > 0.0 ? exp2(power * 1.442695 * (dot(n, h) - 1.0)) * (power + 8.0) / 25.0 : 0.0;
#else
  float highlight = 0.0;
#endif
  vec3 color = diffuse * _Ambient.rgb * (0.75 + 0.25 * n.y);
  color += (diffuse * ndl + specColor * highlight * gloss) * _SunColor.rgb * shadow;
#if POINT_LIGHTS > 0
  for (int i = 0; i < POINT_LIGHTS; ++i) {
    vec3 toLight = _PointPos[i] - vWorld;
    float dist = length(toLight);
    float fall = clamp(1.0 - dist / max(_PointRange[i], 0.001), 0.0, 1.0);
    vec3 pl = toLight / max(dist, 0.0001);
    color += diffuse * max(dot(n, pl), 0.0) * _PointColor[i].rgb * fall * fall;
  }
#endif
  return color;
}
)";

// The version line has to come first in a GLSL source, so the defines follow it. All five macros
// are written in each variant, with 0 for a feature that is off, because an undefined name in #if
// is an error in GLSL. Fog with two point lights, for example, yields FOG 1 and POINT_LIGHTS 2.
std::string Defines(const ShaderVariant& variant) {
  return "#version 330 core\n#define SHADOWS " + std::to_string(variant.shadows) + "\n#define FOG " +
         std::to_string(variant.fog ? 1 : 0) + "\n#define POINT_LIGHTS " + std::to_string(variant.pointLights) +
         "\n#define TEXTURED " + std::to_string(variant.textured ? 1 : 0) + "\n#define SPECULAR " +
         std::to_string(variant.specular ? 1 : 0) + "\n";
}
// The body comes last because its main() calls ApplyFog from the header and Lighting from the
// middle part.
std::string LitFragment(const char* body, const ShaderVariant& variant) {
  return Defines(variant) + kFragmentHeader + kLighting + body;
}
// Leaves out the lighting block, so a body used here cannot call Lighting or SkyColor; SHADOWS,
// POINT_LIGHTS and SPECULAR then have no effect.
std::string UnlitFragment(const char* body, const ShaderVariant& variant) {
  return Defines(variant) + kFragmentHeader + body;
}

// Back faces flip their normal so that both sides of a thin surface are lit. Emission is added
// after the lighting but before the fog, so distance hides glowing parts too, while alpha passes
// through the fog unchanged. Tiling is applied before the offset: u = 0.5 with scale 2 and offset
// 0.25 samples at 1.25.
const char* kStandard = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _EmissionColor;
uniform float _Glossiness;
uniform float _Metallic;
void main() {
#if TEXTURED
  vec4 albedo = texture(_MainTex, vUv * _MainTex_ST.xy + _MainTex_ST.zw) * _Color * vColor;
#else
  vec4 albedo = _Color * vColor;  // the default picture is white
#endif
  vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
  vec3 v = normalize(_CameraPos - vWorld);
  vec3 color = Lighting(albedo.rgb, n, v, _Glossiness, _Metallic) + _EmissionColor.rgb;
  fragColor = vec4(ApplyFog(color), albedo.a);
}
)";

// Layers go on in order: base colour, fresnel shift, pearl, decal, then light, so the decal covers
// the pearl and is itself lit. At facing 0.5 fresnel is 0.125 and the pearl band peaks at 1, which
// mixes in 45 percent pearl at alpha 1; at facing 0.9 the band is 0.36 and the share about 16
// percent. The sky reflection is added after the lighting, so shadows do not dim it. Output alpha
// is fixed at 1.
const char* kCarPaint = R"(
uniform vec4 _BaseColor;
uniform vec4 _FresnelColor;
uniform vec4 _FresnelColor2;
uniform vec4 _PearlescentColor;
uniform sampler2D _Decal;
uniform vec4 _Decal_ST;
uniform vec4 _DecalColor;
uniform float _DecalUVScale;
uniform float _Glossiness;
void main() {
  vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
  vec3 v = normalize(_CameraPos - vWorld);
  float facing = clamp(dot(n, v), 0.0, 1.0);
  float fresnel = pow(1.0 - facing, 3.0);
  // Flake colour shifts towards the second fresnel colour at grazing angles. The pearl tints the
  // paint towards its colour in a band between face-on and grazing (strongest where the surface is
  // at 60 degrees to the eye) by at most kPearlShare: a colour shift, not added light, so a pearl
  // layer never washes the body out to white and a pearl equal to the body colour changes nothing.
  const float kPearlShare = 0.45;
  vec3 paint = mix(_BaseColor.rgb, _FresnelColor2.rgb, fresnel * _FresnelColor2.a);
  float pearlBand = 4.0 * facing * (1.0 - facing);
  paint = mix(paint, _PearlescentColor.rgb, clamp(_PearlescentColor.a, 0.0, 1.0) * kPearlShare * pearlBand);
#if TEXTURED
  vec4 decal = texture(_Decal, vUv * _DecalUVScale * _Decal_ST.xy + _Decal_ST.zw) * _DecalColor;
  paint = mix(paint, decal.rgb, decal.a);
#endif
  vec3 color = Lighting(paint, n, v, _Glossiness, 0.0);
  vec3 reflected = SkyColor(reflect(-v, n));
  color += reflected * _FresnelColor.rgb * fresnel * _Glossiness;
  fragColor = vec4(ApplyFog(color), 1.0);
}
)";

// Samples the reflection at the pixel's own place on the screen, not at the mesh's texture
// coordinates: clip x / w of -1, 0 and 1 become 0, 0.5 and 1. The division is done per pixel,
// since the divided value would not interpolate correctly in perspective. No fog is applied here.
const char* kMirror = R"(
uniform sampler2D _ReflectionTex;
uniform vec4 _Color;
void main() {
  vec2 uv = vClip.xy / vClip.w * 0.5 + 0.5;
  fragColor = vec4(texture(_ReflectionTex, uv).rgb * _Color.rgb, _Color.a);
}
)";

// Fog changes the colour alone; the alpha stays the product of material and vertex alpha.
const char* kUnlitColor = R"(
uniform vec4 _Color;
void main() { fragColor = vec4(ApplyFog(_Color.rgb * vColor.rgb), _Color.a * vColor.a); }
)";

// Serves both Unlit/Texture and Unlit/Transparent. The alpha is written in either case, and
// whether it blends depends on the GL state at the draw, not on this source.
const char* kUnlitTexture = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
void main() {
#if TEXTURED
  vec4 c = texture(_MainTex, vUv * _MainTex_ST.xy + _MainTex_ST.zw) * _Color * vColor;
#else
  vec4 c = _Color * vColor;  // the default picture is white
#endif
  fragColor = vec4(ApplyFog(c.rgb), c.a);
}
)";

// Positions come from gl_VertexID, so no vertex attributes are needed, but the draw has to issue
// exactly vertices 0, 1 and 2. They land at (-1,-1), (3,-1) and (-1,3); vUv reaches 2 at the far
// corners and covers 0 to 1 over the visible part.
const char* kFullScreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  // One triangle over the whole viewport.
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The far-plane point of each corner is interpolated (exact: it is linear in the screen position),
// so a pixel only divides and normalises.
const char* kSkyVertex = R"(#version 330 core
uniform mat4 _InverseViewProj;
out vec4 vFar;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vFar = _InverseViewProj * vec4(p, 1.0, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSky = R"(#version 330 core
in vec4 vFar;
out vec4 fragColor;
uniform vec3 _CameraPos;
uniform vec3 _SunDir;
uniform vec4 _SunColor;
uniform vec4 _SkyTint;
uniform vec4 _HorizonColor;
uniform vec4 _GroundColor;
uniform float _SunSize;
uniform float _Exposure;
// Clouds: red is the cover, green the shade; the default black picture has none.
uniform sampler2D _CloudTex;
uniform vec4 _CloudColor;
uniform float _CloudScale;
void main() {
  vec3 dir = normalize(vFar.xyz / vFar.w - _CameraPos);
  // Above the horizon towards the tint, below it towards the ground colour: one power for both.
  bool up = dir.y >= 0.0;
  float t = pow(abs(dir.y), up ? 0.6 : 0.4);
  vec3 color = mix(_HorizonColor.rgb, up ? _SkyTint.rgb : _GroundColor.rgb, t);
  // A cloud layer overhead: directions projected onto a plane above the camera, thinning out
  // towards the horizon. One lookup a pixel, no branch.
  float height = max(dir.y, 0.02);
  vec4 cloud = texture(_CloudTex, dir.xz / (height + 0.1) * _CloudScale);
  float cover = cloud.r * smoothstep(0.02, 0.3, dir.y);
  color = mix(color, _CloudColor.rgb * (0.75 + 0.25 * cloud.g), cover);
  float sun = dot(dir, -_SunDir);
  float disk = smoothstep(1.0 - _SunSize * 0.05, 1.0 - _SunSize * 0.04, sun);
  float glow = max(sun, 0.0);  // raised to the 64th power by squaring six times
  glow *= glow; glow *= glow; glow *= glow; glow *= glow; glow *= glow; glow *= glow;
  color += _SunColor.rgb * (disk + glow * 0.35);
  fragColor = vec4(color * _Exposure, 1.0);
}
)";

// A _Brightness of 1 keeps the colours and 0 gives black. Source alpha is discarded and the result
// is written opaque.
const char* kBrightness = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D _MainTex;
uniform float _Brightness;
void main() {
  vec4 c = texture(_MainTex, vUv);
  fragColor = vec4(c.rgb * _Brightness, 1.0);
}
)";

// Reads position alone, at the same location 0 as the object shaders, so the same vertex arrays
// can be drawn. _ViewProj has to hold the sun's matrix during this pass, not the camera's.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 _ObjectToWorld;
uniform mat4 _ViewProj;
void main() { gl_Position = _ViewProj * (_ObjectToWorld * vec4(aPosition, 1.0)); }
)";

// The body is empty because the rasteriser writes the depth itself and no colour is wanted.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

}  // namespace

// Names are compared exactly, including case. An unknown name yields two empty strings and no log
// entry, so a caller has to test for them before building a program.
ShaderSource BuiltInShaderSource(std::string_view shaderName, const ShaderVariant& variant) {
  if (shaderName == "Standard") return {kObjectVertex, LitFragment(kStandard, variant)};
  if (shaderName == "Vorn/Car Paint") return {kObjectVertex, LitFragment(kCarPaint, variant)};
  if (shaderName == "Vorn/Mirror Surface") return {kObjectVertex, UnlitFragment(kMirror, variant)};
  if (shaderName == "Unlit/Color") return {kObjectVertex, UnlitFragment(kUnlitColor, variant)};
  if (shaderName == "Unlit/Texture" || shaderName == "Unlit/Transparent") {
    return {kObjectVertex, UnlitFragment(kUnlitTexture, variant)};
  }
  // This source and the brightness one carry their own version line, so they bypass Defines, which
  // would add a second one. The variant makes no difference to them.
  if (shaderName == "Skybox/Procedural") return {kSkyVertex, kSky};
  if (shaderName == "Hidden/Brightness") return {kFullScreenVertex, kBrightness};
  return {};
}

ShaderSource ShadowDepthSource() { return {kDepthVertex, kDepthFragment}; }

}  // namespace engine::detail
