/*
 * Registers the navigator with its two set-up fields; lap, pit and race-end state stay
 * unregistered and start from their defaults.
 */
#include "race/navigation/VornNavigateTWaypoints.h"

#include "platform/data/ComponentRegistry.h"

namespace vorn {

void VornNavigateTWaypoints::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<VornNavigateTWaypoints>("VornNavigateTWaypoints")
      .Field("subTrackChoosedMode", &VornNavigateTWaypoints::subTrackChoosedMode)
      .Field("lapCounterWidth", &VornNavigateTWaypoints::lapCounterWidth);
}

}  // namespace vorn
