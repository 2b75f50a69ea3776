#pragma once
// On a car: when the player's race ends, the human gets the car back (and its automatic gearbox,
// if it had one when the race began). Computer-driven cars are left alone.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class VornCarControllerAI;
class VornNavigateTWaypoints;

class GiveBackCarControl : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  void OnRaceEnded();

  engine::Handle<VornCarControllerAI> AI;
  bool isAutomatic = false;

 private:
  engine::Handle<VornNavigateTWaypoints> subscribed_;
};

}  // namespace vorn
