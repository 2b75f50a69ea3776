#pragma once
// The race's scene singletons keep one quit flag each for the whole program, as in the game.
// A test whose world shut down earlier (as if the game quit) would leave them set: tests that
// look the singletons up start by clearing them.

#include "race/common/VornLevelLoadVariables.h"
#include "race/control/VornStatistics.h"
#include "race/setup/VornPlaceCars.h"
#include "race/track/VornManager.h"
#include "race/track/VornWPManager.h"

namespace test {

inline void ResetRaceSingletons() {
  vorn::VornLevelLoadVariables::AplicationQuit = false;
  vorn::VornPlaceCars::AplicationQuit = false;
  vorn::VornManager::AplicationQuit = false;
  vorn::VornWPManager::AplicationQuit = false;
  vorn::VornStatistics::AplicationQuit = false;
}

}  // namespace test
