#pragma once
// Project-wide physics settings: the names of the 32 layers, which layers
// collide with which, and gravity. The built-in layers are fixed ("Default" 0,
// "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5); the game names the
// others in data/settings/physics.json. Each PhysicsWorld copies the matrix and
// gravity when it is created.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/math/Vector3.h"

namespace engine {

class PhysicsSettings {
 public:
  static constexpr int kLayerCount = 32;

  /// Built-in layer names only, every layer colliding with every other, standard gravity.
  PhysicsSettings();

  /// The settings the game runs with (GameHost loads them from the data folder).
  static PhysicsSettings& Global();

  /// Reads a settings file; on any error logs it, keeps what was valid and returns false.
  bool LoadFile(const std::filesystem::path& path);
  /// Same, from text; sourceName names the text in log lines.
  bool LoadText(std::string_view json, std::string_view sourceName);

  /// Name of a layer ("" for an unnamed or out-of-range layer).
  const std::string& LayerName(int layer) const;
  /// Layer with this name, or -1.
  int NameToLayer(std::string_view name) const;

  bool LayersCollide(int layerA, int layerB) const;
  void SetLayersCollide(int layerA, int layerB, bool collide);
  /// Bit i set when `layer` collides with layer i.
  uint32_t CollisionMask(int layer) const;

  /// World gravity (m/s²).
  Vector3 gravity{0.0f, -9.81f, 0.0f};

 private:
  std::array<std::string, kLayerCount> names_;
  std::array<uint32_t, kLayerCount> collisionMasks_;
};

}  // namespace engine
