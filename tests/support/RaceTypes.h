#pragma once
// Registers the engine's and the racing game's component types (set-up, navigation, runtime, visual), as
// the game does before it loads a race scene or a car template.

#include "platform/data/ComponentRegistry.h"
#include "race/navigation/RaceNavigationTypes.h"
#include "race/runtime/RaceRuntimeTypes.h"
#include "race/setup/RaceSetupTypes.h"
#include "visual/VisualTypes.h"

namespace test {

inline void RegisterRaceTypes(engine::ComponentRegistry& registry = engine::ComponentRegistry::Global()) {
  engine::RegisterPlatformTypes(registry);
  vorn::RegisterRaceSetupTypes(registry);
  vorn::RegisterRaceNavigationTypes(registry);
  vorn::RegisterRaceRuntimeTypes(registry);
  vorn::RegisterVisualTypes(registry);
}

}  // namespace test
