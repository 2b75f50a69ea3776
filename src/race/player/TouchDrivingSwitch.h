#pragma once
// Puts the touch pedals and tilt steering on the player's car the first time a finger touches the
// screen during a race (a phone, or a touch screen), and shows the driving-aid indicator of the
// race camera's CameraControll. Keys and controllers drive until then; the mouse acting as a
// finger does not count.

#include "platform/scene/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class TouchDrivingSwitch : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// Attach the touch control at the start without waiting for a touch.
  bool touchFromStart = false;
  /// The touch control is on the player's car.
  bool touchActive() const { return attached_; }

  void OnFrame() override;

 private:
  bool attached_ = false;
};

}  // namespace vorn
