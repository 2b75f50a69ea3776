/*
 * Widens a camera's vertical field of view on narrow screens so that the width it sees stays the
 * same. OnStart remembers the camera's initial value and OnLateFrame computes from that one each
 * frame, so the widening does not build up and a resized window is followed.
 */
#include "menu/ShowroomFraming.h"

#include <cmath>
#include <numbers>

#include "platform/data/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/window/Screen.h"

namespace vorn {

void ShowroomFraming::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<ShowroomFraming>("ShowroomFraming").Field("referenceAspect", &ShowroomFraming::referenceAspect);
}

float ShowroomFraming::FieldOfViewFor(float fieldOfView, float referenceAspect, float aspect) {
  if (aspect <= 0.0f || referenceAspect <= 0.0f || aspect >= referenceAspect) {
    return fieldOfView;
  }
  // Example: 60 degrees at 16:9 on a 4:3 screen gives 0.577 * 1.778 / 1.333 = 0.770, whose arc
  // tangent is 37.6 degrees, so the result is about 75.2.
  constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;
  // The same half-width of view: tan(vertical / 2) * aspect stays that of the reference shape.
  const float halfTangent = std::tan(0.5f * fieldOfView * kRadians) * referenceAspect / aspect;
  return 2.0f * std::atan(halfTangent) / kRadians;
}

void ShowroomFraming::OnStart() {
  if (const engine::Camera* camera = gameObject().GetComponent<engine::Camera>()) {
    designFieldOfView_ = camera->fieldOfView;
    haveDesign_ = true;
  }
}

void ShowroomFraming::OnLateFrame() {
  engine::Camera* camera = gameObject().GetComponent<engine::Camera>();
  // Without a value from OnStart the design angle would be 0.
  if (!camera || !haveDesign_) {
    return;
  }
  const engine::Screen& screen = engine::Screen::Of(world());
  if (screen.height() <= 0) {
    return;
  }
  const float aspect = static_cast<float>(screen.width()) / static_cast<float>(screen.height());
  camera->fieldOfView = FieldOfViewFor(designFieldOfView_, referenceAspect, aspect);
}

}  // namespace vorn
