#pragma once
// Named values set on a material or a property block: colours, floats,
// vectors, textures, and each texture's tiling (scale) and offset.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector4.h"

namespace engine {

class Texture;

struct MaterialProperties {
  std::map<std::string, Color, std::less<>> colors;
  std::map<std::string, float, std::less<>> floats;
  std::map<std::string, Vector4, std::less<>> vectors;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
  /// Per texture property: (scale x, scale y, offset x, offset y).
  std::map<std::string, Vector4, std::less<>> textureScaleOffset;

  bool empty() const {
    return colors.empty() && floats.empty() && vectors.empty() && textures.empty() && textureScaleOffset.empty();
  }
  void Clear() { *this = MaterialProperties{}; }
};

}  // namespace engine
