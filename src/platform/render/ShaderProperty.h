#pragma once
// One named input of a shader, with the value a material reads until it sets its own.

#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector4.h"

namespace engine {

enum class ShaderPropertyType { Color, Float, Vector, Texture };

/// What an unset texture property samples.
enum class DefaultTexture { White, Black, Gray, Normal };

struct ShaderProperty {
  std::string name;
  ShaderPropertyType type = ShaderPropertyType::Float;
  Color defaultColor = Color::White();
  float defaultFloat = 0.0f;
  Vector4 defaultVector = Vector4::Zero();
  DefaultTexture defaultTexture = DefaultTexture::White;
};

}  // namespace engine
