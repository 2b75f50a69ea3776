#pragma once
// Platform-internal: GPU copies of textures. A Texture2D is uploaded on first
// use and again when edited; a RenderTexture gets a GlSurface of its size.
// Entries of textures that no longer exist are released by Collect().

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/ShaderProperty.h"
#include "platform/render/detail/GlSurface.h"

namespace engine {
class Texture;
class RenderTexture;
}  // namespace engine

namespace engine::detail {

class GlTextureCache {
 public:
  GlTextureCache();
  ~GlTextureCache();
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  /// GL texture name to sample for a texture (a 1x1 default when none).
  unsigned Get(const std::shared_ptr<Texture>& texture, DefaultTexture fallback);
  /// The draw surface of a render texture, sized to it.
  GlSurface& SurfaceOf(const std::shared_ptr<RenderTexture>& texture);
  void Collect();

 private:
  struct Entry {
    std::weak_ptr<Texture> source;
    unsigned texture = 0;
    std::uint64_t revision = 0;
    std::unique_ptr<GlSurface> surface;
  };
  Entry& EntryFor(const std::shared_ptr<Texture>& texture);

  std::unordered_map<const Texture*, Entry> entries_;
  unsigned defaults_[4] = {0, 0, 0, 0};
};

}  // namespace engine::detail
