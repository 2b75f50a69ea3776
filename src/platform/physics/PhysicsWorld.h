#pragma once
// The physics service of a World (Bullet behind it). Each fixed step it
//   1. picks up bodies and colliders added, removed, changed or moved by code,
//   2. runs every wheel (suspension ray, tyre forces),
//   3. hands buffered forces, velocities, drag and air drag to the simulation,
//   4. steps the simulation once by the fixed step,
//   5. writes every dynamic body's pose and velocities back,
//   6. collects trigger overlaps (with a sweep of each moving body against the
//      triggers, so a fast body crossing a thin trigger in one step still counts)
//      and new contacts.
// The events collected are delivered in OnPhysicsEvents, after the step: never
// from inside the simulation. Triggers sit in their own collision group and
// never take part in contacts or in wheel rays.

#include <memory>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/WorldService.h"

namespace engine {

class Collider;
class Rigidbody;
class WheelCollider;

class PhysicsWorld final : public WorldService {
 public:
  /// Takes the collision matrix and gravity from settings.
  explicit PhysicsWorld(const PhysicsSettings& settings = PhysicsSettings::Global());
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void OnPhysicsStep(World& world, float fixedDeltaSeconds) override;
  void OnPhysicsEvents(World& world) override;

  /// m/s²
  Vector3 gravity() const;

  /// Makes layers a and b pass through each other (or collide again).
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;

  // ---- queries (see also Physics.h) ----
  /// Nearest hit along the ray within maxDistance metres; direction need not be unit length.
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
               int layerMask = LayerMask::kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore) const;
  /// Every hit along the ray, nearest first.
  std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                     int layerMask = LayerMask::kDefaultRaycastLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore) const;
  /// Colliders whose shape overlaps the sphere, each once, in the order the service knows them.
  std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = LayerMask::kAllLayers,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore) const;
  /// Ray cast that skips the colliders of one body and every trigger (wheels use it).
  bool RaycastIgnoringBody(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                           const Rigidbody* ignored, RaycastHit& hit) const;

  /// The suspension ray of a wheel: the same hit as RaycastIgnoringBody, but the static colliders
  /// and road triangles near the wheel are gathered once and kept while the ray stays among them,
  /// so a step tests a few triangles instead of walking the whole track's mesh tree.
  bool WheelGroundRaycast(const WheelCollider& wheel, Vector3 origin, Vector3 direction, float maxDistance,
                          int layerMask, const Rigidbody* ignored, RaycastHit& hit);

  /// Steps run so far.
  long long stepCount() const { return stepCount_; }

  // ---- called by the components ----
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  long long stepCount_ = 0;
};

}  // namespace engine
