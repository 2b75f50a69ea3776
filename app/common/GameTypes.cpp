/*
 * Gathers the registration functions of the separate game libraries behind one call, handing the
 * same registry to each in turn.
 */
#include "GameTypes.h"

#include "ads/AdsTypes.h"
#include "heist/HeistTypes.h"
#include "menu/MenuTypes.h"
#include "race/car/RaceCarTypes.h"
#include "race/common/RaceCommonTypes.h"
#include "race/control/RaceControlTypes.h"
#include "race/hud/RaceHudTypes.h"
#include "race/player/RacePlayerTypes.h"
#include "race/setup/RaceSetupTypes.h"
#include "race/track/RaceTrackTypes.h"
#include "results/ResultsTypes.h"
#include "visual/VisualTypes.h"

namespace vorn {

// A new library needs its header included above and its call added here, or programs that register
// through this function alone won't know its types.
void RegisterGameTypes(engine::ComponentRegistry& registry) {
  RegisterRaceCommonTypes(registry);
  RegisterRaceSetupTypes(registry);
  RegisterRaceTrackTypes(registry);
  RegisterRaceCarTypes(registry);
  RegisterRaceControlTypes(registry);
  RegisterResultsTypes(registry);
  RegisterRaceHudTypes(registry);
  RegisterRacePlayerTypes(registry);
  RegisterVisualTypes(registry);
  RegisterHeistTypes(registry);
  RegisterMenuTypes(registry);
  RegisterAdsTypes(registry);
}

}  // namespace vorn
