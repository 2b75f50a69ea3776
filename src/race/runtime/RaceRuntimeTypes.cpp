#include "race/runtime/RaceRuntimeTypes.h"

#include "race/runtime/VornCarControllerAI.h"
#include "race/runtime/VornManager.h"
#include "race/runtime/VornStatistics.h"
#include "race/runtime/VornUIBestTime.h"
#include "race/runtime/VornUIPosition.h"
#include "race/runtime/VornWPManager.h"

namespace vorn {

void RegisterRaceRuntimeTypes(engine::ComponentRegistry& registry) {
  VornWPManager::Register(registry);
  VornManager::Register(registry);
  VornCarControllerAI::Register(registry);
  VornStatistics::Register(registry);
  VornUIPosition::Register(registry);
  VornUIBestTime::Register(registry);
}

}  // namespace vorn
