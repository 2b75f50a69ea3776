#pragma once
// A car's engine note: sets the pitch (and volume) of the AudioSource on the same object from the
// engine speed each frame, between an idle and a redline value.

#include "platform/scene/Component.h"

namespace engine {

class ComponentRegistry;

class EngineSound final : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  /// Engine speed set by the car each frame, revolutions per minute.
  float rpm = 0.0f;
  float idleRpm = 800.0f;
  float maxRpm = 7000.0f;
  /// Pitch factors at idle and at maxRpm.
  float idlePitch = 0.6f;
  float maxPitch = 2.0f;
  /// Volumes [0, 1] at idle and at maxRpm.
  float idleVolume = 0.5f;
  float maxVolume = 1.0f;

  /// The pitch for an engine speed (clamped to the idle..max range).
  float PitchFor(float engineRpm) const;

  void OnStart() override;
  void OnFrame() override;
};

}  // namespace engine
