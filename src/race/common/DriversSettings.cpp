/*
 * Registers an AI skill level's fields, expanding the header's pair lists so that struct and
 * registration cannot drift apart.
 */
#include "race/common/DriversSettings.h"

#include "platform/data/ComponentRegistry.h"

namespace vorn {

void DriversSettings::Register(engine::ComponentRegistry& registry) {
  auto type = registry.RegisterStruct<DriversSettings>("DriversSettings");
  type.Field("subTrackChoosedMode", &DriversSettings::subTrackChoosedMode, {0, 4});  // Randomly to All
// The suffix is appended to the whole name, so overtakeOffsetIncrementMin yields
// overtakeOffsetIncrementMinMin and overtakeOffsetIncrementMinMax.
#define VORN_REGISTER_PAIR(name, min, max)                \
  type.Field(#name "Min", &DriversSettings::name##Min); \
  type.Field(#name "Max", &DriversSettings::name##Max);
  VORN_DRIVER_PAIRS_BEFORE_LOOKAHEAD_CONST(VORN_REGISTER_PAIR)
  type.Field("LookAheadConst", &DriversSettings::LookAheadConst);
  VORN_DRIVER_PAIRS_AFTER_LOOKAHEAD_CONST(VORN_REGISTER_PAIR)
#undef VORN_REGISTER_PAIR
}

}  // namespace vorn
