#pragma once
// The race HUD's buttons: restart the race, back to the main menu, the next race of the
// championship, and the next camera view. Buttons named in the scene are wired on the first frame;
// the next-race button shows only while a championship has a track after this one.

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Button.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class VornCarCamera;

class InGameUIManager : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void OnStart() override;
  void OnFrame() override;

  /// Destroys the cars and places them again (a reward still owed is paid first).
  void RestartRace();
  /// The championship's way back to the menu, or the menu scene in a single race.
  void ReturnToMainMenu();
  /// The next track of the championship.
  void NextRace();
  void CycleCameraCarView();
  void OnRaceStart() {}

  engine::Handle<VornCarCamera> carCam;
  std::string mainMenuScene = "CarChooseScene";
  engine::Handle<engine::Button> restartButton;
  engine::Handle<engine::Button> mainMenuButton;
  engine::Handle<engine::Button> nextRaceButton;
  engine::Handle<engine::Button> cameraButton;

 private:
  bool nextRaceShown_ = true;
};

/// Leaving a race for another scene: game time runs and sound plays again there (a pause menu
/// left them at 0), and a reward still owed is paid at once.
void PrepareToLeaveRace(engine::World& world);

}  // namespace vorn
