#include "menu/LoadingScreenManager.h"

#include "menu/ProfileKeys.h"
#include "menu/RaceChoices.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/store/ProfileStore.h"
#include "platform/ui/LoadingScreen.h"

namespace vorn {

void LoadingScreenManager::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<LoadingScreenManager>("LoadingScreenManager")
      .Field("loadingStyle", &LoadingScreenManager::loadingStyle)
      .Field("startLoadingAtStart", &LoadingScreenManager::startLoadingAtStart)
      .Field("sceneName", &LoadingScreenManager::sceneName)
      .Field("dontDestroyOnLoad", &LoadingScreenManager::dontDestroyOnLoad)
      .Field("loadingScreen", &LoadingScreenManager::loadingScreen);
}

void LoadingScreenManager::OnStart() {
  if (sceneName.empty()) {
    sceneName = engine::ProfileStore::Default().GetString(ProfileKeys::kRaceTrackName);
  }
  if (startLoadingAtStart) {
    LoadScene(sceneName);
  }
}

bool LoadingScreenManager::LoadScene(std::string name) {
  if (name.empty()) {
    name = engine::ProfileStore::Default().GetString(ProfileKeys::kRaceTrackName);
  }
  if (name.empty()) {
    engine::Log::Error("No track is chosen: there is no race to load.");
    return false;
  }
  if (!world().scenes().Exists(name)) {
    engine::Log::Error("There is no track scene named \"" + name + "\".");
    return false;
  }
  engine::LoadingScreen* screen = loadingScreen.Get();
  if (!screen) {
    screen = gameObject().GetComponent<engine::LoadingScreen>();
  }
  if (!screen) {
    screen = gameObject().AddComponent<engine::LoadingScreen>();
  }
  CarryRaceChoices(world(), name);
  screen->style = loadingStyle;
  screen->title = RaceChoices::TrackTitle(name);
  for (const auto& object : dontDestroyOnLoad) {
    if (engine::GameObject* kept = object.Get()) world().DontDestroyOnLoad(*kept);
  }
  return screen->Load(name);
}

bool LoadingScreenManager::RunUiAction(std::string_view action, std::string_view argument) {
  if (action != "LoadScene") return false;
  LoadScene(std::string(argument));
  return true;
}

}  // namespace vorn
