/*
 * Turns layer names into numbers and bit masks through the global PhysicsSettings.
 */
#include "platform/physics/LayerMask.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsSettings.h"

namespace engine {

int LayerMask::NameToLayer(std::string_view name) { return PhysicsSettings::Global().NameToLayer(name); }

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
  uint32_t mask = 0;
  for (std::string_view name : layerNames) {
    const int layer = NameToLayer(name);
    if (layer < 0) {
      Log::Warning("LayerMask::GetMask: no layer is named \"" + std::string(name) + "\".");
      continue;
    }
    // Layers 2 and 4 give binary 10100, which is 20; the unsigned shift keeps layer 31 well
    // defined.
    mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

}  // namespace engine
