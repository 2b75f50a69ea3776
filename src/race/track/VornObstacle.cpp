#include "race/track/VornObstacle.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collision.h"
#include "platform/scene/World.h"

namespace vorn {

void VornObstacle::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<VornObstacle>("VornObstacle").Field("hitObject", &VornObstacle::hitObject);
}

void VornObstacle::OnCollisionEnter(const engine::Collision& collision) {
  // Only moving bodies (cars) count: resting on the ground is no hit.
  if (!collision.rigidbody) {
    return;
  }
  hitObject = true;
  lastHitTime = world().time().time();
}

}  // namespace vorn
