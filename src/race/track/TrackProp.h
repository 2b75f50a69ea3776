#pragma once
// A simple piece of scenery beside the track (tree, building, palm, rock, grandstand, lamp post,
// road block), drawn as its low-poly model scaled to its size (visual/PropMeshes); `solid` props
// get a box collider of that size. Small props are not drawn far away (their renderer's cull
// distance grows with their size).

#include <string>

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class TrackProp : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);
  /// Builds the drawn model and, for a solid prop, its box collider.
  void OnCreate() override;

  /// "tree", "palm", "rock", "building", "tower", "grandstand", "lamp", "snowbank", "roadBlock".
  std::string kind = "tree";
  /// Size of its bounding box (m), standing on the object's origin.
  engine::Vector3 size{2.0f, 6.0f, 2.0f};
  /// Cars collide with it.
  bool solid = true;
};

}  // namespace vorn
