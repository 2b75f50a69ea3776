#pragma once
// Platform-internal: GLSL 3.30 sources of the built-in shaders (see Shader.h for
// their properties) and of the renderer's own passes.
//
// Uniforms every object shader may read (set by the renderer, not materials):
//   _ObjectToWorld, _NormalMatrix (mat3), _ViewProj, _CameraPos,
//   _SunDir (direction the light travels), _SunColor, _Ambient, _SkyTop, _SkyHorizon, _SkyGround,
//   _ShadowMatrix, _ShadowMap (sampler2DShadow), _ShadowStrength, _ShadowTexel,
//   _PointPos[4], _PointColor[4], _PointRange[4], _FogColor, _FogDensity.
// Whether shadows, fog and point lights are computed at all is fixed per program (ShaderVariant).
// A texture property "_X" comes with "_X_ST" (scale xy, offset zw).

#include <string>
#include <string_view>

namespace engine::detail {

struct ShaderSource {
  std::string vertex;
  std::string fragment;
};

/// The features compiled into an object shader's program.
struct ShaderVariant {
  int shadows = 0;      ///< 0 none, 1 hard, 2 soft (two lookups), 3 soft from one lookup (lit shaders)
  bool fog = false;
  int pointLights = 0;  ///< point lights summed per pixel, 0..4 (lit shaders)
  /// False when neither the material nor the property block sets a texture: the pictures are
  /// then the shader's defaults and Standard, Car Paint and Unlit/Texture skip sampling them.
  bool textured = true;
  /// False when the sun's highlight could not reach one step of an 8-bit colour (a matt
  /// material): the program leaves it out (lit shaders).
  bool specular = true;
  friend bool operator==(const ShaderVariant&, const ShaderVariant&) = default;
};

/// Sources of a built-in shader by name with the variant's features; empty sources for an unknown name.
ShaderSource BuiltInShaderSource(std::string_view shaderName, const ShaderVariant& variant = {});
/// Depth only, for the sun's shadow map.
ShaderSource ShadowDepthSource();

}  // namespace engine::detail
