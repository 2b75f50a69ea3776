#pragma once
// Development keys of a race scene (on key release): R restarts with new cars and the intro view,
// Space logs every car's grid and race position, 1 starts the countdown, Y puts the cars back on
// the grid without rebuilding them.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class VornPlaceCars;

class RestartRace : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void OnStart() override;
  void OnFrame() override;

  /// Key Y: every driver of the scene back to grid slot i + 1 at rest, then the statistics restart.
  /// Refused (logged) when the grid has fewer slots than cars, or once a championship scored the race
  /// (as key R is).
  bool ResetCarsOnGrid();

  engine::Handle<VornPlaceCars> placeCars;
};

}  // namespace vorn
