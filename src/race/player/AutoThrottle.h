#pragma once
// Keeps the human-driven car accelerating unless it brakes: late in every frame the throttle is
// set to 1 minus the brake the car actually applies. Before the start the engine is revved on the
// grid; the first frame of the race makes one extra shift up. A car standing in reverse with no
// pedal pressed is put into first gear (rolling backwards, the handbrake holds it instead).
// On a car no human drives the component switches itself off.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class VornCarControllInput;

class AutoThrottle : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  engine::Handle<VornCarControllInput> carInput;
  /// The first shift up of the race has been made.
  bool once = false;

  void OnStart() override;
  void OnLateFrame() override;
};

}  // namespace vorn
