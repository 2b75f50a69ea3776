/*
 * Passes one registry through the Register function of each race settings type, in an order that
 * puts contained types ahead of their holders.
 */
#include "race/common/RaceCommonTypes.h"

#include "platform/data/ComponentRegistry.h"
#include "race/common/AICarsDrivers.h"
#include "race/common/DriversSettings.h"
#include "race/common/NumberAnimationData.h"
#include "race/common/VornAnalogueRawInputs.h"
#include "race/common/VornCarsPaths.h"
#include "race/common/VornControlAsigment.h"
#include "race/common/VornLevelLoadVariables.h"
#include "race/common/VornPlayerSettings.h"

namespace vorn {

void RegisterRaceCommonTypes(engine::ComponentRegistry& registry) {
  // Records before the records and components that hold them.
  DriversSettings::Register(registry);
  AICarsDrivers::Register(registry);
  VornCarsPaths::Register(registry);
  VornAnalogueRawInputs::Register(registry);
  // VornControlAsigment has four VornAnalogueRawInputs members, which is why that type is
  // registered just before it.
  VornControlAsigment::Register(registry);
  VornPlayerSettings::Register(registry);
  VornLevelLoadVariables::Register(registry);
  NumberAnimationData::Register(registry);
}

}  // namespace vorn
