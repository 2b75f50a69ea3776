/*
 * Writes the chosen game mode to the profile as a string, one method for each mode, with
 * RunUiAction choosing between them by action name. The component keeps no state of its own, so
 * the profile is the only record of the choice.
 */
#include "menu/GameType.h"

#include "profile/ProfileKeys.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/store/ProfileStore.h"

namespace vorn {

void GameType::Register(engine::ComponentRegistry& registry) { registry.RegisterComponent<GameType>("GameType"); }

void GameType::SetToTimeTrackMode() {
  engine::ProfileStore& store = engine::ProfileStore::Default();
  store.SetString(ProfileKeys::kGameMode, ProfileKeys::kGameModeTimeTrack);
  // Saved at once, so the choice does not wait for another save.
  store.Save();
  engine::Log::Message("Game mode set to TimeTrack");
}

void GameType::SetToRacingMode() {
  engine::ProfileStore& store = engine::ProfileStore::Default();
  store.SetString(ProfileKeys::kGameMode, ProfileKeys::kGameModeRacing);
  store.Save();
  engine::Log::Message("Game mode set to Racing");
}

bool GameType::RunUiAction(std::string_view action, std::string_view /*argument*/) {
  if (action == "SetToTimeTrackMode") {
    SetToTimeTrackMode();
  } else if (action == "SetToRacingMode") {
    SetToRacingMode();
  } else {
    // False tells the caller that this component does not know the action.
    return false;
  }
  return true;
}

}  // namespace vorn
