#pragma once
// The pause menu on the Escape key: game time and sound stop while it is open; its buttons go to
// the main menu (time and sound run again there), open the list of graphics quality levels, or
// quit the game. A second Escape resumes.

#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/GuiStyle.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class PauseMenu : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void OnStart() override;
  void OnFrame() override;
  void OnGui() override;

  void Pause();
  void Unpause();

  std::string mainMenuSceneName = "CarChooseScene";
  /// Resource path of the menu's font.
  std::string pauseMenuFont = "Fonts/DejaVuSans-Bold.ttf";
  /// Button font size (px).
  int fontSize = 16;
  bool pauseEnabled = false;
  bool showGraphicsDropDown = false;

 private:
  engine::GuiSkin skin_ = engine::GuiSkin::Default();
};

}  // namespace vorn
