#pragma once
// The level-complete panel's entrance: the colour wheel spins, the "level success" banner pops in
// and moves up, then the back panel slides in, the buttons and stars pop and the counters fade in.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}  // namespace engine

namespace vorn {

class uitween final : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  engine::Handle<engine::GameObject> backPanel, homeButton, replayButton, star1, star2, star3, score, coins, gems,
      colorWheel, levelSuccess;

  void OnStart() override;

 private:
  void Completion();
  void Stars();
};

}  // namespace vorn
