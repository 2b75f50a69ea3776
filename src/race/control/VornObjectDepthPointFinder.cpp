#include "race/control/VornObjectDepthPointFinder.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllInput.h"
#include "race/control/VornCarCamera.h"

namespace vorn {

void VornObjectDepthPointFinder::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<VornObjectDepthPointFinder>("VornObjectDepthPointFinder")
      .Field("maxDistance", &VornObjectDepthPointFinder::maxDistance)
      .Field("height", &VornObjectDepthPointFinder::height);
}

void VornObjectDepthPointFinder::OnFrame() {
  // Only the focus point of the car the race camera follows is of use: the others keep their last
  // depth instead of casting a ray each frame for nobody (seven of eight cars in a race).
  const engine::Transform* parent = transform().parent();
  if (!camera_.Get() || !camera_->isActiveAndEnabled()) camera_ = world().FindObjectOfType<VornCarCamera>();
  if (const VornCarCamera* camera = camera_.Get(); camera && parent) {
    const VornCarControllInput* followed = camera->Followed();
    if (!followed || &followed->transform().root() != &parent->root()) {
      return;
    }
  }
  FindDepth();
}

void VornObjectDepthPointFinder::FindDepth() {
  engine::Transform* parent = transform().parent();
  if (!parent) {
    return;
  }
  const engine::Vector3 origin = parent->TransformPoint({0.0f, height, 0.0f});
  const engine::Vector3 direction = parent->forward();
  engine::RaycastHit hit;
  depth = maxDistance;
  if (engine::Physics::Raycast(world(), origin, direction, hit, maxDistance)) {
    depth = hit.distance;
  }
  transform().SetLocalPosition({0.0f, height, depth});
}

}  // namespace vorn
