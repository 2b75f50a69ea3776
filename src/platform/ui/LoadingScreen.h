#pragma once
// Loads a scene behind a full-screen loading screen with a progress bar. The screen shows for at
// least `minimumSeconds` of real time (the bar fills meanwhile), then the scene load is queued;
// the new scene replaces the screen at the end of that frame. Styles by name: "Default" (dark
// panel, white bar), "Race" (black, orange bar), "Light" (white, dark bar); an unknown style
// logs a warning and uses "Default".

#include <string>

#include "platform/scene/Component.h"

namespace engine {

class ComponentRegistry;

class LoadingScreen final : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  /// Scene loaded when the component starts (empty: wait for Load).
  std::string sceneToLoad;
  std::string style = "Default";
  /// Seconds of real time the screen shows at least.
  float minimumSeconds = 1.0f;
  /// Text above the bar.
  std::string title = "Loading";

  /// Shows the screen and loads `sceneName` behind it. False (logged) when no such scene exists.
  bool Load(const std::string& sceneName);
  bool isLoading() const { return loading_; }
  /// [0, 1]
  float progress() const { return progress_; }

  void OnStart() override;
  void OnFrame() override;
  void OnGui() override;

 private:
  std::string pending_;
  bool loading_ = false;
  bool queued_ = false;
  float shownSeconds_ = 0.0f;
  float progress_ = 0.0f;
};

}  // namespace engine
