/*
 * Adds race setup, then visual types to one registry, as the callback main gives GameHost.
 */
#include "GameTypes.h"

#include "race/setup/RaceSetupTypes.h"
#include "visual/VisualTypes.h"

namespace vorn {

void RegisterGameTypes(engine::ComponentRegistry& registry) {
  RegisterRaceSetupTypes(registry);
  RegisterVisualTypes(registry);
}

}  // namespace vorn
