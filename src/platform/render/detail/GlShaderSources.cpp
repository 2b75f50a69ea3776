#include "platform/render/detail/GlShaderSources.h"

namespace engine::detail {
namespace {

const char* kObjectVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 _ObjectToWorld;
uniform mat3 _NormalMatrix;
uniform mat4 _ViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vClip;
void main() {
  vec4 world = _ObjectToWorld * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = _NormalMatrix * aNormal;
  vUv = aUv;
  vColor = aColor;
  vClip = _ViewProj * world;
  gl_Position = vClip;
}
)";

const char* kFragmentHeader = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vClip;
out vec4 fragColor;
uniform vec3 _CameraPos;
uniform int _FogOn;
uniform vec4 _FogColor;
uniform float _FogDensity;
vec3 ApplyFog(vec3 color) {
  if (_FogOn == 0) return color;
  float d = length(_CameraPos - vWorld) * _FogDensity;
  return mix(_FogColor.rgb, color, clamp(exp(-d * d), 0.0, 1.0));
}
)";

const char* kLighting = R"(
uniform vec3 _SunDir;
uniform vec4 _SunColor;
uniform vec4 _Ambient;
uniform vec4 _SkyTop;
uniform vec4 _SkyHorizon;
uniform vec4 _SkyGround;
uniform mat4 _ShadowMatrix;
uniform sampler2DShadow _ShadowMap;
uniform int _ShadowOn;
uniform int _ShadowSoft;
uniform float _ShadowStrength;
uniform float _ShadowBias;
uniform float _ShadowTexel;
uniform int _PointCount;
uniform vec3 _PointPos[4];
uniform vec4 _PointColor[4];
uniform float _PointRange[4];

float SunShadow(vec3 n) {
  if (_ShadowOn == 0) return 1.0;
  vec4 s = _ShadowMatrix * vec4(vWorld, 1.0);
  vec3 p = s.xyz / s.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float slope = 1.0 - max(dot(n, -_SunDir), 0.0);
  float ref = p.z - _ShadowBias * (1.0 + 2.0 * slope);
  float lit = 0.0;
  if (_ShadowSoft != 0) {
    for (int x = -1; x <= 1; ++x)
      for (int y = -1; y <= 1; ++y)
        lit += texture(_ShadowMap, vec3(p.xy + vec2(x, y) * _ShadowTexel, ref));
    lit /= 9.0;
  } else {
    lit = texture(_ShadowMap, vec3(p.xy, ref));
  }
  return mix(1.0, lit, _ShadowStrength);
}

vec3 SkyColor(vec3 dir) {
  float y = dir.y;
  if (y >= 0.0) return mix(_SkyHorizon.rgb, _SkyTop.rgb, pow(y, 0.6));
  return mix(_SkyHorizon.rgb, _SkyGround.rgb, pow(-y, 0.4));
}

// albedo lit by ambient, the sun (with its shadow) and the nearest point lights.
vec3 Lighting(vec3 albedo, vec3 n, vec3 v, float gloss, float metallic) {
  vec3 l = -_SunDir;
  float ndl = max(dot(n, l), 0.0);
  float shadow = SunShadow(n);
  float power = exp2(10.0 * gloss + 1.0);
  vec3 specColor = mix(vec3(0.04), albedo, metallic);
  vec3 diffuse = albedo * (1.0 - metallic);
  vec3 h = normalize(l + v);
  float highlight = ndl > 0.0 ? pow(max(dot(n, h), 0.0), power) * (power + 8.0) / 25.0 : 0.0;
  vec3 color = diffuse * _Ambient.rgb * (0.75 + 0.25 * n.y);
  color += (diffuse * ndl + specColor * highlight * gloss) * _SunColor.rgb * shadow;
  for (int i = 0; i < _PointCount; ++i) {
    vec3 toLight = _PointPos[i] - vWorld;
    float dist = length(toLight);
    float fall = clamp(1.0 - dist / max(_PointRange[i], 0.001), 0.0, 1.0);
    vec3 pl = toLight / max(dist, 0.0001);
    color += diffuse * max(dot(n, pl), 0.0) * _PointColor[i].rgb * fall * fall;
  }
  return color;
}
)";

std::string LitFragment(const char* body) { return std::string(kFragmentHeader) + kLighting + body; }
std::string UnlitFragment(const char* body) { return std::string(kFragmentHeader) + body; }

