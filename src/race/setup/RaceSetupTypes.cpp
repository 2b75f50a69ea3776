#include "race/setup/RaceSetupTypes.h"

#include "platform/data/ComponentRegistry.h"
#include "race/setup/VornDriverNameLabel.h"
#include "race/setup/VornPlaceCars.h"

namespace vorn {

void RegisterRaceSetupTypes(engine::ComponentRegistry& registry) {
  VornDriverNameLabel::Register(registry);
  VornPlaceCars::Register(registry);
}

}  // namespace vorn
