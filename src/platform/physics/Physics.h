#pragma once
// Physics queries for a world: forwards to the world's PhysicsWorld service.
// Without one, a query logs an error and finds nothing.

#include <vector>

#include "platform/math/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Collider;
class World;

class Physics {
 public:
  static bool Raycast(const World& world, Vector3 origin, Vector3 direction, RaycastHit& hit,
                      float maxDistance = 1e30f, int layerMask = LayerMask::kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  /// True when anything is hit (no hit details wanted).
  static bool Raycast(const World& world, Vector3 origin, Vector3 direction, float maxDistance = 1e30f,
                      int layerMask = LayerMask::kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  static std::vector<RaycastHit> RaycastAll(const World& world, Vector3 origin, Vector3 direction,
                                            float maxDistance = 1e30f,
                                            int layerMask = LayerMask::kDefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  static std::vector<Collider*> OverlapSphere(const World& world, Vector3 center, float radius,
                                              int layerMask = LayerMask::kAllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  /// Gravity of the world (m/s²); (0, -9.81, 0) without a physics service.
  static Vector3 Gravity(const World& world);
};

}  // namespace engine
