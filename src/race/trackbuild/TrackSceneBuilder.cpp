/*
 * Turns a finished TrackLayout into scene data. BuildTrackObjects uses an ObjectFactory to build
 * two object trees in a private world, one under the manager root for the waypoint data and one
 * under the track root for gates, grid, roads and scenery, then saves both. Components refer to
 * each other through handles and pointers into that world, so the save has to come before the
 * world shuts down. MergeWithBase afterwards adds the objects of a base scene to the saved list.
 */
#include "race/trackbuild/TrackSceneBuilder.h"

#include <memory>

#include "platform/data/SceneFiles.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/World.h"
#include "race/track/TrackGate.h"
#include "race/track/TrackInfo.h"
#include "race/track/TrackProp.h"
#include "race/track/TrackRadius.h"
#include "race/track/TrackSurface.h"
#include "race/track/VornCheckPoints.h"
#include "race/track/VornManager.h"
#include "race/track/VornWPManager.h"
#include "race/control/VornraceLineRenderer.h"
#include "visual/MiniMap.h"

namespace vorn {

namespace {

using engine::GameObject;
using engine::Handle;
using engine::Transform;
using engine::Vector3;

// Pads with zeros on the left, so 7 with four digits gives WP_0007 and names sort in number order.
// A number with more digits than asked for is kept whole: 12345 gives WP_12345.
std::string Numbered(const std::string& prefix, size_t number, int digits) {
  std::string text = std::to_string(number);
  if (static_cast<int>(text.size()) < digits) {
    text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
  }
  return prefix + text;
}

/// Builds objects in a private world without running their life cycle: the scene file is the product.
class ObjectFactory {
 public:
  // The pose is local to the parent and is set after parenting. The object belongs to the
  // factory's world, so the returned reference must not be used after the factory is gone.
  GameObject& Make(const std::string& name, GameObject* parent, const WaypointPose& pose = {}) {
    GameObject& object = world_.CreateGameObject(name);
    if (parent) {
      object.transform().SetParent(&parent->transform(), false);
    }
    object.transform().SetLocalPosition(pose.position);
    object.transform().SetLocalRotation(pose.rotation);
    return object;
  }

  template <typename T>
  T& Add(GameObject& object) {
    // The reference is taken before the move because the pointer is empty afterwards. The
    // component itself stays where it was allocated, so callers can go on filling its fields once
    // the object owns it.
    auto component = std::make_unique<T>();
    T& ref = *component;
    object.AddComponentInstance(std::move(component), /*runLifeCycle=*/false);
    return ref;
  }

  // Pass `made` to get the new object back and put further components on it, as the checkpoints
  // do.
  void Gate(GameObject& parent, const GatePlacement& placement, GameObject** made = nullptr) {
    GameObject& object = Make(placement.name, &parent, placement.pose);
    object.SetTag(placement.tag);
    TrackGate& gate = Add<TrackGate>(object);
    gate.kind = placement.kind;
    gate.size = placement.size;
    gate.center = placement.center;
    if (made) *made = &object;
  }

  // Handle i belongs to pose i. The limit maps and the pit box numbers are indices into these
  // lists, so the order must not change.
  std::vector<Handle<Transform>> Poses(GameObject& parent, const std::string& prefix, const std::vector<WaypointPose>& poses) {
    std::vector<Handle<Transform>> handles;
    for (size_t i = 0; i < poses.size(); ++i) {
      handles.emplace_back(&Make(Numbered(prefix, i, 4), &parent, poses[i]).transform());
    }
    return handles;
  }

  // The surface is a separate argument because the samples do not carry one: the pit lane is laid
  // in concrete while the main road and sub-tracks use the description's surface.
  void Road(GameObject& parent, const RoadSamples& samples, const std::string& surfaceName, const std::string& ground) {
    GameObject& object = Make(samples.name, &parent);
    TrackSurface& road = Add<TrackSurface>(object);
    road.surface = surfaceName;
    road.ground = ground;
    road.closed = samples.closed;
    road.centre = samples.centre;
    road.right = samples.right;
    road.widthLeft = samples.widthLeft;
    road.widthRight = samples.widthRight;
    road.kerbWidth = samples.kerbWidth;
    road.vergeWidth = samples.vergeWidth;
    road.terrainWidth = samples.terrainWidth;
    road.reachLeft = samples.reachLeft;
    road.reachRight = samples.reachRight;
    road.barrierLeft = samples.barrierLeft;
    road.barrierRight = samples.barrierRight;
  }

  engine::World& world() { return world_; }

