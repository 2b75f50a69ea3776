/*
 * Binds each data member of the sub-track struct to a string name in the component registry, so
 * that a list of sub-tracks can be a registered field of VornManager.
 */
#include "race/track/VornSubTrackData.h"

#include "platform/data/ComponentRegistry.h"
#include "race/track/VornCheckPoints.h"

namespace vorn {

void VornSubTrackData::Register(engine::ComponentRegistry& registry) {
  using S = VornSubTrackData;
  // Registered as a struct because it does not derive from Component: sub-tracks live by value in
  // VornManager::mainManager. Nothing is converted here; VornManager::OnCreate restores the
  // infinite entries of radius1 and radiusHill1 afterwards. A new member needs its own line in
  // this chain to be registered.
  registry.RegisterStruct<S>("VornSubTrackData")
      .Field("waypointsSerialized", &S::waypointsSerialized)
      .Field("waypointsRightSerialized", &S::waypointsRightSerialized)
      .Field("waypointsLeftSerialized", &S::waypointsLeftSerialized)
      .Field("currentWaypointLeft1", &S::currentWaypointLeft1)
      .Field("currentWaypointRight1", &S::currentWaypointRight1)
      .Field("SegmentDistanceFromStart1", &S::SegmentDistanceFromStart1)
      .Field("radius1", &S::radius1)
      .Field("radiusHill1", &S::radiusHill1)
      .Field("bankedAngle1", &S::bankedAngle1)
      .Field("numSegments", &S::numSegments)
      .Field("mainTrackInitialWaypoint", &S::mainTrackInitialWaypoint)
      .Field("mainTrackEndWaypoint", &S::mainTrackEndWaypoint)
      .Field("myMainTrackInitial", &S::myMainTrackInitial)
      .Field("myMainTrackEnd", &S::myMainTrackEnd)
      .Field("isOpen", &S::isOpen)
      .Field("myTotalDistance", &S::myTotalDistance)
      .Field("avarageRadiusForSpeedSubTrack", &S::avarageRadiusForSpeedSubTrack)
      .Field("avarageRadiusForSpeedMainTrack", &S::avarageRadiusForSpeedMainTrack)
      .Field("myRealMainTrackInitialWaypoint", &S::myRealMainTrackInitialWaypoint)
      .Field("myRealMainTrackEndWaypoint", &S::myRealMainTrackEndWaypoint)
      .Field("myEntranceWP", &S::myEntranceWP)
      .Field("checkPoints", &S::checkPoints);
}

}  // namespace vorn
