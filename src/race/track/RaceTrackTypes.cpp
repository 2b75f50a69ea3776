/*
 * Gathers the registration of the track's types in one call, which passes the same registry to
 * each type's own Register in a fixed order.
 */
#include "race/track/RaceTrackTypes.h"

#include "platform/data/ComponentRegistry.h"
#include "race/track/TrackGate.h"
#include "race/track/TrackInfo.h"
#include "race/track/TrackProp.h"
#include "race/track/TrackSurface.h"
#include "race/track/VornCheckPoints.h"
#include "race/track/VornManager.h"
#include "race/track/VornObstacle.h"
#include "race/track/VornSubTrackData.h"
#include "race/track/VornWPManager.h"

namespace vorn {

void RegisterRaceTrackTypes(engine::ComponentRegistry& registry) {
  // Records before the components that hold them: the sub-track record before the race manager.
  VornCheckPoints::Register(registry);
  VornSubTrackData::Register(registry);
  TrackGate::Register(registry);
  TrackInfo::Register(registry);
  TrackProp::Register(registry);
  TrackSurface::Register(registry);
  VornWPManager::Register(registry);
  // Must stay below the VornSubTrackData call, because the manager holds those records; a new
  // record type likewise goes above the component that holds it.
  VornManager::Register(registry);
  VornObstacle::Register(registry);
}

}  // namespace vorn
