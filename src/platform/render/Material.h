#pragma once
// A shader and the values of its named properties. Materials are shared
// (std::shared_ptr): renderers that hold the same material draw alike, and an
// edit shows on all of them. Renderer::material() gives a renderer its own
// copy; a MaterialPropertyBlock overrides values on one renderer only.
//
// A Get of a property the material never set reads the shader's default (white,
// 0, zero vector or no texture when the shader does not declare it either).
// Names the shader knows under another name ("_BaseColor" for Standard's "_Color")
// read and write the same value.

#include <memory>
#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector4.h"
#include "platform/render/MaterialProperties.h"

namespace engine {

class DataValue;
class Shader;
class Texture;

class Material {
 public:
  /// A material of `shader`; a null shader falls back to "Standard".
  explicit Material(const Shader* shader);
  /// A material of the shader with this name ("Standard" with a logged warning when there is none).
  explicit Material(std::string_view shaderName);
  /// A copy of another material's shader and values (named "<name> (Instance)" by Renderer::material()).
  Material(const Material& other);
  Material& operator=(const Material& other);

  /// A shared material from a resource path ("Materials/Asphalt" is data/resources/Materials/Asphalt.json);
  /// nullptr with a logged error when it is missing or malformed. The file holds "shader" and
  /// "properties" (colours as [r, g, b, a], floats, vectors as [x, y, z, w], textures as picture paths,
  /// and "<texture>_ST" as [scale x, scale y, offset x, offset y]).
  static std::shared_ptr<Material> Load(std::string_view resourcePath);
  /// A new material from the file form described at Load; `what` names it in error lines.
  static std::shared_ptr<Material> FromData(const DataValue& root, std::string_view what);
  /// The file form of the shader and the values set.
  DataValue ToData() const;
  /// The resource path it was loaded from; empty for materials made in code and for copies.
  const std::string& resourcePath() const { return resourcePath_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const Shader& shader() const { return *shader_; }
  /// Keeps the values already set; a null shader is refused (logged).
  void SetShader(const Shader* shader);

  /// True when the shader declares the property (under its name or an alias).
  bool HasProperty(std::string_view name) const;

  void SetColor(std::string_view name, Color value);
  Color GetColor(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetVector(std::string_view name, Vector4 value);
  Vector4 GetVector(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  /// Tiling of a texture property (1, 1 by default).
  void SetTextureScale(std::string_view name, Vector2 scale);
  Vector2 GetTextureScale(std::string_view name) const;
  /// Offset of a texture property in texture widths (0, 0 by default).
  void SetTextureOffset(std::string_view name, Vector2 offset);
  Vector2 GetTextureOffset(std::string_view name) const;

  /// The "_Color" property.
  Color color() const { return GetColor("_Color"); }
  void SetColorMain(Color value) { SetColor("_Color", value); }
  /// The "_MainTex" property with its tiling and offset.
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }
  Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
  void SetMainTextureScale(Vector2 scale) { SetTextureScale("_MainTex", scale); }
  Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void SetMainTextureOffset(Vector2 offset) { SetTextureOffset("_MainTex", offset); }

  /// Values set on this material (not the shader defaults).
  const MaterialProperties& values() const { return values_; }

 private:
  std::string Key(std::string_view name) const;

  const Shader* shader_;
  std::string name_;
  std::string resourcePath_;
  MaterialProperties values_;
};

}  // namespace engine