 private:
  engine::World world_;
};

/// The ground beside the roads of a scenery style.
std::string GroundOfStyle(const std::string& style, const std::string& surface) {
  // The first match wins, so the order decides mixed cases: a beach with a snow surface gets sand,
  // but a city with a snow surface gets snow.
  if (style == "beach") return "sand";
  if (style == "ice" || surface == "snow") return "snow";
  if (style == "city") return "pavement";
  return "grass";
}

std::vector<WaypointPose> CentrePoses(const PathData& path) {
  std::vector<WaypointPose> poses;
  for (const RoadFrame& frame : path.centre) {
    poses.push_back({frame.position, frame.rotation});
  }
  return poses;
}

// Converts each radius with StoredRadius and keeps the order, so entry i still belongs to waypoint
// i.
std::vector<float> Stored(const std::vector<float>& radii) {
  std::vector<float> stored;
  for (float r : radii) stored.push_back(StoredRadius(r));
  return stored;
}

/// Waypoint objects and per-waypoint data of one path, written into any record with the track's field names.
template <typename Data>
void FillPath(ObjectFactory& factory, GameObject& parent, const PathData& path, Data& data) {
  // The main track's manager and a sub-track's record both pass through here, so a field added to
  // this function must exist in both types. Each call makes its own three containers under the
  // given parent, which is why the waypoint names can repeat from path to path.
  data.waypointsSerialized = factory.Poses(factory.Make("Waypoints", &parent), "WP_", CentrePoses(path));
  data.waypointsLeftSerialized = factory.Poses(factory.Make("WaypointsLeft", &parent), "L_", path.left);
  data.waypointsRightSerialized = factory.Poses(factory.Make("WaypointsRight", &parent), "R_", path.right);
  // These values are indices into the left and right lists written just above, so maps and lists
  // must come from the same PathData.
  data.currentWaypointLeft1 = path.leftMap;
  data.currentWaypointRight1 = path.rightMap;
  data.SegmentDistanceFromStart1 = path.distance;
  data.radius1 = Stored(path.radius);
  data.radiusHill1 = Stored(path.radiusHill);
  data.bankedAngle1 = path.bank;
  data.numSegments = static_cast<int>(path.size());
}

}  // namespace

// Takes the radii as sampled, infinite on straights, and not in the StoredRadius form that
// FillPath writes to the scene.
ReferencePath ReferencePathOf(const PathData& path) {
  ReferencePath reference;
  reference.closed = path.closed;
  for (const RoadFrame& frame : path.centre) reference.positions.push_back(frame.position);
  reference.radius = path.radius;
  reference.radiusHill = path.radiusHill;
  reference.bank = path.bank;
  return reference;
}

engine::DataValue BuildTrackObjects(const TrackLayout& layout, const ReferenceLapResult& referenceLap) {
  const TrackDescription& description = layout.description;
  ObjectFactory factory;
  GameObject& managerRoot = factory.Make(kManagerRootName, nullptr);
  VornWPManager& waypoints = factory.Add<VornWPManager>(managerRoot);
  VornManager& manager = factory.Add<VornManager>(managerRoot);
  // Both managers sit on the same root object, and the handle lets one reach the other's waypoint
  // data.
  manager.waypointsManager = Handle<VornWPManager>(&waypoints);

  GameObject& trackRoot = factory.Make(kTrackRootName, nullptr);
  TrackInfo& info = factory.Add<TrackInfo>(trackRoot);
  info.trackName = description.name;
  info.sceneName = description.scene;
  info.timeTrial = description.timeTrial;
  info.style = description.style;
  info.surface = description.surface;
  info.closed = description.closed;
  // This is the chord length from waypoint to waypoint, the same measure as the distances stored
  // by FillPath.
  info.lapLength = layout.main.length();
  // Counts the standing grid alone; the rolling grid is written further down but has no count
  // here.
  info.gridSlots = static_cast<int>(layout.standingGrid.size());
  info.referenceLapTime = referenceLap.lapTime;
  info.referenceMu = description.referenceCar.mu;
  info.referenceTopSpeed = description.referenceCar.topSpeed;
  info.referenceAccel = description.referenceCar.accel;
  info.referenceBrake = description.referenceCar.brake;

  // ---- main track ----
  FillPath(factory, managerRoot, layout.main, waypoints);
  waypoints.trackDataPrepared = true;
  waypoints.AutoClose = layout.main.closed;
  factory.Gate(trackRoot, layout.lapLine);
  GameObject& checkpoints = factory.Make("CheckPoints", &trackRoot);
  for (const CheckpointPlacement& placement : layout.checkpoints) {
    GameObject* gate = nullptr;
    // Gate sets the pointer on each call that passes one, so it can be dereferenced straight away.
    // The checkpoint component then shares its object with the gate.
    factory.Gate(checkpoints, placement.gate, &gate);
    VornCheckPoints& checkpoint = factory.Add<VornCheckPoints>(*gate);
    checkpoint.myCheckPointNumber = placement.number;
    checkpoint.checkPointExtraTime = placement.extraTime;
    checkpoint.myCheckPointWaypoint = placement.waypoint;
    // The list follows the layout's order, while the checkpoint's number comes from its placement
    // and is not derived from the list index.
    waypoints.checkPoints.emplace_back(&checkpoint);
  }

  // ---- pit lane ----
  if (layout.pit) {
    const PitLaneLayout& pit = *layout.pit;
    // A layout without a pit lane leaves all these fields at their defaults and gets no PitLane or
    // Pits objects.
    waypoints.pitsActive = true;
    waypoints.pitoffset1 = pit.boxOffset;
    waypoints.pitEntrance1 = pit.entrance;
    waypoints.pitExit1 = pit.exit;
    waypoints.numsegmentsPit1 = static_cast<int>(pit.waypoints.size());
    waypoints.pitStopSector1 = pit.stopSector;
    waypoints.initalPitNumber = pit.firstBox;
    waypoints.finalPitNumber = pit.lastBox;
    GameObject& lane = factory.Make("PitLane", &managerRoot);
    for (size_t k = 0; k < pit.waypoints.size(); ++k) {
      const int index = static_cast<int>(k);
      // Both ends are inclusive. With firstBox 5 and lastBox 14, waypoint 4 is PitWP_004, waypoint
      // 5 is PitBox_01, waypoint 14 is PitBox_10 and waypoint 15 is PitWP_015.
      const bool box = index >= pit.firstBox && index <= pit.lastBox;
      const std::string name = box ? Numbered("PitBox_", static_cast<size_t>(index - pit.firstBox + 1), 2)
                                   : Numbered("PitWP_", k, 3);
      GameObject& object = factory.Make(name, &lane, pit.waypoints[k]);
      if (box) {
        // The box a car stops in: beside the lane on the box side.
        TrackGate& gate = factory.Add<TrackGate>(object);
        gate.kind = "pitBox";
        gate.size = {4.0f, 2.0f, 6.0f};
        // Only the gate volume is shifted sideways. The object stays at its lane waypoint, and the
        // same signed offset is stored in pitoffset1.
        gate.center = {pit.boxOffset, 0.5f, 0.0f};
      }
      // Boxes and plain waypoints go into one list, so its indices are lane indices and agree with
      // initalPitNumber and finalPitNumber.
      waypoints.waypointsPitsSerialized.emplace_back(&object.transform());
    }
    GameObject& gates = factory.Make("Pits", &trackRoot);
    factory.Gate(gates, pit.entranceGate);
    factory.Gate(gates, pit.exitGate);
  }

  // ---- sub-tracks ----
  if (!layout.subTracks.empty()) {
    GameObject& subRoot = factory.Make("SubTracks", &managerRoot);
    for (size_t b = 0; b < layout.subTracks.size(); ++b) {
      const SubTrackLayout& sub = layout.subTracks[b];
      // The entrance gate's parent carries the branch number after its first nine characters.
      GameObject& branch = factory.Make("SubTrack_" + std::to_string(b + 1), &subRoot);
      // Filled locally and moved into the manager at the end of the loop body. Objects are
      // numbered from 1 and records from 0, so SubTrack_1 belongs to mainManager[0].
      VornSubTrackData data;
      FillPath(factory, branch, sub.path, data);
      data.mainTrackInitialWaypoint = sub.initialWaypoint;
      data.mainTrackEndWaypoint = sub.endWaypoint;
      data.myMainTrackInitial = sub.fromTrack;
      data.myMainTrackEnd = sub.toTrack;
      data.isOpen = sub.open;
      data.myTotalDistance = sub.totalDistance;
      data.avarageRadiusForSpeedSubTrack = sub.averageRadius;
      data.avarageRadiusForSpeedMainTrack = sub.averageRadiusMain;
      data.myRealMainTrackInitialWaypoint = sub.realInitialWaypoint;
      data.myRealMainTrackEndWaypoint = sub.realEndWaypoint;
      data.myEntranceWP = sub.entranceWaypoint;
      factory.Gate(branch, sub.entranceGate);
      // Must stay the last use of data, since the move empties its lists. Pushing once per branch
      // in layout order keeps records and SubTrack_ numbers in step.
      manager.mainManager.push_back(std::move(data));
    }
  }

  // ---- grid ----
  GameObject& grid = factory.Make("Grid", &trackRoot);
  // Both grids use the same Slot_ names, counted from Slot_0000, so a slot can only be told apart
  // by its parent.
  factory.Poses(factory.Make("GridPositionsCars", &grid), "Slot_", layout.standingGrid);
  factory.Poses(factory.Make("GridPositionsCarsRollingStart", &grid), "Slot_", layout.rollingGrid);

  // ---- roads, racing line, minimap, scenery ----
  GameObject& roads = factory.Make("Roads", &trackRoot);
  // One ground is chosen for the whole track, so the concrete pit lane has the same surroundings
  // as the main road.
  const std::string ground = GroundOfStyle(description.style, description.surface);
  factory.Road(roads, layout.mainRoad, description.surface, ground);
  if (layout.pit) factory.Road(roads, layout.pit->road, "concrete", ground);
  for (const SubTrackLayout& sub : layout.subTracks) factory.Road(roads, sub.road, description.surface, ground);

  GameObject& line = factory.Make("RacingLine", &trackRoot);
  for (size_t i = 0; i < layout.main.size(); ++i) {
    const RoadFrame& frame = layout.main.centre[i];
    // Raised 2 cm along the road's own up vector, not straight up, so the strip clears the surface
    // evenly on banked stretches too.
    GameObject& piece = factory.Make(Numbered("RacingLine_", i, 4), &line, {frame.position + frame.up * 0.02f, frame.rotation});
    VornraceLineRenderer& racingLine = factory.Add<VornraceLineRenderer>(piece);
    racingLine.myNumber = static_cast<int>(i);
    // The strip reaches the next waypoint (the first one again at the end of a closed lap).
    if (i + 1 < layout.main.size() || layout.main.closed) {
      // With 500 waypoints on a closed lap, piece 499 gets (499 + 1) % 500 = 0 and so ends at the
      // first waypoint. On an open track the last piece is skipped and keeps its default stripEnd.
      const RoadFrame& next = layout.main.centre[(i + 1) % layout.main.size()];
      // The offset is turned into the piece's own frame. It is taken between the two unraised
      // waypoints, so adding it to the raised piece keeps the 2 cm lift at the far end.
      racingLine.stripEnd = engine::Quaternion::Inverse(frame.rotation) * (next.position - frame.position);
    }
  }

  GameObject& miniMap = factory.Make("MiniMap", &trackRoot);
  // Thins long tracks: 1250 waypoints give a step of 6 and 209 points, while fewer than 400 keep
  // every waypoint. Below 200 the division gives 0, and without the minimum of 1 the loop would
  // never advance.
  const size_t every = std::max<size_t>(1, layout.main.size() / 200);
  for (size_t i = 0, point = 0; i < layout.main.size(); i += every, ++point) {
    factory.Make(Numbered("Point_", point, 3), &miniMap, {layout.main.centre[i].position, {}});
  }
  engine::LineRenderer& outline = factory.Add<engine::LineRenderer>(miniMap);
  MiniMap& map = factory.Add<MiniMap>(miniMap);
  // The outline and the map share the MiniMap object, whose children are the points made above.
  map.lineRendere = &outline;
  map.TrackPath = &miniMap;

  GameObject& scenery = factory.Make("Scenery", &trackRoot);
  for (size_t i = 0; i < layout.props.size(); ++i) {
    const PropPlacement& placement = layout.props[i];
    // Only yaw is applied, so a prop stands upright whatever the slope of the ground.
    GameObject& object = factory.Make(Numbered("Prop_", i, 3), &scenery,
                                      {placement.position, engine::Quaternion::Euler(0.0f, placement.yaw, 0.0f)});
    TrackProp& prop = factory.Add<TrackProp>(object);
    prop.kind = placement.kind;
    prop.size = placement.size;
    prop.solid = placement.solid;
  }

  // Everything built above hangs below one of these two roots. An object made with a null parent
  // would have to be added to this list.
  engine::DataValue saved = engine::SaveObjects({&managerRoot, &trackRoot});
  factory.world().Shutdown();
  return saved;
}

// Takes the track by value and returns it with copies of the base objects appended; the base is
// left unchanged. If either \"objects\" list is absent, or the base's is not an array, an error is
// added and the track comes back as it was.
engine::DataValue MergeWithBase(engine::DataValue track, const engine::DataValue& base, std::vector<std::string>& errors) {
  engine::DataValue* objects = track.Find("objects");
  const engine::DataValue* baseObjects = base.Find("objects");
  if (!objects || !baseObjects || !baseObjects->IsArray()) {
    errors.push_back("the race-scene base file has no \"objects\" list");
    return track;
  }
  for (const engine::DataValue& object : baseObjects->AsArray()) {
    const std::string name = object.StringOr("name", "");
    // A base object with one of these names would give the scene two roots of the same name. It is
    // reported and left out, and the remaining objects are still merged.
    if (name == kManagerRootName || name == kTrackRootName) {
      errors.push_back("the race-scene base file has a root object named \"" + name +
                       "\", which the track builder writes itself");
      continue;
    }
    objects->Push(object);
  }
  return track;
}

}  // namespace vorn
