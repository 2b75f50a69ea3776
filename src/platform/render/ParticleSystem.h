#pragma once
// Simple CPU particles drawn as camera-facing squares. Particles leave the
// object along its +z axis inside a cone, fly in world space under gravity,
// and fade from startColor to endColor over their life. Runs on game time, with
// its own random generator (randomSeed) so a run repeats exactly.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Random.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Renderer.h"

namespace engine {

class ComponentRegistry;
class Mesh;

class ParticleSystem final : public Renderer {
 public:
  /// Draws with a shared "Unlit/Transparent" material until another is set.
  ParticleSystem();
  static void Register(ComponentRegistry& registry);

  /// Seconds one cycle of emission lasts.
  float duration = 5.0f;
  bool loop = true;
  bool playOnAwake = true;
  /// Seconds a particle lives.
  float startLifetime = 2.0f;
  /// Metres per second at birth.
  float startSpeed = 5.0f;
  /// Side of a particle's square in metres.
  float startSize = 0.5f;
  Color startColor = Color::White();
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  /// Particles born per second while playing.
  float emissionRate = 10.0f;
  int maxParticles = 1000;
  /// Multiplies 9.81 m/s^2 downwards.
  float gravityModifier = 0.0f;
  /// Half-angle of the emission cone in degrees (0: straight along +z).
  float coneAngle = 25.0f;
  std::uint32_t randomSeed = 1;

  struct Particle {
    Vector3 position;  ///< world
    Vector3 velocity;  ///< world, m/s
    float age = 0.0f;  ///< seconds
    float lifetime = 1.0f;
    float size = 1.0f;
  };

  void Play();
  /// Stops emitting; living particles fly on until they die.
  void Stop();
  bool isPlaying() const { return playing_; }
  /// Removes every living particle.
  void Clear() { particles_.clear(); }
  /// Emits `count` particles now (also when stopped).
  void Emit(int count);
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  /// Seconds into the current cycle.
  float time() const { return cycleTime_; }
  /// Advances by `seconds` of game time (OnFrame calls it with the frame's delta).
  void Simulate(float seconds);

  void OnCreate() override;
  void OnFrame() override;
  Bounds localBounds() const override;
  /// World-space squares facing the camera.
  RenderGeometry GeometryFor(const Camera& camera) override;

 private:
  std::vector<Particle> particles_;
  Random random_{1};
  bool playing_ = false;
  bool seeded_ = false;
  float cycleTime_ = 0.0f;
  float emitCarry_ = 0.0f;  ///< fraction of a particle owed to the next step
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
