/*
 * Hands one ComponentRegistry in turn to the static Register method of each physics and traffic
 * type listed, so a type can describe its own fields, as MeshCollider does. A type added to this
 * group needs its own call here.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/WheelFrictionCurve.h"
#include "platform/traffic/TrafficRegistry.h"
#include "platform/traffic/TrafficWaypoint.h"

namespace engine {

void RegisterPhysicsTypes(ComponentRegistry& registry) {
  JointSpring::Register(registry);
  WheelFrictionCurve::Register(registry);
  Rigidbody::Register(registry);
  BoxCollider::Register(registry);
  SphereCollider::Register(registry);
  CapsuleCollider::Register(registry);
  MeshCollider::Register(registry);
  WheelCollider::Register(registry);
  TrafficWaypoint::Register(registry);
  TrafficRegistry::Register(registry);
}

}  // namespace engine
