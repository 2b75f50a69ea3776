#pragma once
// A light. The first enabled directional light is the sun: it lights every
// lit material and casts the shadows. Point lights add to lit materials, as
// many as QualitySettings::pixelLightCount() allows, nearest to the camera first.

#include "platform/math/Color.h"
#include "platform/scene/Component.h"

namespace engine {

class ComponentRegistry;

/// Values as stored in scene files.
enum class LightType { Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light final : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  /// The first enabled directional light on an active object, or nullptr.
  static Light* sun(const World& world);

  LightType type = LightType::Directional;
  Color color = Color::White();
  /// Multiplies the colour; 1 is a clear midday sun.
  float intensity = 1.0f;
  /// Reach of a point light in world units.
  float range = 10.0f;
  LightShadows shadows = LightShadows::Soft;
  /// How dark a shadow is, 0 (none) to 1 (black but for ambient light).
  float shadowStrength = 0.8f;
  /// Depth offset against shadow acne, in shadow-map depth units.
  float shadowBias = 0.002f;
};

}  // namespace engine
