#include "race/runtime/RaceRuntimeTypes.h"

#include "race/runtime/VornManager.h"
#include "race/runtime/VornWPManager.h"

namespace vorn {

void RegisterRaceRuntimeTypes(engine::ComponentRegistry& registry) {
  VornWPManager::Register(registry);
  VornManager::Register(registry);
}

}  // namespace vorn
