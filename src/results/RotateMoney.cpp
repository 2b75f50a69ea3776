/*
 * Turns its object a little each frame in proportion to the frame time, and also holds the
 * registration of FinishUIAnimations.
 */
#include "results/RotateMoney.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace vorn {

void RotateMoney::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<RotateMoney>("RotateMoney").Field("rotationSpeed", &RotateMoney::rotationSpeed);
}

void RotateMoney::OnFrame() {
  const float degrees = rotationSpeed * world().time().deltaTime();
  // Multiplying on the right turns about the object's own Y axis; at 100 degrees per second a 0.02
  // s frame adds 2 degrees.
  transform().SetLocalRotation(transform().localRotation() * engine::Quaternion::Euler(0.0f, degrees, 0.0f));
}

void FinishUIAnimations::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<FinishUIAnimations>("FinishUIAnimations");
}

}  // namespace vorn
