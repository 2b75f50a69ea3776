#pragma once
// A box-shaped trigger volume of the track (lap line, checkpoint, speed trap, pit entrance and
// exit, pit box, sub-track entrance). The scene stores the box as data; on creation the gate
// becomes a box collider of that size, centred at `center` in the object's frame.

#include <string>

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class TrackGate : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);
  /// Gives the gate its box collider, unless the object already has one.
  void OnCreate() override;

  /// What the gate is for: "lap", "checkpoint", "speedTrap", "pitEntrance", "pitExit", "pitBox",
  /// "subTrackEntrance".
  std::string kind = "checkpoint";
  /// Box size in the object's frame (m): x across the road, y up, z along it.
  engine::Vector3 size{10.0f, 4.0f, 1.0f};
  /// Box centre in the object's frame (m).
  engine::Vector3 center{0.0f, 2.0f, 0.0f};
  /// Cars pass through it (a trigger), rather than hit it.
  bool isTrigger = true;
};

}  // namespace vorn
