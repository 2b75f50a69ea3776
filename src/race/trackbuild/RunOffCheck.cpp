// The run-off check: no solid piece of scenery stands in the ground a car that runs wide can
// reach (the verge everywhere, more on the outside of tight bends and on their exits).

#include <cmath>

#include "platform/core/TextFormat.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "race/track/TrackProp.h"
#include "race/track/TrackSurface.h"
#include "race/trackbuild/RunOffRoom.h"
#include "race/trackbuild/TrackChecker.h"

namespace vorn {

// Works out the run-off need of each usable road once, then tests the plan footprint of each solid
// prop against those results, so the costly bend analysis isn't repeated per prop. Findings are
// only appended to problems; entries already there stay.
void CheckRunOff(const std::vector<TrackSurface*>& roads, const std::vector<TrackProp*>& props,
                 std::vector<std::string>& problems) {
  std::vector<RunOffRoad> views;
  std::vector<RunOffNeed> needs;
  for (const TrackSurface* road : roads) {
    const size_t count = road->centre.size();
    if (road->right.size() != count || road->widthLeft.size() != count || road->widthRight.size() != count) continue;
    // The view holds pointers to the road's own sample vectors, not copies, so those vectors must
    // stay alive and unchanged until the prop loop is done.
    views.push_back({&road->centre, &road->right, &road->widthLeft, &road->widthRight, road->closed, road->barrierLeft,
                     road->barrierRight});
    needs.push_back(RunOffNeeded(views.back()));
  }
  for (const TrackProp* prop : props) {
    // A road block stands on the closed branch it shuts, on purpose.
    if (!prop->solid || prop->kind == "roadBlock") continue;
    const engine::Transform& transform = prop->transform();
    const engine::Vector3 position = transform.position();
    engine::Vector3 axisX = transform.rotation() * engine::Vector3::Right();
    engine::Vector3 axisZ = transform.rotation() * engine::Vector3::Forward();
    // The footprint is a plan shape, so the height part of both axes is dropped. A prop pitched by
    // 30 degrees keeps a forward axis only 0.87 long, and Normalized brings it back to the unit
    // length the distance test relies on. The half sizes aren't shortened for the tilt.
    axisX.y = 0.0f;
    axisZ.y = 0.0f;
    const PropFootprint footprint{position, axisX.Normalized(), axisZ.Normalized(), 0.5f * prop->size.x,
                                  0.5f * prop->size.z};
    for (size_t r = 0; r < views.size(); ++r) {
      RunOffIntrusion intrusion;
      if (!FindRunOffIntrusion(views[r], needs[r], footprint, intrusion)) continue;
      problems.push_back("solid " + prop->kind + " \"" + prop->gameObject().name() + "\" (x " +
                         engine::text::Fixed(position.x, 1) + ", z " + engine::text::Fixed(position.z, 1) + ") stands " +
                         engine::text::Fixed(intrusion.clear, 1) + " m outside the " +
                         (intrusion.leftSide ? "left" : "right") + " edge of \"" + roads[r]->gameObject().name() +
                         "\" at sample " + std::to_string(intrusion.sample) + " (by a " +
                         engine::text::Fixed(intrusion.radius, 0) + " m bend), inside the " +
                         engine::text::Fixed(intrusion.need, 1) + " m of run-off a car running wide can reach");
      // One report per prop is enough: the search ends at the first road whose run-off it enters,
      // even if it stands deeper in a later one's.
      break;
    }
  }
}

}  // namespace vorn
