#pragma once
// The types a player-car test needs: the engine's, the racing game's and the player components; resources from the shipped data folder.

#include <filesystem>

#include "platform/data/ComponentRegistry.h"
#include "platform/data/Resources.h"
#include "race/player/RacePlayerTypes.h"
#include "support/RaceTypes.h"
#include "visual/VisualTypes.h"

namespace vorn::test_player {

inline void RegisterPlayerTestTypes(engine::ComponentRegistry& registry = engine::ComponentRegistry::Global()) {
  test::RegisterRaceTypes(registry);
  RegisterVisualTypes(registry);
  RegisterRacePlayerTypes(registry);
}

inline void UseShippedResources() {
  engine::Resources::SetRoot(std::filesystem::path(VORN_DATA_DIR) / "resources");
}

}  // namespace vorn::test_player
