#include "GameTypes.h"

#include "race/navigation/RaceNavigationTypes.h"
#include "race/player/RacePlayerTypes.h"
#include "race/runtime/RaceRuntimeTypes.h"
#include "race/setup/RaceSetupTypes.h"
#include "vehicle/VehicleTypes.h"
#include "visual/VisualTypes.h"

namespace vorn {

void RegisterGameTypes(engine::ComponentRegistry& registry) {
  RegisterRaceSetupTypes(registry);
  RegisterRaceNavigationTypes(registry);
  RegisterRaceRuntimeTypes(registry);
  RegisterGameVehicleTypes(registry);
  RegisterRacePlayerTypes(registry);
  RegisterVisualTypes(registry);
}

}  // namespace vorn
