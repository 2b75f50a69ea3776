/*
 * Pause and Return change the world's time scale and GameIsPaused together, so the flag matches
 * the last call; RunUiAction reaches them by name.
 */
#include "menu/GameManager.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/World.h"

namespace vorn {

void GameManager::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<GameManager>("GameManager").Field("GameIsPaused", &GameManager::GameIsPaused);
}

void GameManager::Pause() {
  world().time().SetTimeScale(0.0f);
  GameIsPaused = true;
}

void GameManager::Return() {
  // The scale returns to 1 whatever it was before Pause.
  world().time().SetTimeScale(1.0f);
  GameIsPaused = false;
}

bool GameManager::RunUiAction(std::string_view action, std::string_view /*argument*/) {
  if (action == "Pause") {
    Pause();
  } else if (action == "Return") {
    Return();
  } else {
    return false;
  }
  return true;
}

}  // namespace vorn
