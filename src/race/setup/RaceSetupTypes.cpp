/*
 * Registers the race set-up component types with the given registry by calling each type's own
 * Register; a new set-up component needs its line here.
 */
#include "race/setup/RaceSetupTypes.h"

#include "platform/data/ComponentRegistry.h"
#include "race/setup/ChampionShipSystem.h"
#include "race/setup/VornDriverNameLabel.h"
#include "race/setup/VornPlaceCars.h"
#include "race/setup/VornSlotDetail.h"

namespace vorn {

void RegisterRaceSetupTypes(engine::ComponentRegistry& registry) {
  VornDriverNameLabel::Register(registry);
  VornPlaceCars::Register(registry);
  ChampionShipSystem::Register(registry);
  VornSlotDetail::Register(registry);
}

}  // namespace vorn
