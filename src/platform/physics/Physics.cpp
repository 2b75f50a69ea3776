/*
 * Static front for ray and sphere queries: each call looks up the world's PhysicsWorld and passes
 * its arguments on unchanged. The queries share ServiceOf, which logs when there is no service, so
 * they only have to turn null into an empty result. Nothing is kept between calls.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"

namespace engine {

namespace {
// The query argument only names the caller in the log line.
const PhysicsWorld* ServiceOf(const World& world, const char* query) {
  const PhysicsWorld* physics = world.GetService<PhysicsWorld>();
  if (!physics) {
    Log::Error(std::string("Physics::") + query + ": the world has no physics service; nothing is found.");
  }
  return physics;
}
}  // namespace

bool Physics::Raycast(const World& world, Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  const PhysicsWorld* physics = ServiceOf(world, "Raycast");
  // A missing service ends the expression at the null test, which leaves hit untouched.
  return physics && physics->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const World& world, Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  RaycastHit ignored;
  return Raycast(world, origin, direction, ignored, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const World& world, Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
  const PhysicsWorld* physics = ServiceOf(world, "RaycastAll");
  return physics ? physics->RaycastAll(origin, direction, maxDistance, layerMask, triggers)
                 : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::OverlapSphere(const World& world, Vector3 center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  const PhysicsWorld* physics = ServiceOf(world, "OverlapSphere");
  return physics ? physics->OverlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

// Asks the world directly instead of through ServiceOf, so a missing service gives the default
// value without an error in the log.
Vector3 Physics::Gravity(const World& world) {
  const PhysicsWorld* physics = world.GetService<PhysicsWorld>();
  return physics ? physics->gravity() : Vector3{0.0f, -9.81f, 0.0f};
}

}  // namespace engine
