#pragma once
// Copies a car template for display: its AI driver off, under a parent, its body held by
// constraint flags and a heavier inertia so it does not rock.

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RigidbodyConstraints.h"

namespace engine {
class GameObject;
class Transform;
struct TemplateRef;
class World;
}  // namespace engine

namespace vorn {

class InstantiateObject {
 public:
  /// The copy at the pose, under parent at localOffset; nullptr (logged) when the template is missing.
  static engine::GameObject* instantiateCar(engine::Transform& parent, const engine::TemplateRef& car,
                                            const engine::Quaternion& rotation, const engine::Vector3& position,
                                            const engine::Vector3& localOffset, engine::RigidbodyConstraints constraints,
                                            float inertiaMultiplier);
  /// The same without parent and offset.
  static engine::GameObject* instantiateCar(engine::World& world, const engine::TemplateRef& car,
                                            const engine::Quaternion& rotation, const engine::Vector3& position,
                                            engine::RigidbodyConstraints constraints, float inertiaMultiplier);
  /// Constraint flags and inertia multiplier of a car's body (no body: nothing).
  static void HoldBody(engine::GameObject& car, engine::RigidbodyConstraints constraints, float inertiaMultiplier);
};

}  // namespace vorn
