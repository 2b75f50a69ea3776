/*
 * Walks the race manager's car list and switches every car flagged IsPlayer to automatic steering,
 * throttle, braking, pits and gear shifting, returning how many it changed.
 */
#include "race/setup/PlayerDrivingAids.h"

#include "platform/core/Log.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornDrivetrain.h"
#include "race/track/VornManager.h"

namespace vorn {

int EnablePlayerDrivingAids(engine::World& world) {
  int changed = 0;
  if (VornManager* manager = VornManager::Instance(world)) {
    for (const auto& entry : manager->opponentsVar) {
      VornCarControllerAI* car = entry.Get();
      // Entries can be empty, and computer-driven cars are left as they are.
      if (!car || !car->IsPlayer) continue;
      car->autoSteering = true;
      car->autoThrottle = true;
      car->autoBrake = true;
      car->pitsAutopilot = true;
      // Nobody works the gear paddles: the gearbox shifts by itself.
      if (VornDrivetrain* drivetrain = car->drivetrain.Get()) drivetrain->automatic = true;
      ++changed;
    }
  }
  // Reached with no manager as well as with no player car; both return 0.
  if (changed == 0) engine::Log::Warning("Driving aids: the race has no player car to hand to the aids.");
  return changed;
}

}  // namespace vorn
