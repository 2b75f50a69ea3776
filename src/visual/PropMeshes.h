#pragma once
// Low-poly scenery: trees (broad-leaved and pines), palms, rocks, snowbanks, grandstands, lamp
// posts and road blocks as vertex-coloured meshes inside a unit box (x and z from -0.5 to 0.5,
// y from 0 to 1, standing on the origin) that the prop scales to its size; palms' fronds and lamp
// arms reach beyond it. Buildings are made at their size, their walls carrying the windows
// picture (ProceduralTextures::Windows) in metres.

#include <memory>
#include <string_view>

#include "platform/math/Vector3.h"

namespace engine {
class Mesh;
}

namespace vorn {

class PropMeshes {
 public:
  PropMeshes() = delete;

  /// The shared unit mesh of a kind ("tree", "pine", "palm", "rock", "snowbank", "grandstand",
  /// "lamp", "roadBlock"); nullptr for kinds drawn at their size (buildings) or unknown kinds.
  static std::shared_ptr<const engine::Mesh> Unit(std::string_view kind);
  /// A building or tower of `size` (m): walls with windows, a flat roof and a parapet.
  static std::shared_ptr<engine::Mesh> Building(engine::Vector3 size, bool tower);
};

}  // namespace vorn
