/*
 * Registers the gate component and its three fields with the component registry, each under a
 * string equal to its member name.
 */
#include "race/track/VornCheckPoints.h"

#include "platform/data/ComponentRegistry.h"

namespace vorn {

void VornCheckPoints::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<VornCheckPoints>("VornCheckPoints")
      .Field("myCheckPointNumber", &VornCheckPoints::myCheckPointNumber)
      .Field("checkPointExtraTime", &VornCheckPoints::checkPointExtraTime)
      .Field("myCheckPointWaypoint", &VornCheckPoints::myCheckPointWaypoint);
}

}  // namespace vorn
