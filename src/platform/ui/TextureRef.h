#pragma once
// A picture the UI draws: named by its resource path under data/resources ("Textures/AccelPedal.png",
// the extension may be left out) and its size in pixels, or held in memory as a texture (a picture
// drawn by code, a render texture a camera draws into). The renderer turns either into a GPU texture.

#include <memory>
#include <string>

#include "platform/render/Texture.h"

namespace engine {

struct TextureRef {
  std::string path;
  int width = 0;   ///< pixels (0 when unknown)
  int height = 0;  ///< pixels (0 when unknown)
  /// Drawn instead of the picture at `path` when set.
  std::shared_ptr<Texture> texture = nullptr;

  /// A reference to a texture in memory, with its size.
  static TextureRef Of(std::shared_ptr<Texture> texture) {
    TextureRef ref;
    if (texture) {
      ref.path = texture->name();
      ref.width = texture->width();
      ref.height = texture->height();
    }
    ref.texture = std::move(texture);
    return ref;
  }

  bool empty() const { return path.empty() && !texture; }
  friend bool operator==(const TextureRef&, const TextureRef&) = default;
};

}  // namespace engine
