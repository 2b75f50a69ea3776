/*
 * Moves and turns its object from two input axes, scaling both by frame time so that speed does
 * not depend on frame rate.
 */
#include "visual/Player.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace vorn {

void Player::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<Player>("Player")
      .Field("moveSpeed", &Player::moveSpeed)
      .Field("rotationSpeed", &Player::rotationSpeed);
}

void Player::OnFrame() {
  const engine::Input& input = engine::Input::Of(world());
  const float dt = world().time().deltaTime();
  // At moveSpeed 20 and half axis, a 0.02 s frame moves 0.2 along z.
  transform().Translate(engine::Vector3{0.0f, 0.0f, moveSpeed * input.GetAxis("Vertical") * dt});
  transform().Rotate(engine::Vector3{0.0f, rotationSpeed * input.GetAxis("Horizontal") * dt, 0.0f});
}

}  // namespace vorn
