#pragma once
// The pictures of the track and its scenery, drawn by code from fixed seeds (so every run and
// every machine gets the same pixels) the first time each is asked for, then shared. They tile
// (left edge meets right edge, top meets bottom) and are sampled with mipmaps.
//
// Texture coordinates the track meshes give them:
//   road       u across the road (0 left edge .. 1 right edge), v along it, kRoadTileLength m a tile
//   kerb       v along the kerb, kKerbTileLength m (one red and one white block) a tile
//   ground     u, v in metres / kGroundTileLength (grass, sand, snow, pavement)
//   barrier    u along the barrier, kBarrierTileLength m a tile; v 0 at the foot .. 1 at the top
//   windows    u, v in metres / kWindowTileSize on building walls (four by four windows a tile)
//   clouds     sky directions projected on a plane above the camera (the sky shader's "_CloudTex")

#include <memory>
#include <string_view>

namespace engine {
class Texture2D;
}

namespace vorn {

inline constexpr float kRoadTileLength = 16.0f;
inline constexpr float kKerbTileLength = 2.0f;
inline constexpr float kGroundTileLength = 6.0f;
inline constexpr float kBarrierTileLength = 4.0f;
inline constexpr float kWindowTileSize = 12.0f;

class ProceduralTextures {
 public:
  ProceduralTextures() = delete;

  /// Road surface: "asphalt" (grain, dashed centre line, solid edge lines), "concrete" (slabs),
  /// "cobbles" or "snow" (packed snow with ruts); anything else reads as asphalt.
  static std::shared_ptr<engine::Texture2D> Road(std::string_view surface);
  /// Red and white kerb blocks.
  static std::shared_ptr<engine::Texture2D> Kerb();
  /// Ground beside the road: "grass", "sand", "snow" or "pavement"; anything else reads as grass.
  static std::shared_ptr<engine::Texture2D> Ground(std::string_view ground);
  /// Barrier face: red and white blocks over a steel rail.
  static std::shared_ptr<engine::Texture2D> Barrier();
  /// Building wall with a grid of lit and dark windows.
  static std::shared_ptr<engine::Texture2D> Windows();
  /// Cloud layer of the sky: red is the cover (0 clear .. 1 cloud), green the cloud's own shade.
  static std::shared_ptr<engine::Texture2D> Clouds();
};

}  // namespace vorn
