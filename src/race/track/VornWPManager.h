#pragma once
// The track's waypoint data: the main track's centre line and track limits with their
// per-waypoint distance, radii and banking, the checkpoints and the pit lane. The data is
// prepared by the track builder and stored in the scene; when the component is created it
// copies the data into its world's track data (Track) that the navigators read. A scene whose data
// was never prepared logs kNotPreprocessedError and leaves that track data empty.
//
// Stored infinite radii (straights, no crest) are turned back into infinity on creation.

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "race/common/VornMonobehaviorSingleton.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class VornCheckPoints;

/// Scene singleton of the race scene (it does not survive scene loads).
class VornWPManager : public VornMonobehaviorSingleton<VornWPManager> {
 public:
  using WaypointList = std::vector<engine::Handle<engine::Transform>>;

  static constexpr std::string_view kNotPreprocessedError =
      "Track Waypoints Data has not been pre-processed! Please go to the herarchy view and select the "
      "VornManager object on the scene, this would process all the track data";

  static void Register(engine::ComponentRegistry& registry);

  void OnCreate() override;
  void OnDestroy() override;

  /// Empty when the stored data is complete and consistent, else what is wrong.
  std::string DescribeDataProblem() const;

  // ---- main track, as stored in the scene ----
  /// The track builder prepared the data below.
  bool trackDataPrepared = false;
  /// Centre waypoints, index 0 at the start/finish line (z along the driving direction, x right).
  WaypointList waypointsSerialized;
  /// Right and left track-limit waypoints (own lists, own lengths).
  WaypointList waypointsRightSerialized;
  WaypointList waypointsLeftSerialized;
  /// For each centre waypoint, the index of its left and right limit waypoint.
  std::vector<int> currentWaypointLeft1;
  std::vector<int> currentWaypointRight1;
  /// Distance along the centre line from waypoint 0 (m); the last entry is the lap length.
  std::vector<float> SegmentDistanceFromStart1;
  /// Horizontal curve radius per waypoint (m; infinite on straights).
  std::vector<float> radius1;
  /// Crest radius per waypoint (m; infinite where the road does not crest).
  std::vector<float> radiusHill1;
  /// Bank angle per waypoint (degrees; positive: the right edge is lower, helping right-hand turns).
  std::vector<float> bankedAngle1;
  /// Number of centre waypoints.
  int numSegments = 0;
  /// The track is a closed loop.
  bool AutoClose = true;
  /// Checkpoint gates of the main track in order.
  std::vector<engine::Handle<VornCheckPoints>> checkPoints;

  // ---- pit lane, as stored in the scene (copied into the track data's pit values) ----
  bool pitsActive = false;
  /// Lateral offset of a pit box from its pit-lane waypoint (m, positive to the right).
  float pitoffset1 = 0.0f;
  /// Pit-lane waypoints in driving order, one per pit box among them.
  WaypointList waypointsPitsSerialized;
  /// Main-track waypoints where the pit lane leaves and rejoins.
  int pitEntrance1 = 0;
  int pitExit1 = 0;
  /// Pit-lane length in waypoints.
  int numsegmentsPit1 = 0;
  /// Pit waypoints on either side of a car's own box that count as its stopping zone.
  int pitStopSector1 = 0;
  /// Pit-lane indices of the first and the last pit box.
  int initalPitNumber = 0;
  int finalPitNumber = 0;

  // ---- race settings copied in by the set-up ----
  bool copModeActive = false;
  bool dnfCarsOnOtherLayer = false;
  /// Layer mask for cars whose race is over.
  int dnfLayer = 0;

  /// The world's copy of the track that the navigators read: made from the scene's stored data
  /// when the manager is created, emptied when it is destroyed. One per world, so a second race
  /// in the process drives its own track.
  struct TrackData {
    WaypointList waypoints;
    WaypointList waypointsRight;
    WaypointList waypointsLeft;
    std::vector<int> currentWaypointLeft;
    std::vector<int> currentWaypointRight;
    std::vector<float> SegmentDistanceFromStart;
    std::vector<float> radius;
    std::vector<float> radiusHill;
    std::vector<float> bankedAngle;
    WaypointList waypointsPits;
    int pitEntrance = 0;
    int pitExit = 0;
    int numsegmentsPit = 0;
    int pitStopSector = 0;
    /// The manager whose data this holds (so only it clears it).
    engine::ObjectId owner;
  };
  /// The track data of `world` (empty until a manager of that world is created).
  static TrackData& Track(const engine::World& world) { return world.State<TrackData>(); }

 private:
  void CopyToTrack(TrackData& track) const;
};

}  // namespace vorn
