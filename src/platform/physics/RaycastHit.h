#pragma once

#include "platform/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
  Ignore,   ///< triggers are invisible to the query (the default)
  Collide,  ///< triggers are reported like solid colliders
};

/// What a ray cast found. The pointers are for immediate use; keep a Handle to hold on to one.
struct RaycastHit {
  Vector3 point;                    ///< world point where the ray met the surface
  Vector3 normal;                   ///< unit surface normal at point, facing the ray's origin
  float distance = 0.0f;            ///< metres from the ray's origin to point
  Collider* collider = nullptr;     ///< the collider that was hit
  Rigidbody* rigidbody = nullptr;   ///< the body the collider belongs to, or nullptr for a static one
  Transform* transform = nullptr;   ///< the body's transform, else the collider's
};

}  // namespace engine
