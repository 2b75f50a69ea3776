#pragma once
// The followed car's longitudinal acceleration figure: the change of its forward body velocity
// since the last frame, times ten physics steps (at most 1), in g.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Text.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class LongitudinalGForce : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);
  void OnStart() override;
  void OnFrame() override;
  float TotalGForce() const { return totalGForce; }

  float totalGForce = 0.0f;
  engine::Handle<engine::Text> myText;
  bool hasText = false;
  /// Forward body velocity of the previous frame (m/s).
  float lastVelocity = 0.0f;
};

/// How long the followed car has been below minSpd without a break (s).
class TimeBellowSpeed : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);
  void OnStart() override;
  void OnFrame() override;
  float EllapsedTime() const { return ellapsedTime; }

  /// In the unit of the input adapter's carSpeed.
  float minSpd = 10.0f;
  float ellapsedTime = 0.0f;
  engine::Handle<engine::Text> myText;
  bool hasText = false;
};

/// How long no wheel of the followed car has reached minWheelSpinPercentage of angle plus slip (s).
class TimeWheelSpin : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);
  void OnStart() override;
  void OnFrame() override;
  float EllapsedTime() const { return ellapsedTime; }

  float minWheelSpinPercentage = 0.5f;
  float ellapsedTime = 0.0f;
  engine::Handle<engine::Text> myText;
  bool hasText = false;
};

}  // namespace vorn
