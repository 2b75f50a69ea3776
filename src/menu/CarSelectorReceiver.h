#pragma once
// Shows the car chosen in the car shop ("carSelected") among its children, in other scenes.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}  // namespace engine

namespace vorn {

class CarSelectorReceiver final : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  std::vector<engine::Handle<engine::GameObject>> carList;
  int index = 0;
  int CurrentSelectedPlayer = -1;

  void OnStart() override;
  void OnFrame() override { CurrentSelectedPlayer = index; }
};

}  // namespace vorn
