#pragma once
// Opens the finish screen when the player's race ends: it listens to the race-ended event of the
// player's car (the last car of the race manager's list whose driver is the player's), logs
// "FINISHED!" and calls the finish screen's EndRaceUI.
//
// A restart replaces the cars; this listener follows the new player car then (the statistics'
// OnRaceRestarted), so the finish screen opens after a restart too.

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class FinishScreen;
class VornCarControllerAI;
class VornNavigateTWaypoints;
class VornStatsGUI;

class FinishRaceEventGlobal : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  /// The player's race ended.
  void OnRaceEnded();

  engine::Handle<VornCarControllerAI> car;
  engine::Handle<engine::GameObject> guiobj;
  engine::Handle<FinishScreen> gui;
  engine::Handle<engine::GameObject> canvasobj;
  engine::Handle<VornStatsGUI> gui2;

 private:
  void FollowPlayerCar();
  void Unsubscribe();
  engine::Handle<VornNavigateTWaypoints> subscribed_;
  bool listensToRestarts_ = false;
};

}  // namespace vorn
