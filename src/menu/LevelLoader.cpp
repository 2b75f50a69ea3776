/*
 * Loads one fixed scene when the UI sends the StartGame action, and logs an error when the load is
 * refused.
 */
#include "menu/LevelLoader.h"

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/World.h"

namespace vorn {

void LevelLoader::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<LevelLoader>("LevelLoader");
}

void LevelLoader::StartGame() {
  if (!world().scenes().LoadScene(kQuickStartTrack)) {
    engine::Log::Error(std::string("There is no scene named \"") + kQuickStartTrack + "\".");
  }
}

bool LevelLoader::RunUiAction(std::string_view action, std::string_view /*argument*/) {
  // The result tells whether the action was recognised, not whether the scene loaded: StartGame
  // returns true even after a logged failure.
  if (action != "StartGame") return false;
  StartGame();
  return true;
}

}  // namespace vorn
