/*
 * Registers a car group's template paths, folder name and three enable flags, each under a string
 * that has to be kept in step by hand with new members.
 */
#include "race/common/VornCarsPaths.h"

#include "platform/data/ComponentRegistry.h"

namespace vorn {

void VornCarsPaths::Register(engine::ComponentRegistry& registry) {
  registry.RegisterStruct<VornCarsPaths>("VornCarsPaths")
      .Field("preloadedCarsPath", &VornCarsPaths::preloadedCarsPath)
      .Field("folderName", &VornCarsPaths::folderName)
      .Field("enabled", &VornCarsPaths::enabled)
      .Field("enabledForAI", &VornCarsPaths::enabledForAI)
      .Field("enabledForPlayers", &VornCarsPaths::enabledForPlayers);
}

}  // namespace vorn
