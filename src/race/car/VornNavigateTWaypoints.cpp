// Creation, reset, the first frame, the per-step and per-frame hooks, path binding and the
// lookups the other navigator files share.

#include "race/car/VornNavigateTWaypoints.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "race/car/RoadBank.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornRaceStandings.h"
#include "race/common/RaceState.h"
#include "race/common/VornUtility.h"
#include "race/track/VornManager.h"
#include "race/track/VornSubTrackData.h"
#include "race/track/VornWPManager.h"

namespace vorn {

namespace {

/// Room for a branch of a branch of a branch without growing the pending list during a race.
constexpr size_t kPendingBranchCapacity = 8;

}  // namespace

// Six fields are registered by name. Handles that arrive filled are kept, because CreationStep and
// CreateMarker search or create only where a handle is still empty.
void VornNavigateTWaypoints::Register(engine::ComponentRegistry& registry) {
  using N = VornNavigateTWaypoints;
  registry.RegisterComponent<N>("VornNavigateTWaypoints")
      .Field("debugMode", &N::debugMode)
      .Field("subTrackChoosedMode", &N::subTrackChoosedMode)
      .Field("lapCounterWidth", &N::lapCounterWidth)
      .Field("currentWaypointTransform", &N::currentWaypointTransform)
      .Field("carControllerAI", &N::carControllerAI)
      .Field("carInputs", &N::carInputs);
}

// ---------------------------------------------------------------- life cycle

void VornNavigateTWaypoints::OnCreate() {
  nextTrackPath.reserve(kPendingBranchCapacity);
  CreationStep();
}

// Runs from OnCreate and again from each Initialize, so it must be repeatable: the lap, own
// transform and manager are set afresh, while the driver, input adapter and marker are kept once
// found.
void VornNavigateTWaypoints::CreationStep() {
  lap_ = 1;
  myTransform = &transform();
  if (!carControllerAI) {
    carControllerAI = gameObject().GetComponentInParent<VornCarControllerAI>(true);
  }
  // When no driver sits on this object or above it, the search widens to the whole hierarchy under
  // the root, which also reaches a driver on a sibling branch. The input adapter is looked up the
  // same way.
  if (!carControllerAI) {
    carControllerAI = transform().root().gameObject().GetComponentInChildren<VornCarControllerAI>(true);
  }
  if (!carInputs) {
    carInputs = gameObject().GetComponentInParent<VornCarControllInput>(true);
  }
  if (!carInputs) {
    carInputs = transform().root().gameObject().GetComponentInChildren<VornCarControllInput>(true);
  }
  manager = VornManager::Instance(world());

  // Must follow the assignment of myTransform, which CreateMarker dereferences without a check.
  CreateMarker();

  VornManager* raceManager = manager.Get();
  // WaypointManager() and IsClosedTrack() read this link, so an empty one is filled before the
  // path is bound. If no waypoint manager turns up, nothing is bound here, and NavigateMainBranch
  // returns early while the path is empty.
  if (raceManager && !raceManager->waypointsManager) {
    raceManager->waypointsManager = world().FindObjectOfType<VornWPManager>(true);
  }
  if (raceManager && raceManager->waypointsManager) {
    BindMainTrackFromManager(*raceManager->waypointsManager);
  }
}

void VornNavigateTWaypoints::CreateMarker() {
  if (currentWaypointTransform) {
    return;
  }
  const engine::Transform& car = *myTransform;
  engine::GameObject& marker = world().CreateGameObject(
      std::to_string(car.GetInstanceID()) + "_CurrentWP_" + car.gameObject().name(), gameObject().sceneHandle());
  // Parented to the waypoint manager and not to the car, so the car's own movement does not drag
  // the steering target along.
  if (VornWPManager* waypointManager = VornWPManager::Instance(world())) {
    marker.transform().SetParent(&waypointManager->transform());
  }
  currentWaypointTransform = &marker.transform();
}

// The indices go back to 0 without a search for the car's position. GetNearestWaypoints has to run
// afterwards if the car does not stand at the start of the path.
void VornNavigateTWaypoints::Initialize() {
  onPits = false;
  countedLapOnPits = false;
  currentTrack = 0;
  nextTrack = 0;
  waypointTimer = 0.0f;
  currentWaypoint = currentWaypointRight = currentWaypointLeft = 0;
  currentWaypointRightOnCar = currentWaypointLeftOnCar = 0;
  currentWaypointS = currentWaypointLaps = currentWaypointB = currentWaypointPit = 0;
  previousWaypoint = previousWaypointSteer = 0;
  RelativeWaypointPosition = RelativeWaypointPositionRight = RelativeWaypointPositionLeft = {};
  RelativeWaypointPositionRightOnCar = RelativeWaypointPositionLeftOnCar = {};
  RelativeWaypointPositionSideways = RelativeWaypointPositionLaps = {};
  relativeRWPosition = relativeLWPosition = {};
  nextTrackPath.clear();
  // Rebinds the main-track lists when the manager has them, so that the path matches the
  // currentTrack of 0 set above.
  CreationStep();
}

void VornNavigateTWaypoints::OnStart() {
  GetNearestWaypoints();
  SubTrackChoose();
}

void VornNavigateTWaypoints::GetNearestWaypoints() {
  // Searches the shared main-track list, not the navigator's own copy, so the resulting index is
  // valid for the bound path only while that path is the main track. With an empty list all
  // indices stay as they were.
  const WaypointList& mainTrack = VornWPManager::Track(world()).waypoints;
  const int n = static_cast<int>(mainTrack.size());
  if (n == 0 || !myTransform) {
    return;
  }
  const int a = VornUtility::GetNearestWayppoint(mainTrack, *myTransform);
  currentWaypoint = currentWaypointS = currentWaypointB = lastWaypointsForSpeed = a;
  // The speed window opens a fifth of a lap ahead and wraps at the line. With n = 100 and a = 90
  // the end is 110, which becomes 10, and FillSpeedWindow then fills 90 to 99 followed by 0 to 9.
  // One subtraction is enough, since a is below n and n / 5 is too.
  currentWaypointsForSpeed = a + n / 5;
  if (currentWaypointsForSpeed >= n) {
    currentWaypointsForSpeed -= n;
  }
  // A limit map shorter than the centre line yields index 0 instead of a read past its end.
  const auto mapAt = [a](const std::vector<int>& map) { return a < static_cast<int>(map.size()) ? map[a] : 0; };
  currentWaypointLeft = currentWaypointLeftOnCar = mapAt(VornWPManager::Track(world()).currentWaypointLeft);
  currentWaypointRight = currentWaypointRightOnCar = mapAt(VornWPManager::Track(world()).currentWaypointRight);
}

void VornNavigateTWaypoints::OnFixedStep() { RunStepSequence(); }

void VornNavigateTWaypoints::RunStepSequence() {
  inStepSequence_ = true;
  NavigateToWaypoints();
  CheckWrongWay();
  CheckRaceStatus();
  inStepSequence_ = false;
}

void VornNavigateTWaypoints::OnFrame() { UpdatePositionOnTrack(); }

void VornNavigateTWaypoints::UpdatePositionOnTrack() {
  // Paused: physics steps do not run, so the navigator keeps its state current itself.
  if (world().time().timeScale() == 0.0f && !inStepSequence_) {
    // Refreshed before the sequence runs, because NavigateMainBranch compares the target's
    // distance with this value to decide whether to advance or retreat the target.
    if (VornCarControllerAI* ai = carControllerAI.Get()) {
      ai->lookAheadDistance = ai->GetLookahead();
    }
    RunStepSequence();
  }
  // Comes after the paused step sequence, so the standing value is computed from the progress just
  // updated.
  GetCarPositionOnTrack();
}

void VornNavigateTWaypoints::OnDestroy() {
  // The marker is an object of its own outside the car, so it has to be destroyed explicitly. The
  // debug lines hang under it, and only their handles are dropped here.
  if (engine::Transform* marker = currentWaypointTransform.Get()) {
    world().Destroy(marker->gameObject());
  }
  for (auto& line : debugLines_) {
    line.Reset();
  }
}

// ---------------------------------------------------------------- path binding

void VornNavigateTWaypoints::BindPath(const WaypointList& centre, const WaypointList& right, const WaypointList& left,
                                      const std::vector<int>& leftMap, const std::vector<int>& rightMap,
                                      const std::vector<float>& distances, const std::vector<float>& radii,
                                      const std::vector<float>& crestRadii, const std::vector<float>& banks,
                                      bool closed) {
  // assign keeps the capacity, so switching between tracks stops allocating after the first lap.
  waypoints.assign(centre.begin(), centre.end());
  waypointsRight.assign(right.begin(), right.end());
  waypointsLeft.assign(left.begin(), left.end());
  managerCurrentWaypointLeft.assign(leftMap.begin(), leftMap.end());
  managerCurrentWaypointRight.assign(rightMap.begin(), rightMap.end());
  SegmentDistanceFromStart.assign(distances.begin(), distances.end());
  radius.assign(radii.begin(), radii.end());
  radiusHill.assign(crestRadii.begin(), crestRadii.end());
  bankedAngle.assign(banks.begin(), banks.end());
  // Needs waypoints and bankedAngle already copied. PlannedBank is then applied in place to each
  // result, while bankTwist is worked out from the unreduced bankedAngle.
  FillUsableBank(waypoints, bankedAngle, closed, usableBank, bankScratch_);
  for (float& bank : usableBank) {
    bank = PlannedBank(bank);
  }
  FillBankTwist(waypoints, bankedAngle, closed, bankTwist);
  // The table grows but never shrinks: after a main track of 300 waypoints, a branch of 80 leaves
  // it at 300. New slots start at the largest float, meaning no limit, until FillSpeed writes
  // them; existing slots keep their values.
  if (VornCarControllerAI* ai = carControllerAI.Get(); ai && ai->maxSpeed.size() < waypoints.size()) {
    ai->maxSpeed.resize(waypoints.size(), std::numeric_limits<float>::max());
  }
}

void VornNavigateTWaypoints::BindMainTrackFromManager(const VornWPManager& m) {
  BindPath(m.waypointsSerialized, m.waypointsRightSerialized, m.waypointsLeftSerialized, m.currentWaypointLeft1,
           m.currentWaypointRight1, m.SegmentDistanceFromStart1, m.radius1, m.radiusHill1, m.bankedAngle1,
           m.AutoClose);
}

// Takes the lists shared through VornWPManager::Track, where BindMainTrackFromManager takes the
// serialized ones of a given manager. A missing manager counts as a closed track, as in
// IsClosedTrack().
void VornNavigateTWaypoints::BindMainTrackClassWide() {
  const VornWPManager::TrackData& m = VornWPManager::Track(world());
  BindPath(m.waypoints, m.waypointsRight, m.waypointsLeft, m.currentWaypointLeft, m.currentWaypointRight,
           m.SegmentDistanceFromStart, m.radius, m.radiusHill, m.bankedAngle,
           !WaypointManager() || WaypointManager()->AutoClose);
}

// A branch is bound as open because its last waypoint does not lead back to its first;
// AdvanceTarget switches to the track in myMainTrackEnd there.
void VornNavigateTWaypoints::BindSubTrack(const VornSubTrackData& s) {
  BindPath(s.waypointsSerialized, s.waypointsRightSerialized, s.waypointsLeftSerialized, s.currentWaypointLeft1,
           s.currentWaypointRight1, s.SegmentDistanceFromStart1, s.radius1, s.radiusHill1, s.bankedAngle1,
           false);
}

// ---------------------------------------------------------------- shared lookups

VornWPManager* VornNavigateTWaypoints::WaypointManager() const {
  const VornManager* raceManager = manager.Get();
  return raceManager ? raceManager->waypointsManager.Get() : nullptr;
}

VornRaceStandings* VornNavigateTWaypoints::Standings() const { return VornRaceStandings::Of(world()); }

// Numbers start at 1 because 0 means the main track. With three entries, 1 maps to element 0 and 3
// to element 2, while 0 and 4 give nullptr. The pointer refers into the manager's vector, so it
// must not be held across a change to that vector.
const VornSubTrackData* VornNavigateTWaypoints::SubTrack(int number) const {
  const VornManager* raceManager = manager.Get();
  if (!raceManager || number < 1 || number > static_cast<int>(raceManager->mainManager.size())) {
    return nullptr;
  }
  return &raceManager->mainManager[static_cast<size_t>(number - 1)];
}

// Only looks at the last entry and leaves the list unchanged. A branch that leaves from another
// track than the current one gives nullptr even when it is open.
const VornSubTrackData* VornNavigateTWaypoints::PendingBranch() const {
  if (nextTrackPath.empty()) {
    return nullptr;
  }
  const VornSubTrackData* branch = SubTrack(nextTrackPath.back());
  return branch && branch->isOpen && branch->myMainTrackInitial == currentTrack ? branch : nullptr;
}

int VornNavigateTWaypoints::SubTrackCount() const {
  const VornManager* raceManager = manager.Get();
  return raceManager ? static_cast<int>(raceManager->mainManager.size()) : 0;
}

bool VornNavigateTWaypoints::IsClosedTrack() const {
  const VornWPManager* waypointManager = WaypointManager();
  return waypointManager ? waypointManager->AutoClose : true;
}

bool VornNavigateTWaypoints::HumanDriven() const {
  const VornCarControllInput* input = carInputs.Get();
  return input && input->carPilot;
}

bool VornNavigateTWaypoints::HasDrivetrain() const {
  const VornCarControllInput* input = carInputs.Get();
  return input && input->Drivetrain() != nullptr;
}

bool VornNavigateTWaypoints::CanBeDriven() const {
  if (HasDrivetrain()) {
    return true;
  }
  const VornCarControllerAI* ai = carControllerAI.Get();
  return ai && ai->isExternalCarPhysics();
}

// Evaluated afresh on each call, so a car with GoPits set stays on the main branch until its
// target reaches the pit entrance, and moving currentWaypoint off that index ends pit following.
// The track test matters because the same number on a sub-track names a different place.
bool VornNavigateTWaypoints::PitBranchActive() const {
  return CanBeDriven() && goPits_ && currentWaypoint == VornWPManager::Track(world()).pitEntrance && currentTrack == 0;
}

engine::Vector3 VornNavigateTWaypoints::CarOrigin() const {
  const engine::Transform* car = myTransform.Get();
  return car ? car->position() : engine::Vector3{};
}

engine::Vector3 VornNavigateTWaypoints::CarCentre() const {
  const VornCarControllerAI* ai = carControllerAI.Get();
  return ai ? ai->GetCenter() : CarOrigin();
}

// Without a marker the car's origin stands in, and CarOrigin itself falls back to the zero vector,
// so callers get a usable position without checking handles.
engine::Vector3 VornNavigateTWaypoints::MarkerPosition() const {
  const engine::Transform* marker = currentWaypointTransform.Get();
  return marker ? marker->position() : CarOrigin();
}

void VornNavigateTWaypoints::ForceStandingsUpdate() const {
  if (VornRaceStandings* standings = Standings()) {
    standings->ForceStandingsUpdate();
  }
}

float VornNavigateTWaypoints::Now() const { return world().time().time(); }

}  // namespace vorn
