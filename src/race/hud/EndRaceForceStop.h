#pragma once
// Brings every finished car to a standstill: in the first physics step after a car's race ended
// its driver is switched off and the car gets no throttle, full brake and full handbrake.
// It also sets the race manager's road width on the first frame.
//
// It also puts a GiveBackCarControl on every car of the race (again after a restart), so the
// player's car is handed back to the human at its finish.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class VornManager;
class VornStatistics;

class EndRaceForceStop : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void OnStart() override;
  void OnDestroy() override;
  void OnFixedStep() override;

  /// Written into the manager's roadWidth (m).
  float lapCountWidth = 20.0f;
  engine::Handle<VornStatistics> statistics;
  engine::Handle<VornManager> mainManager;

 private:
  void EquipCars();
  bool listens_ = false;
};

}  // namespace vorn
