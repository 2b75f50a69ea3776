#pragma once
// Starts a race behind the loading screen: the scene named by "RaceTrackName" (or a given name),
// with the menu's choices carried into the level-load settings first (RaceChoices).

#include <string>
#include <vector>

#include "platform/ui/UiActionTarget.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class LoadingScreen;
}  // namespace engine

namespace vorn {

class LoadingScreenManager final : public engine::Component, public engine::UiActionTarget {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// Style of the loading screen ("Default", "Race", "Light").
  std::string loadingStyle = "Race";
  bool startLoadingAtStart = false;
  std::string sceneName;
  /// Objects that survive the load.
  std::vector<engine::Handle<engine::GameObject>> dontDestroyOnLoad;
  /// The loading screen that shows the progress; the first one on this object when not set.
  engine::Handle<engine::LoadingScreen> loadingScreen;
  /// Folder of the track outline pictures, one per track scene (a time trial's scene shows its
  /// track's outline).
  std::string trackOutlineFolder = "Textures/Menu/Tracks";
  /// Driving tips; one shows under the progress bar.
  std::vector<std::string> tips;

  /// The tip shown for a load (drawn from the tips with the world's random numbers).
  const std::string& currentTip() const { return tip_; }

  /// Loads the scene (empty: the one saved under "RaceTrackName"). False, logged, when there is
  /// no such scene or no track was chosen.
  bool LoadScene(std::string name);
  bool RunUiAction(std::string_view action, std::string_view argument) override;
  void OnStart() override;
  /// Over the loading screen: the track's outline and a driving tip (drawn after it, so this
  /// component must come after the loading screen in the scene).
  void OnGui() override;

 private:
  std::string tip_;
  std::string outline_;
};

}  // namespace vorn
