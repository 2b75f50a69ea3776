#pragma once
// Painted lines on the streets (centre lines, lane lines, zebra stripes) drawn as one flat mesh.
// Each line runs from (x0, z0) to (x1, z1); a dash length of 0 paints it solid.

#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector4.h"
#include "platform/scene/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class CityMarkings : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// x0, z0, x1, z1 of each line, m, in the object's frame.
  std::vector<engine::Vector4> lines;
  float width = 0.15f;       ///< m
  float dashLength = 0.0f;   ///< m; 0 paints solid lines
  float gapLength = 0.0f;    ///< m between dashes
  float height = 0.02f;      ///< m above the object's origin
  engine::Color color = engine::Color::White();
  /// Paint on the road shades nothing: off by default.
  bool castShadows = false;

  void OnCreate() override;
};

}  // namespace vorn
