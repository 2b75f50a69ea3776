#include "race/setup/RaceSetupTypes.h"

#include "platform/data/ComponentRegistry.h"
#include "race/setup/AICarsDrivers.h"
#include "race/setup/ChampionShipSystem.h"
#include "race/setup/DriversSettings.h"
#include "race/setup/VornAnalogueRawInputs.h"
#include "race/setup/VornCarsPaths.h"
#include "race/setup/VornControlAsigment.h"
#include "race/setup/VornDriverNameLabel.h"
#include "race/setup/VornLevelLoadVariables.h"
#include "race/setup/VornPlaceCars.h"
#include "race/setup/VornPlayerSettings.h"
#include "race/setup/VornSlotDetail.h"

namespace vorn {

void RegisterRaceSetupTypes(engine::ComponentRegistry& registry) {
  // Records before the records and components that hold them.
  DriversSettings::Register(registry);
  AICarsDrivers::Register(registry);
  VornCarsPaths::Register(registry);
  VornAnalogueRawInputs::Register(registry);
  VornControlAsigment::Register(registry);
  VornPlayerSettings::Register(registry);
  VornLevelLoadVariables::Register(registry);
  VornDriverNameLabel::Register(registry);
  VornPlaceCars::Register(registry);
  ChampionShipSystem::Register(registry);
  VornSlotDetail::Register(registry);
}

}  // namespace vorn
