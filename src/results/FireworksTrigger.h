#pragma once
// Fireworks at the finish line: armed once the player has completed the race's laps (its trigger
// collider is enabled then; it starts disabled), they go off when a car tagged "Player" enters
// the trigger, so the player's last crossing of the line is celebrated.

#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Transform.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class FireworksTrigger : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnTriggerEnter(engine::Collider& other) override;

  /// One more lap of the player's completed; the trigger arms after the last.
  void PlayerCompletedLap();

  engine::Handle<engine::ParticleSystem> fireworks;
  int totalLaps = 3;
  int currentLap = 0;
  /// Count the followed car's laps from the statistics (the race scene's wiring of PlayerCompletedLap).
  bool followPlayerLaps = true;
  /// Where the trigger stands (the track's finish line); it keeps its own pose when empty.
  engine::Handle<engine::Transform> placeAt;

 private:
  void OnLap(int) { PlayerCompletedLap(); }
  void OnRestart();
  void SetArmed(bool armed);
  bool subscribed_ = false;
};

}  // namespace vorn
