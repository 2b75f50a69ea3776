#pragma once
// Shows the best time saved for a scene ("00:00:00" when none is saved). With showOwnSceneOnStart
// it shows the running scene's on the first frame (the race HUD's binding).

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Text.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class BestTimeDisplayManager : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);
  void OnStart() override;

  void DisplayBestTimeForScene(const std::string& sceneName);

  engine::Handle<engine::Text> bestTimeText;
  bool showOwnSceneOnStart = false;
};

}  // namespace vorn
