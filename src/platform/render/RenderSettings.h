#pragma once
// Scene-wide look of one world: ambient light, the default sky and fog. Each world has its own
// set (a preview scene or a second race in the process keeps the look of its own scene); a new
// world starts with the defaults below.

#include <memory>

#include "platform/math/Color.h"
#include "platform/scene/WorldService.h"

namespace engine {

class Material;
class World;

class RenderSettings final : public WorldService {
 public:
  /// The world's settings, made with the defaults at first use.
  static RenderSettings& Of(World& world);

  /// Light that reaches every surface from all sides.
  Color ambientLight{0.35f, 0.38f, 0.42f, 1.0f};
  /// Sky of cameras that clear with the skybox and have none of their own; none draws the
  /// built-in procedural sky.
  std::shared_ptr<Material> skybox;
  bool fog = false;
  Color fogColor{0.7f, 0.75f, 0.8f, 1.0f};
  /// Exponential-squared fog density per world unit.
  float fogDensity = 0.005f;

  /// The default sky material ("Skybox/Procedural" with its default colours), shared.
  static std::shared_ptr<Material> DefaultSkybox();
};

}  // namespace engine
