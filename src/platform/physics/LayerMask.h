#pragma once
// Layer masks for queries: bit i selects layer i. Names come from the project's
// PhysicsSettings.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
  int value = 0;

  /// Every layer but "Ignore Raycast" (2): what ray casts see unless told otherwise.
  static constexpr int kDefaultRaycastLayers = ~(1 << 2);
  static constexpr int kAllLayers = ~0;

  /// Layer number of a name, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  /// Mask with the bits of the named layers; unknown names log a warning and add nothing.
  static int GetMask(std::initializer_list<std::string_view> layerNames);
};

}  // namespace engine
