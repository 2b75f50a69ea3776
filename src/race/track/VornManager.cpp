#include "race/track/VornManager.h"

#include "platform/data/ComponentRegistry.h"
#include "race/track/TrackRadius.h"

namespace vorn {

void VornManager::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<VornManager>("VornManager")
      .Field("raceModes", &VornManager::raceModes, {0, 5})  // Circuit to Sprint
      .Field("lastManStandingIsByTime", &VornManager::lastManStandingIsByTime)
      .Field("lastManStandingCounterTime", &VornManager::lastManStandingCounterTime)
      .Field("checkPointStartTime", &VornManager::checkPointStartTime)
      .Field("roadWidth", &VornManager::roadWidth)
      .Field("mainManager", &VornManager::mainManager)
      .Field("waypointsManager", &VornManager::waypointsManager);
}

void VornManager::Initialize() { opponentsVar.clear(); }

void VornManager::OnCreate() {
  // Belongs to its race scene: the singleton base's survival of scene loads is not wanted here.
  for (VornSubTrackData& subTrack : mainManager) {
    RestoreInfiniteRadii(subTrack.radius1);
    RestoreInfiniteRadii(subTrack.radiusHill1);
  }
}

}  // namespace vorn
