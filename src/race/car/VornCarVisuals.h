#pragma once
// Lamps of one car: the brake-light objects are switched on while the car brakes (the input adapter
// calls brakeLight every physics step), and the reverse-light objects while reverse is engaged.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}  // namespace engine

namespace vorn {

class VornCarVisuals : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// Objects lit while braking (their renderers are shown with them).
  std::vector<engine::Handle<engine::GameObject>> brakeLights;
  /// Objects lit while reversing.
  std::vector<engine::Handle<engine::GameObject>> reverseLights;
  /// The brake lights are lit (read only).
  bool brakeLightsOn = false;
  /// The reverse lights are lit (read only).
  bool reverseLightsOn = false;

  void OnCreate() override;
  /// Lights (or darkens) every brake light.
  void brakeLight(bool on);
  /// Lights (or darkens) every reverse light.
  void reverseLight(bool on);
};

}  // namespace vorn
