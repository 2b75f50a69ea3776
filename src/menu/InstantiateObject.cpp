/*
 * Turns a car template into a display piece: the template is instantiated, the copy's AI driver is
 * disabled and its rigidbody is held. The overload with a parent builds on the one without, then
 * attaches the copy and places it by a local offset. Both return a null pointer when no copy could
 * be made, so callers must check the result.
 */
#include "menu/InstantiateObject.h"

#include "platform/data/SceneFiles.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllerAI.h"

namespace vorn {

void InstantiateObject::HoldBody(engine::GameObject& car, engine::RigidbodyConstraints constraints,
                                 float inertiaMultiplier) {
  engine::Rigidbody* body = car.GetComponent<engine::Rigidbody>();
  if (!body) {
    return;
  }
  body->constraints = constraints;
  // The multiplier scales the tensor the body has at this moment, so calls add up: 10 applied
  // twice makes 100 times the inertia.
  body->SetInertiaTensor(body->inertiaTensor() * inertiaMultiplier);
}

engine::GameObject* InstantiateObject::instantiateCar(engine::World& world, const engine::TemplateRef& car,
                                                      const engine::Quaternion& rotation,
                                                      const engine::Vector3& position,
                                                      engine::RigidbodyConstraints constraints,
                                                      float inertiaMultiplier) {
  engine::GameObject* copy = engine::Instantiate(world, car, position, rotation);
  if (!copy) {
    return nullptr;
  }
  // A car without this AI component is accepted as it is.
  if (auto* ai = copy->GetComponent<VornCarControllerAI>()) ai->SetEnabled(false);
  HoldBody(*copy, constraints, inertiaMultiplier);
  return copy;
}

engine::GameObject* InstantiateObject::instantiateCar(engine::Transform& parent, const engine::TemplateRef& car,
                                                      const engine::Quaternion& rotation,
                                                      const engine::Vector3& position,
                                                      const engine::Vector3& localOffset,
                                                      engine::RigidbodyConstraints constraints,
                                                      float inertiaMultiplier) {
  engine::GameObject* copy =
      instantiateCar(parent.gameObject().world(), car, rotation, position, constraints, inertiaMultiplier);
  if (!copy) {
    return nullptr;
  }
  // The offset is measured from the parent, so the parent must be set first. The offset then
  // replaces the position the copy was created at.
  copy->transform().SetParent(&parent);
  copy->transform().SetLocalPosition(localOffset);
  return copy;
}

}  // namespace vorn
