#pragma once
// A group of city boxes (buildings, pavements, kerbs, park lawns) drawn as one mesh with a colour
// per box, so a whole block costs one draw call. Solid boxes also get a box collider. Buildings
// may carry window bands: darker glass strips, one per storey, standing a little proud of the walls.
// The scene file holds only the boxes; the mesh is rebuilt when the component is created.

#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

/// One box of a CityBoxes group.
struct CityBox {
  engine::Vector3 base;  ///< centre of the bottom face, in the object's frame (m)
  engine::Vector3 size{1.0f, 1.0f, 1.0f};  ///< m
  engine::Color color = engine::Color::White();
  bool solid = true;         ///< has a collider
  float storeyHeight = 0.0f; ///< m between rows of windows; 0 for plain walls
};

class CityBoxes : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  std::vector<CityBox> boxes;
  /// The boxes darken the sun's light behind them (off for flat ground that shades nothing).
  bool castShadows = true;
  /// Not drawn beyond this distance (m) from the camera, scaled by the quality level; 0 always drawn.
  float cullDistance = 0.0f;

  void OnCreate() override;
};

}  // namespace vorn
