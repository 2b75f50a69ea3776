#pragma once
// One piece of the racing line, laid on a centre waypoint of the track. The recolouring by the
// followed car's speed comes with the racing-line display; the track gives each piece its
// waypoint number.

#include <string>

#include "platform/scene/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class VornraceLineRenderer : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// Index of the centre waypoint this piece lies on.
  int myNumber = 0;
  /// Seconds between recolourings.
  float nextActionTime = 0.2f;
  /// Colour property set on the piece's material.
  std::string colorPropertyName = "_Color";
  /// Start of the current interval (s of game time).
  float startTime = 0.0f;
  /// Seconds since startTime.
  float ellapsedT = 0.0f;
  /// Last recommended speed read for this piece.
  float myMaxSpeed = 0.0f;
};

}  // namespace vorn
