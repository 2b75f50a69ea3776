#include "GameTypes.h"

#include "race/hud/RaceHudTypes.h"
#include "race/navigation/RaceNavigationTypes.h"
#include "race/runtime/RaceRuntimeTypes.h"
#include "race/setup/RaceSetupTypes.h"
#include "results/ResultsTypes.h"
#include "vehicle/VehicleTypes.h"
#include "visual/VisualTypes.h"

namespace vorn {

void RegisterGameTypes(engine::ComponentRegistry& registry) {
  RegisterRaceSetupTypes(registry);
  RegisterRaceNavigationTypes(registry);
  RegisterRaceRuntimeTypes(registry);
  RegisterResultsTypes(registry);
  RegisterRaceHudTypes(registry);
  RegisterGameVehicleTypes(registry);
  RegisterVisualTypes(registry);
}

}  // namespace vorn
