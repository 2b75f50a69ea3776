#pragma once
// Registers the engine's and the racing game's component types (common records, track, car, race
// control, set-up, visual, and the HUD and finish screen a race scene carries), as the game does before
// it loads a race scene or a car template.

#include "platform/data/ComponentRegistry.h"
#include "race/car/RaceCarTypes.h"
#include "race/common/RaceCommonTypes.h"
#include "race/control/RaceControlTypes.h"
#include "race/hud/RaceHudTypes.h"
#include "race/setup/RaceSetupTypes.h"
#include "race/track/RaceTrackTypes.h"
#include "results/ResultsTypes.h"
#include "visual/VisualTypes.h"

namespace test {

inline void RegisterRaceTypes(engine::ComponentRegistry& registry = engine::ComponentRegistry::Global()) {
  engine::RegisterPlatformTypes(registry);
  vorn::RegisterRaceCommonTypes(registry);
  vorn::RegisterRaceSetupTypes(registry);
  vorn::RegisterRaceTrackTypes(registry);
  vorn::RegisterRaceCarTypes(registry);
  vorn::RegisterRaceControlTypes(registry);
  vorn::RegisterResultsTypes(registry);
  vorn::RegisterRaceHudTypes(registry);
  vorn::RegisterVisualTypes(registry);
}

}  // namespace test
