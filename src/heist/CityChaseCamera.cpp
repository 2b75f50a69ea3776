/*
 * Each late frame this looks up a target if none is set, derives a wanted position from the
 * target's heading on the ground plane, moves part of the way there and looks at a point above the
 * target. The first placement jumps straight to the wanted position; placed_ remembers that it has
 * happened.
 */
#include "heist/CityChaseCamera.h"

#include <cmath>

#include "platform/data/ComponentRegistry.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace vorn {

void CityChaseCamera::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<CityChaseCamera>("CityChaseCamera")
      .Field("distance", &CityChaseCamera::distance)
      .Field("height", &CityChaseCamera::height)
      .Field("lookAtHeight", &CityChaseCamera::lookAtHeight)
      .Field("followRate", &CityChaseCamera::followRate)
      .Field("target", &CityChaseCamera::target);
}

void CityChaseCamera::OnLateFrame() {
  if (!target) {
    if (engine::GameObject* player = world().FindWithTag("Player")) {
      target = player->transform();
    }
  }
  const engine::Transform* followed = target.Get();
  if (!followed) {
    return;
  }
  engine::Vector3 flatForward = followed->forward();
  flatForward.y = 0.0f;
  // A target facing straight up or down has almost no ground heading to normalise, so the world's
  // forward stands in.
  if (flatForward.SqrMagnitude() < 1e-6f) {
    flatForward = engine::Vector3::Forward();
  }
  flatForward = flatForward.Normalized();
  const engine::Vector3 wanted = followed->position() - flatForward * distance + engine::Vector3::Up() * height;
  const float dt = world().time().deltaTime();
  engine::Transform& self = transform();
  // With followRate 6 and a frame of 1/60 s the factor is 1 - exp(-0.1), about 0.095, so roughly a
  // tenth of the gap closes.
  const engine::Vector3 position =
      placed_ ? engine::Vector3::Lerp(self.position(), wanted, 1.0f - std::exp(-followRate * dt)) : wanted;
  placed_ = true;
  const engine::Vector3 lookAt = followed->position() + engine::Vector3::Up() * lookAtHeight;
  self.SetPositionAndRotation(position, engine::Quaternion::LookRotation(lookAt - position));
}

}  // namespace vorn
