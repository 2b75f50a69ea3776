/*
 * Turns a left Shift plus right click into a new child object where the mouse ray meets the
 * scenery. OnFrame polls the input, casts a ray from the main camera and passes a hit to
 * AddWaypoint, which extends the registered waypoints list. Without a main camera or a hit, the
 * click adds nothing.
 */
#include "visual/RMB_LINE.h"

#include <string>

#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace vorn {

void RMB_LINE::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<RMB_LINE>("RMB_LINE")
      .Field("waypoints", &RMB_LINE::waypoints)
      .Field("waypointColor", &RMB_LINE::waypointColor)
      .Field("lineColor", &RMB_LINE::lineColor)
      .Field("waypointRadius", &RMB_LINE::waypointRadius);
}

void RMB_LINE::OnFrame() {
  const engine::Input& input = engine::Input::Of(world());
  if (!input.GetKey(engine::KeyCode::LeftShift) || !input.GetMouseButtonDown(kRightMouseButton)) {
    return;
  }
  const engine::Camera* camera = engine::Camera::main(world());
  if (!camera) {
    return;
  }
  // The ray through the mouse: from the near plane towards the far plane under the pointer.
  const engine::Vector2 mouse = input.mousePosition();
  const engine::Vector3 nearPoint = camera->ScreenToWorldPoint({mouse.x, mouse.y, camera->nearClipPlane});
  const engine::Vector3 farPoint = camera->ScreenToWorldPoint({mouse.x, mouse.y, camera->farClipPlane});
  engine::RaycastHit hit;
  // The ray is as long as the near-to-far distance, so a collider past the far plane is not
  // picked.
  if (engine::Physics::Raycast(world(), nearPoint, (farPoint - nearPoint).Normalized(), hit,
                               engine::Vector3::Distance(nearPoint, farPoint))) {
    AddWaypoint(hit.point);
  }
}

engine::Transform& RMB_LINE::AddWaypoint(const engine::Vector3& point) {
  engine::GameObject& waypoint = world().CreateGameObject("Waypoint_" + std::to_string(waypoints.size()));
  waypoint.transform().SetParent(&transform());
  // Set after parenting and in world space, so this object's own position does not shift the
  // point.
  waypoint.transform().SetPosition(point);
  waypoints.emplace_back(&waypoint.transform());
  return waypoint.transform();
}

}  // namespace vorn
