#pragma once
// A group of preloaded car templates, given by resource path, and who may race them.

#include <string>
#include <vector>

namespace engine {
class ComponentRegistry;
}

namespace vorn {

struct VornCarsPaths {
  /// Resource paths of the templates, in order.
  std::vector<std::string> preloadedCarsPath;
  std::string folderName;
  bool enabled = true;
  bool enabledForAI = true;
  bool enabledForPlayers = true;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace vorn
