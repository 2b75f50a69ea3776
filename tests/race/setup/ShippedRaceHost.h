#pragma once
// A game host for the shipped race scenes: the game's data, and everything a race scene carries
// registered (the race types and the player's own parts: the race camera's keys, hint and sounds),
// as the game does before it loads a race scene.

#include "platform/data/ComponentRegistry.h"
#include "platform/host/GameHost.h"
#include "race/player/RacePlayerTypes.h"
#include "support/RaceTypes.h"

namespace test {

inline void RegisterRaceSceneTypes(engine::ComponentRegistry& registry) {
  RegisterRaceTypes(registry);
  vorn::RegisterRacePlayerTypes(registry);
}

inline engine::GameHostSettings ShippedRaceHostSettings() {
  engine::GameHostSettings settings;
  settings.dataDirectory = VORN_DATA_DIR;
  settings.registerTypes = RegisterRaceSceneTypes;
  return settings;
}

}  // namespace test
