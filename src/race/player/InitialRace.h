#pragma once
// Camera buttons for trying a race on a device: "Cam" switches the road-side camera on and off,
// "View" shows the next view, "Car" follows the next car. Once the race camera has finished its
// opening view and the player's car exists, the touch pedals and tilt steering
// (AndroidPlayerControl) are put on that car, once.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class VornCarCamera;

class InitialRace : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  engine::Handle<VornCarCamera> carCamera;
  /// The touch control has been attached.
  bool addedComp = false;
  bool activeRoadCamera = false;

  void OnStart() override;
  void OnGui() override;
};

}  // namespace vorn
