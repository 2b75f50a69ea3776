#pragma once
// A chase camera for free roaming: it follows the object tagged "Player" from behind and above,
// smoothed with exponential damping so it looks the same at any frame rate.

#include <string_view>

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class Transform;
}  // namespace engine

namespace vorn {

class CityChaseCamera : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  float distance = 7.5f;      ///< m behind the car
  float height = 3.0f;        ///< m above the car
  float lookAtHeight = 1.2f;  ///< m above the car's origin
  float followRate = 6.0f;    ///< 1/s: how fast it closes on its place
  engine::Handle<engine::Transform> target;  ///< found by the tag "Player" when empty

  void OnLateFrame() override;

 private:
  bool placed_ = false;
};

}  // namespace vorn
