/*
 * Prepares and starts the load of a track scene, and draws extras over the loading screen while it
 * runs. A load can begin from the start flag, a UI action or a direct call, and all three go
 * through LoadScene. That method settles the name, finds or adds a loading screen, carries the
 * menu's choices over and picks an outline picture and a tip. The GUI pass reads these two for as
 * long as the screen reports that it is loading.
 */
#include "menu/LoadingScreenManager.h"

#include <filesystem>

#include "profile/ProfileKeys.h"
#include "menu/RaceChoices.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/store/ProfileStore.h"
#include "platform/ui/Gui.h"
#include "platform/ui/LoadingScreen.h"
#include "platform/window/Screen.h"
#include "race/setup/ChampionShipSystem.h"

namespace vorn {

void LoadingScreenManager::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<LoadingScreenManager>("LoadingScreenManager")
      .Field("loadingStyle", &LoadingScreenManager::loadingStyle)
      .Field("startLoadingAtStart", &LoadingScreenManager::startLoadingAtStart)
      .Field("sceneName", &LoadingScreenManager::sceneName)
      .Field("dontDestroyOnLoad", &LoadingScreenManager::dontDestroyOnLoad)
      .Field("loadingScreen", &LoadingScreenManager::loadingScreen)
      .Field("trackOutlineFolder", &LoadingScreenManager::trackOutlineFolder)
      .Field("tips", &LoadingScreenManager::tips);
}

void LoadingScreenManager::OnStart() {
  // The saved track only fills a blank field, so a name set in the scene data wins.
  if (sceneName.empty()) {
    sceneName = engine::ProfileStore::Default().GetString(ProfileKeys::kRaceTrackName);
  }
  if (startLoadingAtStart) {
    LoadScene(sceneName);
  }
}

bool LoadingScreenManager::LoadScene(std::string name) {
  // A UI action without an argument arrives here with an empty name and gets the saved track, not
  // the sceneName field.
  if (name.empty()) {
    name = engine::ProfileStore::Default().GetString(ProfileKeys::kRaceTrackName);
  }
  if (name.empty()) {
    engine::Log::Error("No track is chosen: there is no race to load.");
    return false;
  }
  // The name checks come before any change, so a refused load leaves the screen, the carried
  // choices and the kept objects as they were.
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
  // The track title set above becomes the tail of the longer one. The index is shown plus one, so
  // currentTrack 0 reads as race 1.
  if (const auto& championship = ChampionShipSystem::currentChampionShip) {
    // "Coastal Cup, race 1 of 4: Green Lands Track"
    screen->title = championship->ChampionShipName + ", race " + std::to_string(championship->currentTrack + 1) + " of " +
                    std::to_string(championship->championshipTracks.size()) + ": " + screen->title;
  }
  // Stored back because OnGui watches this handle, which may have been empty until a screen was
  // found or added.
  loadingScreen = engine::Handle<engine::LoadingScreen>(screen);
  outline_ = trackOutlineFolder + "/" + RaceChoices::TrackTitle(name) + ".png";
  // With no tips the text is cleared, which avoids indexing an empty list and keeps an earlier
  // load's tip from showing again.
  tip_ = tips.empty() ? std::string() : tips[static_cast<size_t>(world().random().Range(0, static_cast<int>(tips.size())))];
  // The objects must be marked before the load starts, or they would go with the old scene.
  // Handles that no longer lead to an object are skipped.
  for (const auto& object : dontDestroyOnLoad) {
    if (engine::GameObject* kept = object.Get()) world().DontDestroyOnLoad(*kept);
  }
  return screen->Load(name);
}

void LoadingScreenManager::OnGui() {
  const engine::LoadingScreen* screen = loadingScreen.Get();
  if (!screen || !screen->isLoading()) {
    return;
  }
  const float w = static_cast<float>(engine::Screen::Of(world()).width());
  const float h = static_cast<float>(engine::Screen::Of(world()).height());
  // A track without a picture file shows no outline, and the tip is still drawn.
  if (!outline_.empty() && std::filesystem::exists(engine::Resources::PathOf(outline_))) {
    // At a screen height of 1000 the picture is 260 high and 416 wide, the same 1.6 ratio as 320
    // by 200.
    const float oh = h * 0.26f;
    const float ow = oh * 1.6f;
    engine::Gui::DrawTexture({(w - ow) * 0.5f, h * 0.1f, ow, oh}, engine::TextureRef{outline_, 320, 200},
                             engine::ScaleMode::ScaleToFit);
  }
  if (!tip_.empty()) {
    engine::GuiStyle text;
    text.fontSize = static_cast<int>(h * 0.03f);
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.wordWrap = true;
    text.textColor = engine::Color(0.54f, 0.58f, 0.63f);
    engine::Gui::Label({w * 0.15f, h * 0.7f, w * 0.7f, h * 0.12f}, "TIP: " + tip_, &text);
  }
}

bool LoadingScreenManager::RunUiAction(std::string_view action, std::string_view argument) {
  if (action != "LoadScene") return false;
  // The outcome is dropped here: the caller gets true for a recognised action even when the load
  // was refused and logged.
  LoadScene(std::string(argument));
  return true;
}

}  // namespace vorn
