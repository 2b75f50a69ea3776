// Debug lines of the navigator: from the car to the progress waypoint's limits (yellow) and from
// the target marker to the target's right (white) and left (red) limits. They are line renderers
// under the target marker, made the first time debugMode is on and hidden while it is off.

#include <string>

#include "platform/math/Color.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/car/VornNavigateTWaypointsMath.h"

namespace vorn {

namespace {

constexpr engine::Color kProgressLimitColour{1.0f, 0.92156863f, 0.015686275f, 1.0f};
constexpr float kLineWidth = 0.1f;  // m

engine::Vector3 PositionOr(const engine::Transform* waypoint, const engine::Vector3& fallback) {
  return waypoint ? waypoint->position() : fallback;
}

}  // namespace

void VornNavigateTWaypoints::DrawDebugLines() {
  engine::Transform* marker = currentWaypointTransform.Get();
  if (!marker) {
    return;
  }
  const engine::Color colours[4] = {kProgressLimitColour, kProgressLimitColour, engine::Color::White(),
                                    engine::Color::Red()};
  for (int i = 0; i < 4; ++i) {
    if (!debugLines_[i]) {
      engine::GameObject& holder = world().CreateGameObject("DebugLine_" + std::to_string(i), gameObject().sceneHandle());
      holder.transform().SetParent(marker);
      auto* line = holder.AddComponent<engine::LineRenderer>();
      line->SetPositionCount(2);
      line->startWidth = line->endWidth = kLineWidth;
      line->startColor = line->endColor = colours[i];
      debugLines_[i] = line;
    }
    debugLines_[i]->SetEnabled(true);
  }
  const engine::Vector3 origin = CarOrigin();
  const engine::Vector3 markerPosition = marker->position();
  const engine::Vector3 ends[4][2] = {
      {origin, PositionOr(navigation::WaypointAt(waypointsRight, currentWaypointRightOnCar), origin)},
      {origin, PositionOr(navigation::WaypointAt(waypointsLeft, currentWaypointLeftOnCar), origin)},
      {markerPosition, PositionOr(navigation::WaypointAt(waypointsRight, currentWaypointRight), markerPosition)},
      {markerPosition, PositionOr(navigation::WaypointAt(waypointsLeft, currentWaypointLeft), markerPosition)},
  };
  for (int i = 0; i < 4; ++i) {
    debugLines_[i]->SetPosition(0, ends[i][0]);
    debugLines_[i]->SetPosition(1, ends[i][1]);
  }
}

void VornNavigateTWaypoints::HideDebugLines() {
  for (auto& line : debugLines_) {
    if (engine::LineRenderer* renderer = line.Get(); renderer && renderer->enabled()) {
      renderer->SetEnabled(false);
    }
  }
}

}  // namespace vorn
