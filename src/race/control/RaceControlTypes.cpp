/*
 * Hands the registry to each race control component's own Register function in turn, so every
 * field list stays beside its class; a component added to this group needs both its include and
 * its call here before the registry learns of it.
 */
#include "race/control/RaceControlTypes.h"

#include "platform/data/ComponentRegistry.h"
#include "race/control/VornCarCamera.h"
#include "race/control/VornObjectDepthPointFinder.h"
#include "race/control/VornRacingLineColours.h"
#include "race/control/VornRearViewMirror.h"
#include "race/control/VornStatistics.h"
#include "race/control/VornUIBestTime.h"
#include "race/control/VornUIPosition.h"
#include "race/control/VornraceLineRenderer.h"

namespace vorn {

void RegisterRaceControlTypes(engine::ComponentRegistry& registry) {
  VornObjectDepthPointFinder::Register(registry);
  VornStatistics::Register(registry);
  VornUIPosition::Register(registry);
  VornUIBestTime::Register(registry);
  VornCarCamera::Register(registry);
  VornRearViewMirror::Register(registry);
  VornraceLineRenderer::Register(registry);
  VornRacingLineColours::Register(registry);
}

}  // namespace vorn
