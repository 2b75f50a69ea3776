#pragma once
// A shader as the game sees it: a name and the named properties it reads.
// The built-in shaders are found by name; the GL programs behind them live in
// the rendering service and are built when a window exists.
//
//   "Standard"               lit: _Color (= _BaseColor), _MainTex (= _BaseMap) with tiling and offset,
//                            _EmissionColor, _Glossiness, _Metallic
//   "Vorn/Car Paint"         lit: _BaseColor, _FresnelColor, _FresnelColor2, _PearlescentColor,
//                            _Decal, _DecalColor, _DecalUVScale, _Glossiness
//   "Vorn/Mirror Surface"    _ReflectionTex sampled in screen space, _Color tint
//   "Unlit/Color"            _Color
//   "Unlit/Texture"          _MainTex times _Color
//   "Unlit/Transparent"      _MainTex times _Color, alpha blended (lines, particles)
//   "Skybox/Procedural"      _SkyTint (top), _HorizonColor, _GroundColor, _SunSize, _Exposure
//   "Hidden/Brightness"      image effect: _MainTex (the camera's picture) times _Brightness

#include <string>
#include <string_view>
#include <vector>

#include "platform/render/ShaderProperty.h"

namespace engine {

/// How a shader's output meets what is already drawn.
enum class BlendMode { Opaque, AlphaBlend, Additive };

class Shader {
 public:
  Shader(std::string name, std::vector<ShaderProperty> properties, BlendMode blend = BlendMode::Opaque,
         bool lit = false);

  /// The built-in shader with this exact name, or nullptr with a logged warning.
  static const Shader* Find(std::string_view name);
  /// Every built-in shader, in the order listed above.
  static const std::vector<const Shader*>& All();

  const std::string& name() const { return name_; }
  const std::vector<ShaderProperty>& properties() const { return properties_; }
  /// The declaration of a property, or nullptr when this shader does not read it. Aliases
  /// ("_BaseColor" for "_Color" in Standard) resolve to the property they name.
  const ShaderProperty* FindProperty(std::string_view name) const;
  bool HasProperty(std::string_view name) const { return FindProperty(name) != nullptr; }
  BlendMode blend() const { return blend_; }
  /// Takes light from the sun (and casts and receives shadows).
  bool lit() const { return lit_; }

  /// Names that stand for another property of the same shader ("_BaseColor" -> "_Color").
  void AddAlias(std::string alias, std::string target);
  /// The property a name stands for: the alias target, or the name itself.
  std::string_view Resolve(std::string_view name) const;

 private:
  std::string name_;
  std::vector<ShaderProperty> properties_;
  std::vector<std::pair<std::string, std::string>> aliases_;
  BlendMode blend_;
  bool lit_;
};

}  // namespace engine
