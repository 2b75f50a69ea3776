#pragma once
// What a component's OnCollisionEnter receives: the other side of a new contact.
// The pointers are valid during the call; store a Handle to keep one.

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point;                      ///< world position of the contact
  Vector3 normal;                     ///< unit normal pointing from the other collider towards this one
  float separation = 0.0f;            ///< metres; negative while the shapes overlap
  Collider* thisCollider = nullptr;   ///< the receiver's collider
  Collider* otherCollider = nullptr;  ///< the other object's collider
};

struct Collision {
  Collider* collider = nullptr;      ///< the other object's collider
  Rigidbody* rigidbody = nullptr;    ///< the other body, nullptr when the other collider is static
  GameObject* gameObject = nullptr;  ///< the other body's object, else the other collider's
  Transform* transform = nullptr;    ///< transform of gameObject
  /// Velocity of the other object relative to the receiver at the start of the step (m/s).
  Vector3 relativeVelocity;
  /// Total impulse the contact applied to the receiver during the step (N·s).
  Vector3 impulse;
  std::vector<ContactPoint> contacts;

  /// Tag of the other object ("" when it is gone).
  const std::string& tag() const;
  bool CompareTag(std::string_view otherTag) const { return tag() == otherTag; }
};

}  // namespace engine
