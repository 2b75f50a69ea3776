#pragma once
// Exhaust and tyre smoke of a car on the engine's particle system. The exhaust puffs a little at
// idle and more with the throttle; each smoke emitter belongs to the wheel of the same index in
// `wheels` and smokes while that wheel is on the ground and slides (its slip past slideSlip).

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class ParticleSystem;
}  // namespace engine

namespace vorn {

class VornCarControllInput;
class VornWheel;

class VornCarEffects : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  std::vector<engine::Handle<engine::ParticleSystem>> exhaust;
  /// Puffs per second at idle and at full throttle.
  float exhaustIdleRate = 6.0f;
  float exhaustFullRate = 40.0f;
  std::vector<engine::Handle<engine::ParticleSystem>> tyreSmoke;
  std::vector<engine::Handle<VornWheel>> wheels;
  /// Slip (units of the slip at peak grip) from which a wheel smokes.
  float slideSlip = 1.3f;
  /// Car speed (km/h) below which no wheel smokes (a car pulling away gently).
  float minSmokeSpeed = 10.0f;

  /// True when a wheel with this slip smokes at this car speed (km/h).
  bool Smokes(bool grounded, float unitSlip, float unitAngle, float speedKmh) const;

  void OnStart() override;
  void OnFrame() override;

 private:
  engine::Handle<VornCarControllInput> input_;
};

}  // namespace vorn
