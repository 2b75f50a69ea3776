#pragma once
// Values that override a material's properties on one renderer only
// (Renderer::SetPropertyBlock), so many cars share one material and still
// wear their own colours. The renderer keeps a copy: change the block, then
// set it again.

#include <memory>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector4.h"
#include "platform/render/MaterialProperties.h"

namespace engine {

class Texture;

class MaterialPropertyBlock {
 public:
  void SetColor(std::string_view name, Color value);
  void SetFloat(std::string_view name, float value);
  void SetVector(std::string_view name, Vector4 value);
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
  /// (scale x, scale y, offset x, offset y) of a texture property.
  void SetTextureScaleOffset(std::string_view name, Vector4 scaleOffset);

  /// The block's value, or `fallback` when the block does not set it.
  Color GetColor(std::string_view name, Color fallback = Color::White()) const;
  float GetFloat(std::string_view name, float fallback = 0.0f) const;
  Vector4 GetVector(std::string_view name, Vector4 fallback = Vector4::Zero()) const;
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;

  bool HasColor(std::string_view name) const { return values_.colors.contains(name); }
  bool HasFloat(std::string_view name) const { return values_.floats.contains(name); }
  bool isEmpty() const { return values_.empty(); }
  void Clear() { values_.Clear(); }
  const MaterialProperties& values() const { return values_; }

 private:
  MaterialProperties values_;
};

}  // namespace engine
