/*
 * Simulates particles on the CPU and turns them into a mesh of squares for the camera that asks.
 * Each frame Simulate ages and moves the living, removes the dead and, while playing, emits new
 * ones; GeometryFor then rebuilds one reused mesh from the particle list. Positions and velocities
 * are in world space, so moving the object does not drag along particles already born.
 */
#include "platform/render/ParticleSystem.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RendererFields.h"
#include "platform/render/Shader.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace engine {
namespace {
constexpr float kGravity = 9.81f;  // m/s^2

// Created on first use and shared by every system that keeps the default, so an edit to this
// material shows in all of them.
std::shared_ptr<Material> DefaultParticleMaterial() {
  static const std::shared_ptr<Material> material = std::make_shared<Material>(Shader::Find("Unlit/Transparent"));
  return material;
}
}  // namespace

ParticleSystem::ParticleSystem() {
  sharedMaterial = DefaultParticleMaterial();
  castShadows = false;
  receiveShadows = false;
}

void ParticleSystem::Register(ComponentRegistry& registry) {
  auto builder = registry.RegisterComponent<ParticleSystem>("ParticleSystem");
  AddRendererFields(builder)
      .Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("emissionRate", &ParticleSystem::emissionRate)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("coneAngle", &ParticleSystem::coneAngle)
      .Field("randomSeed", &ParticleSystem::randomSeed);
}

void ParticleSystem::OnCreate() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnFrame() { Simulate(world().time().deltaTime()); }

void ParticleSystem::Play() {
  // Seeds once per component, here or in Emit, whichever runs first. Stopping and playing again
  // continues the random sequence, and a randomSeed changed afterwards has no effect.
  if (!seeded_) {
    random_.SetSeed(randomSeed);
    seeded_ = true;
  }
  // Play on a system already playing changes nothing; only a start from the stopped state begins a
  // new cycle with no owed fraction.
  if (!playing_) {
    cycleTime_ = 0.0f;
    emitCarry_ = 0.0f;
  }
  playing_ = true;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Emit(int count) {
  if (!seeded_) {
    random_.SetSeed(randomSeed);
    seeded_ = true;
  }
  const Vector3 origin = transform().position();
  // The limit is tested before each birth, so a count beyond maxParticles is cut short and a zero
  // or negative count emits nothing.
  for (int i = 0; i < count && particleCount() < maxParticles; ++i) {
    // A direction inside the cone around local +z.
    const float spread = std::tan(coneAngle * kDeg2Rad);
    // At distance 1 along +z the cone's radius is tan(coneAngle), about 0.466 for 25 degrees.
    // Normalizing afterwards gives all directions the same startSpeed.
    const Vector2 disc = random_.InsideUnitCircle() * spread;
    const Vector3 local = Vector3{disc.x, disc.y, 1.0f}.Normalized();
    Particle particle;
    particle.position = origin;
    particle.velocity = transform().TransformDirection(local) * startSpeed;
    // The floor keeps the lifetime above zero, because GeometryFor divides age by it.
    particle.lifetime = std::max(0.001f, startLifetime);
    particle.size = startSize;
    particles_.push_back(particle);
  }
}

void ParticleSystem::Simulate(float seconds) {
  // With no time passed, nothing ages, moves or is emitted.
  if (seconds <= 0.0f) return;
  const Vector3 gravity = Vector3::Down() * (kGravity * gravityModifier);
  for (Particle& p : particles_) {
    p.age += seconds;
    // Velocity changes before position, so the step already moves with the new velocity. Swapping
    // the two lines would alter every trajectory under gravity.
    p.velocity += gravity * seconds;
    p.position += p.velocity * seconds;
  }
  // The dead go before emission so that their places under maxParticles are free again. Newborns
  // are added after the movement loop and start the next step at age 0.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;
  cycleTime_ += seconds;
  emitCarry_ += emissionRate * seconds;
  // Whole particles are emitted now and the fraction is carried over. At 10 per second and steps
  // of 0.25 s, the first step has 2.5, emits 2 and keeps 0.5; the next has 3.0 and emits 3. Births
  // refused at the limit are not owed later.
  const int due = static_cast<int>(std::floor(emitCarry_));
  emitCarry_ -= static_cast<float>(due);
  Emit(due);
  if (cycleTime_ >= duration) {
    if (loop) {
      // Keeps the overshoot instead of restarting at zero: 5.25 s in a 5 s cycle becomes 0.25 s.
      // The minimum divisor avoids fmod by zero, which would give NaN.
      cycleTime_ = std::fmod(cycleTime_, std::max(duration, 0.001f));
    } else {
      playing_ = false;
    }
  }
}

Bounds ParticleSystem::localBounds() const {
  // Particles fly in world space: a box around them, brought back into the object's frame
  // roughly (position only).
  const Vector3 origin = transform().position();
  // Starts as a point at the object's own position, so the box includes the origin even when all
  // particles are far away.
  Bounds box(Vector3::Zero(), Vector3::Zero());
  for (const Particle& p : particles_) box.Encapsulate(p.position - origin);
  box.Expand(startSize);
  return box;
}

RenderGeometry ParticleSystem::GeometryFor(const Camera& camera) {
  if (!mesh_) mesh_ = std::make_shared<Mesh>("Particles");
  // Clearing first removes the old triangles; otherwise SetVertices would refuse a shorter vertex
  // list that they index past. The mesh is reused, so geometry returned by an earlier call changes
  // too.
  mesh_->Clear();
  if (particles_.empty()) return RenderGeometry{mesh_, true};
  // The camera's right and up axes in world space span every square, which makes them all parallel
  // to the view plane.
  const Matrix4x4 cameraToWorld = camera.worldToCameraMatrix().Inverse();
  const Vector3 right = cameraToWorld.MultiplyVector(Vector3::Right()).Normalized();
  const Vector3 up = cameraToWorld.MultiplyVector(Vector3::Up()).Normalized();
  std::vector<Vector3> vertices;
  std::vector<Color> colors;
  std::vector<Vector2> uv;
  std::vector<std::uint32_t> triangles;
  for (const Particle& p : particles_) {
    // Stays below 1, since Simulate removes particles whose age has reached their lifetime.
    const float t = p.age / p.lifetime;
    const Color color = Color::Lerp(startColor, endColor, t);
    const Vector3 r = right * (p.size * 0.5f);
    const Vector3 u = up * (p.size * 0.5f);
    // Each particle owns four consecutive vertices: the second starts at 4 and uses the triangles
    // 4, 5, 6 and 4, 6, 7.
    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u});
    uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    colors.insert(colors.end(), 4, color);
    // Clockwise as the camera sees it: bottom left, top left, top right, bottom right.
    triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  }
  // Vertices go in first because the mesh checks the other lists against them: one colour and
  // texture coordinate per vertex, and indices that exist.
  mesh_->SetVertices(std::move(vertices));
  mesh_->SetColors(std::move(colors));
  mesh_->SetUv(std::move(uv));
  mesh_->SetTriangles(std::move(triangles));
  return RenderGeometry{mesh_, true};
}

}  // namespace engine
