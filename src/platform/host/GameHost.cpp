#include "platform/host/GameHost.h"

#include <cstdlib>

#include "platform/data/ComponentRegistry.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneFiles.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/UiService.h"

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
  world_ = std::make_unique<World>(WorldSettings{settings.seed});
  world_->scenes().SetSource(std::make_unique<FileSceneSource>(data / "scenes"));
  // Input and UI services: input first, so a frame's input is cleared before scripted input
  // for the next frame is applied.
  Input::Of(*world_);
  UiService::Of(*world_);
  TweenService::Of(*world_);
}

bool GameHost::PlayInputScript(const std::filesystem::path& file) {
  return InputScriptPlayer::Start(*world_, file) != nullptr;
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
