#pragma once
// A picture named by its resource path under data/resources ("Textures/AccelPedal.png") and its
// size in pixels. The UI draws it; the renderer turns the path into a GPU texture.

#include <string>

namespace engine {

struct TextureRef {
  std::string path;
  int width = 0;   ///< pixels (0 when unknown)
  int height = 0;  ///< pixels (0 when unknown)

  bool empty() const { return path.empty(); }
  friend bool operator==(const TextureRef&, const TextureRef&) = default;
};

}  // namespace engine
