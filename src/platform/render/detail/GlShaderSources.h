#pragma once
// Platform-internal: GLSL 3.30 sources of the built-in shaders (see Shader.h for
// their properties) and of the renderer's own passes.
//
// Uniforms every object shader may read (set by the renderer, not materials):
//   _ObjectToWorld, _NormalMatrix (mat3), _ViewProj, _CameraPos,
//   _SunDir (direction the light travels), _SunColor, _Ambient, _SkyTop, _SkyHorizon, _SkyGround,
//   _ShadowMatrix, _ShadowMap (sampler2DShadow), _ShadowOn, _ShadowSoft, _ShadowStrength, _ShadowTexel,
//   _PointCount, _PointPos[4], _PointColor[4], _PointRange[4], _FogOn, _FogColor, _FogDensity.
// A texture property "_X" comes with "_X_ST" (scale xy, offset zw).

#include <string>
#include <string_view>

namespace engine::detail {

struct ShaderSource {
  std::string vertex;
  std::string fragment;
};

/// Sources of a built-in shader by name; empty sources for an unknown name.
ShaderSource BuiltInShaderSource(std::string_view shaderName);
/// Depth only, for the sun's shadow map.
ShaderSource ShadowDepthSource();

}  // namespace engine::detail
