#pragma once
// Moves its object around a closed loop of points at a steady speed, turning smoothly toward
// the point it heads for (the aeroplane circling the city).

#include <string_view>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class PlaneScript : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  float speed = 5.0f;          ///< m/s
  float rotationSpeed = 5.0f;  ///< share of the turn per second toward the heading
  std::vector<engine::Vector3> points;  ///< world positions, visited in order, then again from the first
  int currentPointIndex = 0;

  void OnStart() override;
  void OnFrame() override;
};

}  // namespace vorn
