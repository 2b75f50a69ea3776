#include "GameTypes.h"

#include "ads/AdsTypes.h"
#include "menu/MenuTypes.h"
#include "race/navigation/RaceNavigationTypes.h"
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
  RegisterVisualTypes(registry);
  RegisterMenuTypes(registry);
  RegisterAdsTypes(registry);
}

}  // namespace vorn
