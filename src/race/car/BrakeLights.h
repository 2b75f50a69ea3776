#pragma once
// Brake lights of a car on the vehicle platform: every frame the lamps glow (emission white) while
// the platform car controller's brake input is at least 0.1 and are dark (emission black) otherwise.
// A lamp whose material has no emission colour is left as it is.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class VehicleController;
}  // namespace engine

namespace vorn {

class BrakeLights : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// Brake input (0..1) from which the lamps glow.
  static constexpr float kOnThreshold = 0.1f;

  std::vector<engine::Handle<engine::GameObject>> brakeLightObjects;
  /// Found on this object or its parents.
  engine::Handle<engine::VehicleController> carController;

  /// Every lamp dark.
  void InitializeBrakeLights();
  void SetBrakeLights(bool isActive);
  void SetEmission(engine::GameObject* brakeLight, bool isActive);
  bool lightsOn() const { return on_; }

  void OnStart() override;
  void OnFrame() override;

 private:
  bool on_ = false;
  bool applied_ = false;  ///< the lamps show on_
};

}  // namespace vorn
