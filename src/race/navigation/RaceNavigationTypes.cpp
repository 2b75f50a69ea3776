/*
 * Gathers the registration of seven track and navigation types into one call, each type describing
 * its own fields.
 */
#include "race/navigation/RaceNavigationTypes.h"

#include "race/navigation/TrackGate.h"
#include "race/navigation/TrackInfo.h"
#include "race/navigation/TrackProp.h"
#include "race/navigation/TrackSurface.h"
#include "race/navigation/VornCheckPoints.h"
#include "race/navigation/VornSubTrackData.h"
#include "race/navigation/VornraceLineRenderer.h"

namespace vorn {

// VornNavigateTWaypoints is not in this list; it has a Register of its own that must be called
// separately.
void RegisterRaceNavigationTypes(engine::ComponentRegistry& registry) {
  VornCheckPoints::Register(registry);
  VornSubTrackData::Register(registry);
  VornraceLineRenderer::Register(registry);
  TrackGate::Register(registry);
  TrackInfo::Register(registry);
  TrackProp::Register(registry);
  TrackSurface::Register(registry);
}

}  // namespace vorn
