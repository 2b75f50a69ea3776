#pragma once
// The heist's HUD around the labels HeistManager writes: the timer panel shows only while a heist
// runs, the timer turns red in its last ten seconds, the objective line says what to do next,
// and the end dialog's close button puts the dialog away.

#include <string_view>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/UiEvent.h"

namespace engine {
class Button;
class ComponentRegistry;
class GameObject;
class Text;
}  // namespace engine

namespace vorn {

class HeistManager;

class HeistHud : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  engine::Handle<HeistManager> heistManager;
  engine::Handle<engine::GameObject> timerPanel;  ///< shown while a heist runs
  engine::Handle<engine::Text> objectiveText;
  engine::Handle<engine::Button> closeDialogButton;  ///< hides the manager's end dialog

  /// Seconds left when the timer turns red.
  float warningSeconds = 10.0f;
  engine::Color timerColor = engine::Color::White();
  engine::Color warningColor{1.0f, 0x4B / 255.0f, 0x4B / 255.0f, 1.0f};

  static constexpr const char* kRobObjective = "Rob the bank: drive into the amber marker";
  static constexpr const char* kDropObjective = "Get the loot to the green drop point!";
  static constexpr const char* kDoneObjective = "Heist over: rob the bank again any time";

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  engine::EventHandlerId closeId_;
  bool everStarted_ = false;
};

}  // namespace vorn
