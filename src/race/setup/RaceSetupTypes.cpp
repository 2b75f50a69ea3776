#include "race/setup/RaceSetupTypes.h"

#include "platform/data/ComponentRegistry.h"

namespace vorn {

void RegisterRaceSetupTypes(engine::ComponentRegistry& /*registry*/) {}

}  // namespace vorn