const char* kStandard = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _EmissionColor;
uniform float _Glossiness;
uniform float _Metallic;
void main() {
  vec4 albedo = texture(_MainTex, vUv * _MainTex_ST.xy + _MainTex_ST.zw) * _Color * vColor;
  vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
  vec3 v = normalize(_CameraPos - vWorld);
  vec3 color = Lighting(albedo.rgb, n, v, _Glossiness, _Metallic) + _EmissionColor.rgb;
  fragColor = vec4(ApplyFog(color), albedo.a);
}
)";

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
  // Flake colour shifts towards the second fresnel colour at grazing angles; pearl shows face-on.
  vec3 paint = mix(_BaseColor.rgb, _FresnelColor2.rgb, fresnel * _FresnelColor2.a);
  paint += _PearlescentColor.rgb * _PearlescentColor.a * facing * facing;
  vec4 decal = texture(_Decal, vUv * _DecalUVScale * _Decal_ST.xy + _Decal_ST.zw) * _DecalColor;
  paint = mix(paint, decal.rgb, decal.a);
  vec3 color = Lighting(paint, n, v, _Glossiness, 0.0);
  vec3 reflected = SkyColor(reflect(-v, n));
  color += reflected * _FresnelColor.rgb * fresnel * _Glossiness;
  fragColor = vec4(ApplyFog(color), 1.0);
}
)";

const char* kMirror = R"(
uniform sampler2D _ReflectionTex;
uniform vec4 _Color;
void main() {
  vec2 uv = vClip.xy / vClip.w * 0.5 + 0.5;
  fragColor = vec4(texture(_ReflectionTex, uv).rgb * _Color.rgb, _Color.a);
}
)";

const char* kUnlitColor = R"(
uniform vec4 _Color;
void main() { fragColor = vec4(ApplyFog(_Color.rgb * vColor.rgb), _Color.a * vColor.a); }
)";

const char* kUnlitTexture = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
void main() {
  vec4 c = texture(_MainTex, vUv * _MainTex_ST.xy + _MainTex_ST.zw) * _Color * vColor;
  fragColor = vec4(ApplyFog(c.rgb), c.a);
}
)";

const char* kFullScreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  // One triangle over the whole viewport.
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSky = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform mat4 _InverseViewProj;
uniform vec3 _CameraPos;
uniform vec3 _SunDir;
uniform vec4 _SunColor;
uniform vec4 _SkyTint;
uniform vec4 _HorizonColor;
uniform vec4 _GroundColor;
uniform float _SunSize;
uniform float _Exposure;
void main() {
  vec4 farPoint = _InverseViewProj * vec4(vUv * 2.0 - 1.0, 1.0, 1.0);
  vec3 dir = normalize(farPoint.xyz / farPoint.w - _CameraPos);
  vec3 color;
  if (dir.y >= 0.0) color = mix(_HorizonColor.rgb, _SkyTint.rgb, pow(dir.y, 0.6));
  else color = mix(_HorizonColor.rgb, _GroundColor.rgb, pow(-dir.y, 0.4));
  float sun = dot(dir, -_SunDir);
  float disk = smoothstep(1.0 - _SunSize * 0.05, 1.0 - _SunSize * 0.04, sun);
  float glow = pow(max(sun, 0.0), 64.0) * 0.35;
  color += _SunColor.rgb * (disk + glow);
  fragColor = vec4(color * _Exposure, 1.0);
}
)";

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

const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 _ObjectToWorld;
uniform mat4 _ViewProj;
void main() { gl_Position = _ViewProj * (_ObjectToWorld * vec4(aPosition, 1.0)); }
)";

const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

}  // namespace

ShaderSource BuiltInShaderSource(std::string_view shaderName) {
  if (shaderName == "Standard") return {kObjectVertex, LitFragment(kStandard)};
  if (shaderName == "Vorn/Car Paint") return {kObjectVertex, LitFragment(kCarPaint)};
  if (shaderName == "Vorn/Mirror Surface") return {kObjectVertex, UnlitFragment(kMirror)};
  if (shaderName == "Unlit/Color") return {kObjectVertex, UnlitFragment(kUnlitColor)};
  if (shaderName == "Unlit/Texture" || shaderName == "Unlit/Transparent") {
    return {kObjectVertex, UnlitFragment(kUnlitTexture)};
  }
  if (shaderName == "Skybox/Procedural") return {kFullScreenVertex, kSky};
  if (shaderName == "Hidden/Brightness") return {kFullScreenVertex, kBrightness};
  return {};
}

ShaderSource ShadowDepthSource() { return {kDepthVertex, kDepthFragment}; }

}  // namespace engine::detail
