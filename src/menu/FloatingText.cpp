/*
 * Places a name tag at its target plus an offset every frame and turns it along the line of sight
 * from the main camera. OnStart finds the camera, the canvas and the label, and OnFrame then works
 * from those handles. SetNametagState alone decides visibility after the start.
 */
#include "menu/FloatingText.h"

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"

namespace vorn {

void FloatingText::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<FloatingText>("FloatingText")
      .Field("CarIndex", &FloatingText::CarIndex)
      .Field("offset", &FloatingText::offset)
      .Field("playerName", &FloatingText::playerName)
      .Field("LocalPlayerName", &FloatingText::LocalPlayerName)
      .Field("target", &FloatingText::target)
      .Field("localPlayerIndex", &FloatingText::localPlayerIndex);
}

void FloatingText::OnStart() {
  if (engine::Camera* camera = engine::Camera::main(world())) {
    mainCam = engine::Handle<engine::Transform>(&camera->transform());
  }
  if (engine::GameObject* canvas = world().Find("worldSpaceCanvas")) {
    worldSpaceCanvas = engine::Handle<engine::Transform>(&canvas->transform());
  }
  // A missing reference is logged but does not stop the component; OnFrame checks the camera and
  // target again for itself.
  if (mainCam && worldSpaceCanvas && target) {
    transform().SetParent(worldSpaceCanvas.Get());
  } else {
    engine::Log::Error("Required references not found.");
  }
  if (!playerName) playerName = engine::Handle<engine::Text>(gameObject().GetComponentInChildren<engine::Text>(true));
  if (engine::Text* label = playerName.Get()) {
    // The label starts hidden, so a tag stays invisible until SetNametagState(true) is called.
    label->SetEnabled(false);
  } else {
    engine::Log::Error("The name tag \"" + name() + "\" has no text component.");
  }
}

void FloatingText::OnFrame() {
  const engine::Transform* camera = mainCam.Get();
  const engine::Transform* followed = target.Get();
  if (!camera || !followed) {
    return;
  }
  const engine::Vector3 look = transform().position() - camera->position();
  // The vector runs from camera to tag, so the tag faces away from the viewer and its text is not
  // mirrored. Below about 0.0001 units there is no usable direction, and the old rotation stays.
  if (look.SqrMagnitude() > 1e-8f) transform().SetRotation(engine::Quaternion::LookRotation(look));
  transform().SetPosition(followed->position() + offset);
}

void FloatingText::SetNametagState(bool enableNametag) {
  if (engine::Text* label = playerName.Get()) label->SetEnabled(enableNametag);
}

}  // namespace vorn
