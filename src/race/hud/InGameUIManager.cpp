/*
 * Connects the race HUD's buttons to restarting, leaving, advancing and changing the camera, and
 * keeps the next-race button in step with the championship. OnStart finds the camera and adds the
 * click listeners; OnFrame then asks the championship each frame whether another track follows.
 * Ways out of the race go through PrepareToLeaveRace, which the pause menu shares.
 */
#include "race/hud/InGameUIManager.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllInput.h"
#include "race/control/VornCarCamera.h"
#include "race/setup/ChampionShipSystem.h"
#include "race/setup/VornPlaceCars.h"
#include "race/common/FinishScreen.h"

namespace vorn {

void PrepareToLeaveRace(engine::World& world) {
  world.time().SetTimeScale(1.0f);
  engine::AudioListener::SetVolume(1.0f);
  for (FinishScreen* finish : world.FindObjectsOfType<FinishScreen>(true)) finish->PayPendingReward();
}

void InGameUIManager::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<InGameUIManager>("InGameUIManager")
      .Field("mainMenuScene", &InGameUIManager::mainMenuScene)
      .Field("restartButton", &InGameUIManager::restartButton)
      .Field("mainMenuButton", &InGameUIManager::mainMenuButton)
      .Field("nextRaceButton", &InGameUIManager::nextRaceButton)
      .Field("cameraButton", &InGameUIManager::cameraButton);
}

void InGameUIManager::OnStart() {
  carCam = engine::Handle<VornCarCamera>(world().FindObjectOfType<VornCarCamera>());
  if (engine::Button* button = restartButton.Get()) button->onClick.AddListener([this] { RestartRace(); });
  if (engine::Button* button = mainMenuButton.Get()) button->onClick.AddListener([this] { ReturnToMainMenu(); });
  if (engine::Button* button = nextRaceButton.Get()) button->onClick.AddListener([this] { NextRace(); });
  if (engine::Button* button = cameraButton.Get()) button->onClick.AddListener([this] { CycleCameraCarView(); });
}

// SetActive is called only when the answer differs from the last one applied. nextRaceShown_
// starts as true, so the button is expected to be active in the scene; with no next track the
// first frame hides it.
void InGameUIManager::OnFrame() {
  engine::Button* button = nextRaceButton.Get();
  if (!button) return;
  const ChampionShipSystem* system = ChampionShipSystem::Instance(world());
  const bool shown = system && system->HasNextTrack();
  if (shown != nextRaceShown_) {
    button->gameObject().SetActive(shown);
    nextRaceShown_ = shown;
  }
}

void InGameUIManager::RestartRace() {
  // A scored championship race is not raced again (its button is hidden then); the reward keeps its own time.
  if (!ChampionShipSystem::MayRestartRace(world(), "Restart")) {
    return;
  }
  // Without a placer no restart can happen, so the owed reward is left alone too. With one, the
  // payment comes before the cars are replaced.
  if (VornPlaceCars* placer = VornPlaceCars::Instance(world())) {
    for (FinishScreen* finish : world().FindObjectsOfType<FinishScreen>(true)) finish->PayPendingReward();
    placer->RestartRaceAutoPositionCarsOnGrid();
  }
}

void InGameUIManager::ReturnToMainMenu() {
  PrepareToLeaveRace(world());
  // A championship takes its own way back, so mainMenuScene is checked and loaded only when there
  // is none.
  if (ChampionShipSystem* system = ChampionShipSystem::Instance(world())) {
    system->LoadMainMenuScene();
    return;
  }
  if (!world().scenes().Exists(mainMenuScene)) {
    engine::Log::Error("Race menu: the menu scene \"" + mainMenuScene + "\" does not exist; staying in the race.");
    return;
  }
  world().scenes().LoadScene(mainMenuScene);
}

void InGameUIManager::NextRace() {
  ChampionShipSystem* system = ChampionShipSystem::Instance(world());
  if (!system) {
    engine::Log::Warning("Race menu: there is no championship, so there is no next race.");
    return;
  }
  // Time, sound and rewards are settled only if there is a track to go to. LoadNextTrack is called
  // in both cases, which leaves the handling of the last track to the championship.
  if (system->HasNextTrack()) PrepareToLeaveRace(world());
  system->LoadNextTrack();
}

void InGameUIManager::CycleCameraCarView() {
  if (VornCarCamera* camera = carCam.Get()) camera->changeView();
}

}  // namespace vorn
