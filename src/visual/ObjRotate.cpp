/*
 * Turns its object about the y axis by rotationSpeed times the frame's deltaTime, so 100 with a
 * 0.02 s frame gives 2 degrees.
 */
#include "visual/ObjRotate.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace vorn {

void ObjRotate::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<ObjRotate>("ObjRotate").Field("rotationSpeed", &ObjRotate::rotationSpeed);
}

void ObjRotate::OnFrame() {
  transform().Rotate(engine::Vector3{0.0f, rotationSpeed * world().time().deltaTime(), 0.0f});
}

}  // namespace vorn
