#pragma once
// The sound of one car: its engine (an idle and a load layer whose pitch follows the rpm and whose
// mix follows the throttle), tyre squeal with wheel slip, a thump on collisions scaled by the
// impulse, the nitro burst, and a blip on every gear change. The player's car is heard as it is
// (2D); other cars are placed in the world around the listener on the race camera (3D).
// masterVolume scales every sound of the car (the menu sets it from the effects volume).
//
// The sounds play from children made on the first frame ("Sounds/EngineIdle", ...), with the
// clips of data/resources/Audio made by tools/content/make_sounds.py.

#include <optional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "race/car/DrivetrainGear.h"

namespace engine {
class AudioSource;
class ComponentRegistry;
}  // namespace engine

namespace vorn {

class VornCarControllInput;

class VornCarSounds : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// Engine speed (rpm) at which the engine clips were recorded (4 cylinders at 3000 rpm fire at
  /// the clips' 100 Hz): the engine plays at pitch rpm / recordedRpm.
  static constexpr float kRecordedRpm = 3000.0f;

  /// Volume of every sound of this car, 0..1.
  float masterVolume = 1.0f;
  std::string idleClip = "Audio/EngineIdle.wav";
  std::string loadClip = "Audio/EngineLoad.wav";
  std::string squealClip = "Audio/TyreSqueal.wav";
  std::string thumpClip = "Audio/CollisionThump.wav";
  std::string nitroClip = "Audio/NitroBurst.wav";
  std::string shiftClip = "Audio/GearShift.wav";
  /// Pitch range of the engine layers (playback-speed factors).
  float minPitch = 0.3f;
  float maxPitch = 2.6f;
  /// Collision impulse (N·s) that plays the thump at full volume; softer knocks play quieter.
  float fullThumpImpulse = 8000.0f;
  /// Impulses below this (N·s) make no sound (resting contacts, scrapes).
  float minThumpImpulse = 400.0f;

  /// Engine pitch for an engine speed (rpm), clamped to minPitch..maxPitch.
  float EnginePitch(float rpm) const;
  /// Volumes (0..1, before masterVolume) of the idle and the load layer for a throttle (0..1) and
  /// an engine speed share (0 at idle .. 1 at the rev limit).
  static void EngineMix(float throttle, float revShare, float& idle, float& load);
  /// Squeal volume (0..1, before masterVolume) for the largest slip of the grounded wheels (units
  /// of the slip at peak grip: 1 is the peak).
  static float SquealVolume(float unitSlip);
  /// Thump volume (0..1, before masterVolume) for a collision impulse (N·s).
  float ThumpVolume(float impulse) const;

  void PlayNitroBurst();
  /// Read back: the engine layers' pitch and the squeal's volume of the last frame.
  float enginePitch() const { return enginePitch_; }
  float squealLevel() const { return squealLevel_; }

  void OnStart() override;
  void OnFrame() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  engine::AudioSource* MakeSource(const std::string& name, const std::string& clip, bool loop);
  bool IsPlayerCar() const;

  engine::Handle<VornCarControllInput> input_;
  engine::Handle<engine::AudioSource> idle_, load_, squeal_, thump_, nitro_, shift_;
  std::optional<DrivetrainGear> lastGear_;
  float placedBlend_ = -1.0f;  ///< spatial blend last given to the sources
  bool audible_ = true;  ///< within earshot of the listener (always for the own car)
  bool paused_ = false;  ///< the game's time stood still on the last frame
  bool lastNitro_ = false;
  float enginePitch_ = 1.0f;
  float squealLevel_ = 0.0f;
};

}  // namespace vorn
