/*
 * Joins a scene component with the UI action interface, so that a named action from a widget can
 * start a scene.
 */
#pragma once
// A quick-start button: always loads "Track_MoutainBeach".

#include "platform/ui/UiActionTarget.h"
#include "platform/scene/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class LevelLoader final : public engine::Component, public engine::UiActionTarget {
 public:
  static void Register(engine::ComponentRegistry& registry);
  // This text is the key the scene is looked up by, so it must change together with the scene's
  // own name.
  static constexpr const char* kQuickStartTrack = "Track_MoutainBeach";

  void StartGame();
  bool RunUiAction(std::string_view action, std::string_view argument) override;
};

}  // namespace vorn
