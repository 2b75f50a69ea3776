#pragma once
// A checkpoint gate of the track: cars must pass the gates in their order; in the checkpoints
// mode each gate adds time to the driver's clock, in the speed-trap mode it measures speed.

#include "platform/scene/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class VornCheckPoints : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// Order of the gate along its track, from 0.
  int myCheckPointNumber = 0;
  /// Seconds added to the driver's checkpoint clock when the gate is passed in order.
  float checkPointExtraTime = 0.0f;
  /// Index of the waypoint of its track at the gate.
  int myCheckPointWaypoint = 0;
};

}  // namespace vorn
