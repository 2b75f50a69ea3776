#pragma once
// Connects a retained button to an operation of a scene component: a click runs
// `action` (with `argument`) on every UiActionTarget component of `target` until one knows it.
//
//   { "type": "ButtonAction", "fields": { "target": {"ref": "Shop"}, "action": "buyCar" } }

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {

class ComponentRegistry;
class GameObject;

class ButtonAction final : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  /// Object whose components run the action; this object when not set.
  Handle<GameObject> target;
  std::string action;
  std::string argument;

  /// Runs the action now; false (logged) when no component of the target knows it.
  bool Run();
  void OnCreate() override;
};

}  // namespace engine
