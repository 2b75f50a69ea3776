#include "platform/host/GameHost.h"

#include <cstdlib>

#include "platform/data/ComponentRegistry.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneFiles.h"
#include "platform/navigation/NavMeshService.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PrimitiveColliders.h"

#ifndef VORN_DEFAULT_DATA_DIR
#define VORN_DEFAULT_DATA_DIR "data"
#endif

namespace engine {

GameHost::GameHost(GameHostSettings settings) {
  ComponentRegistry& registry = ComponentRegistry::Global();
  RegisterPlatformTypes(registry);
  if (settings.registerTypes) {
    settings.registerTypes(registry);
  }
  const std::filesystem::path data =
      settings.dataDirectory.empty() ? DataDirectory() : settings.dataDirectory;
  Resources::SetRoot(data / "resources");
  // Layer names and the collision matrix; a data folder without them keeps the built-in layers.
  if (const auto physicsSettings = data / "settings" / "physics.json"; std::filesystem::exists(physicsSettings)) {
    PhysicsSettings::Global().LoadFile(physicsSettings);
  }
  world_ = std::make_unique<World>(WorldSettings{settings.seed});
  world_->AddService<PhysicsWorld>();
  InstallPrimitiveColliders();
  world_->scenes().SetSource(std::make_unique<FileSceneSource>(data / "scenes"));
  // Navigation: meshes built at scene load, or prebuilt ones stored beside the scene files.
  world_->AddService<NavMeshService>(data / "scenes");
}

GameHost::~GameHost() {
  if (world_) {
    world_->Shutdown();
  }
}

bool GameHost::LoadScene(const std::string& name) { return world_->scenes().LoadSceneNow(name); }

int GameHost::RunFrames(int frames, float deltaSeconds) {
  int ran = 0;
  while (ran < frames && !world_->quitRequested()) {
    world_->Tick(deltaSeconds);
    ++ran;
  }
  return ran;
}

std::filesystem::path GameHost::DataDirectory() {
  if (const char* fromEnvironment = std::getenv("VORN_DATA_DIR"); fromEnvironment && *fromEnvironment) {
    return fromEnvironment;
  }
  return VORN_DEFAULT_DATA_DIR;
}

}  // namespace engine
