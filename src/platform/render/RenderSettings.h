#pragma once
// Scene-wide look: ambient light, the default sky and fog. One set for the
// whole game (the scene loaded last sets what it needs); Reset() restores the
// defaults.

#include <memory>

#include "platform/math/Color.h"

namespace engine {

class Material;

class RenderSettings {
 public:
  RenderSettings() = delete;

  /// Light that reaches every surface from all sides.
  static Color ambientLight;
  /// Sky of cameras that clear with the skybox and have none of their own; none draws the
  /// built-in procedural sky.
  static std::shared_ptr<Material> skybox;
  static bool fog;
  static Color fogColor;
  /// Exponential-squared fog density per world unit.
  static float fogDensity;

  /// The default sky material ("Skybox/Procedural" with its default colours), shared.
  static std::shared_ptr<Material> DefaultSkybox();
  static void Reset();
};

}  // namespace engine
