#pragma once
// Paint on a displayed car: the materials of its renderers that use one of the car-paint shaders.

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine

namespace vorn {

class ShowroomPaint {
 public:
  /// The car's own material instances whose shader is one of `shaders`, in hierarchy order.
  static std::vector<engine::Material*> PaintMaterials(engine::GameObject& car, const std::vector<std::string>& shaders);
  /// Sets a colour property on every paint material of the car.
  static void PaintShaderColor(engine::GameObject& car, const std::vector<std::string>& shaders,
                               std::string_view property, const engine::Color& color);
};

}  // namespace vorn
