#pragma once
// The city's way out: a "Pause" button in the top right corner (or Escape) stops the game and
// shows "Resume" and "Main Menu". "Main Menu" loads the garage scene; when that scene is missing
// it says so in the log and the city goes on.

#include <string>
#include <string_view>

#include "platform/scene/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class CityPauseMenu : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// The scene "Main Menu" goes to.
  std::string mainMenuScene = "CarChooseScene";

  bool paused() const { return paused_; }
  void Pause();
  void Resume();
  /// Loads mainMenuScene (false, logged, when there is no such scene).
  bool GoToMainMenu();

  void OnFrame() override;
  void OnGui() override;
  void OnDestroy() override;

 private:
  bool paused_ = false;
  float timeScaleBefore_ = 1.0f;
};

}  // namespace vorn
