#pragma once
// A small race scene built in code for the navigator tests: a race manager with its waypoint
// manager and a track of centre, left and right waypoints (straight along +z or a circle), the
// statistics component (its countdown held), and cars made of an input adapter, a driver and a
// navigator. Frames step with the injected clock, 0.02 s per physics step.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "race/common/RaceState.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornDrivetrain.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/control/VornStatistics.h"
#include "race/track/VornCheckPoints.h"
#include "race/track/VornManager.h"
#include "race/track/VornSubTrackData.h"
#include "race/track/VornWPManager.h"

namespace vorn::testing {

constexpr float kStep = 0.02f;  // s
constexpr float kInfinite = std::numeric_limits<float>::infinity();

/// One waypoint: where it stands and which way the road runs (yaw, degrees, 0 = +z).
struct TrackPoint {
  engine::Vector3 position;
  float yawDegrees = 0.0f;
};

/// `count` waypoints `spacing` m apart along +z from `start`.
inline std::vector<TrackPoint> StraightTrack(int count, float spacing, engine::Vector3 start = {}) {
  std::vector<TrackPoint> points;
  for (int i = 0; i < count; ++i) {
    points.push_back({start + engine::Vector3{0.0f, 0.0f, spacing * static_cast<float>(i)}, 0.0f});
  }
  return points;
}

/// `count` waypoints on a right-hand circle of `radius` m through the origin, starting along +z.
inline std::vector<TrackPoint> CircleTrack(int count, float radius) {
  std::vector<TrackPoint> points;
  for (int i = 0; i < count; ++i) {
    const float angle = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(count);
    points.push_back({{radius - radius * std::cos(angle), 0.0f, radius * std::sin(angle)}, angle * 57.2957795f});
  }
  return points;
}

/// A car of the scene.
struct Car {
  engine::GameObject* object = nullptr;
  VornCarControllInput* input = nullptr;
  VornCarControllerAI* ai = nullptr;
  VornNavigateTWaypoints* nav = nullptr;

  /// Puts the car at `position` facing `yawDegrees`.
  void Place(engine::Vector3 position, float yawDegrees = 0.0f) const {
    object->transform().SetPositionAndRotation(position, engine::Quaternion::Euler(0.0f, yawDegrees, 0.0f));
  }
};

class NavigatorFixture : public ::testing::Test {
 protected:
  /// Builds the track; distances default to the chord lengths from waypoint 0.
  void BuildTrack(const std::vector<TrackPoint>& points, bool closed = true, float halfWidth = 6.0f,
                  std::vector<float> distances = {}) {
    engine::GameObject& root = world.CreateGameObject("VornManager");
    root.SetActive(false);
    engine::GameObject& centreFolder = Child(root, "Waypoints");
    engine::GameObject& leftFolder = Child(root, "WaypointsLeft");
    engine::GameObject& rightFolder = Child(root, "WaypointsRight");
    waypointManager = root.AddComponent<VornWPManager>();
    manager = root.AddComponent<VornManager>();
    const int count = static_cast<int>(points.size());
    for (int i = 0; i < count; ++i) {
      const engine::Quaternion rotation = engine::Quaternion::Euler(0.0f, points[i].yawDegrees, 0.0f);
      const engine::Vector3 right = rotation * engine::Vector3{1.0f, 0.0f, 0.0f};
      waypointManager->waypointsSerialized.emplace_back(
          &Waypoint(centreFolder, "WP_" + std::to_string(i), points[i].position, rotation));
      waypointManager->waypointsLeftSerialized.emplace_back(
          &Waypoint(leftFolder, "L_" + std::to_string(i), points[i].position - right * halfWidth, rotation));
      waypointManager->waypointsRightSerialized.emplace_back(
          &Waypoint(rightFolder, "R_" + std::to_string(i), points[i].position + right * halfWidth, rotation));
      waypointManager->currentWaypointLeft1.push_back(i);
      waypointManager->currentWaypointRight1.push_back(i);
      waypointManager->radius1.push_back(kInfinite);
      waypointManager->radiusHill1.push_back(kInfinite);
      waypointManager->bankedAngle1.push_back(0.0f);
    }
    if (distances.empty()) {
      distances.push_back(0.0f);
      for (int i = 1; i < count; ++i) {
        distances.push_back(distances.back() + engine::Vector3::Distance(points[i].position, points[i - 1].position));
      }
    }
    waypointManager->SegmentDistanceFromStart1 = distances;
    waypointManager->numSegments = count;
    waypointManager->AutoClose = closed;
    waypointManager->trackDataPrepared = true;
    manager->waypointsManager = waypointManager;
    managerObject = &root;
  }

  /// A pit lane of `points` leaving at main waypoint `entrance` and rejoining at `exit`. Call
  /// before Activate.
  void AddPitLane(const std::vector<TrackPoint>& points, int entrance, int exit, int stopSector = 2) {
    engine::GameObject& folder = Child(*managerObject, "PitLane");
    for (size_t i = 0; i < points.size(); ++i) {
      waypointManager->waypointsPitsSerialized.emplace_back(
          &Waypoint(folder, "PitWP_" + std::to_string(i), points[i].position,
                    engine::Quaternion::Euler(0.0f, points[i].yawDegrees, 0.0f)));
    }
    waypointManager->pitsActive = true;
    waypointManager->pitEntrance1 = entrance;
    waypointManager->pitExit1 = exit;
    waypointManager->numsegmentsPit1 = static_cast<int>(points.size());
    waypointManager->pitStopSector1 = stopSector;
    waypointManager->initalPitNumber = 0;
    waypointManager->finalPitNumber = static_cast<int>(points.size()) - 1;
  }

  /// A sub-track through `points`, leaving track `from` at waypoint `initial` and rejoining track
  /// `to` at waypoint `end`. Call before Activate.
  VornSubTrackData& AddSubTrack(const std::vector<TrackPoint>& points, int from, int initial, int to, int end) {
    engine::GameObject& folder = Child(*managerObject, "SubTrack_" + std::to_string(manager->mainManager.size() + 1));
    VornSubTrackData branch;
    float distance = 0.0f;
    for (size_t i = 0; i < points.size(); ++i) {
      const engine::Quaternion rotation = engine::Quaternion::Euler(0.0f, points[i].yawDegrees, 0.0f);
      const engine::Handle<engine::Transform> waypoint =
          &Waypoint(folder, "SWP_" + std::to_string(i), points[i].position, rotation);
      branch.waypointsSerialized.push_back(waypoint);
      branch.waypointsLeftSerialized.push_back(waypoint);
      branch.waypointsRightSerialized.push_back(waypoint);
      branch.currentWaypointLeft1.push_back(static_cast<int>(i));
      branch.currentWaypointRight1.push_back(static_cast<int>(i));
      if (i > 0) {
        distance += engine::Vector3::Distance(points[i].position, points[i - 1].position);
      }
      branch.SegmentDistanceFromStart1.push_back(distance);
      branch.radius1.push_back(kInfinite);
      branch.radiusHill1.push_back(kInfinite);
      branch.bankedAngle1.push_back(0.0f);
    }
    branch.numSegments = static_cast<int>(points.size());
    branch.myMainTrackInitial = from;
    branch.mainTrackInitialWaypoint = initial;
    branch.myMainTrackEnd = to;
    branch.mainTrackEndWaypoint = end;
    manager->mainManager.push_back(branch);
    return manager->mainManager.back();
  }

  /// Creates the track objects (the class-wide track data is copied) and the statistics.
  void Activate() {
    if (managerObject) {
      managerObject->SetActive(true);
    }
    engine::GameObject& statisticsObject = world.CreateGameObject("Statistics");
    statisticsObject.SetActive(false);
    statistics = statisticsObject.AddComponent<VornStatistics>();
    statistics->startRaceManually = true;
    statisticsObject.SetActive(true);
  }

  /// A car at `position` facing `yawDegrees`; `human` sets the adapter's carPilot; with
  /// `withDrivetrain` the car has the built-in drivetrain (no body, so it never moves by itself).
  /// The car is in the standings; its first frame has not run yet.
  Car AddCar(engine::Vector3 position, float yawDegrees = 0.0f, bool human = false, bool withDrivetrain = false) {
    Car car;
    car.object = &world.CreateGameObject("Car_" + std::to_string(cars.size()));
    car.object->SetActive(false);
    car.Place(position, yawDegrees);
    if (withDrivetrain) {
      car.object->AddComponent<VornDrivetrain>();
    }
    car.input = car.object->AddComponent<VornCarControllInput>();
    car.input->carPilot = human;
    car.ai = car.object->AddComponent<VornCarControllerAI>();
    car.ai->lookAheadDistance = 10.0f;
    car.nav = car.object->AddComponent<VornNavigateTWaypoints>();
    car.object->SetActive(true);
    if (statistics) {
      statistics->AddOpponent(car.ai);
    }
    cars.push_back(car);
    return car;
  }

  /// One frame without a physics step (runs the first-frame hooks and the per-frame update).
  void Frame() { world.Tick(0.0f); }
  /// `steps` frames of one physics step each.
  void Steps(int steps) {
    for (int i = 0; i < steps; ++i) {
      world.Tick(kStep);
    }
  }

  /// A box trigger gate named `name`, tagged `tag`, under `parent` when given.
  engine::BoxCollider& Gate(const std::string& name, const std::string& tag = "Untagged",
                            engine::GameObject* parent = nullptr) {
    engine::GameObject& gate = world.CreateGameObject(name);
    gate.SetTag(tag);
    if (parent) {
      gate.transform().SetParent(&parent->transform());
    }
    auto* box = gate.AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    return *box;
  }

  /// Tells the car's components it entered `gate`.
  void Enter(const Car& car, engine::BoxCollider& gate) { world.SendTriggerEnter(*car.object, gate); }

  /// Main-track waypoint i.
  engine::Transform& MainWaypoint(int i) { return *waypointManager->waypointsSerialized[static_cast<size_t>(i)]; }

  engine::World world;
  engine::LogCapture log{true};
  engine::GameObject* managerObject = nullptr;
  VornWPManager* waypointManager = nullptr;
  VornManager* manager = nullptr;
  VornStatistics* statistics = nullptr;
  std::vector<Car> cars;

 private:
  engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& child = world.CreateGameObject(name);
    child.transform().SetParent(&parent.transform());
    return child;
  }

  engine::Transform& Waypoint(engine::GameObject& folder, const std::string& name, engine::Vector3 position,
                              engine::Quaternion rotation) {
    engine::GameObject& waypoint = Child(folder, name);
    waypoint.transform().SetPositionAndRotation(position, rotation);
    return waypoint.transform();
  }
};

/// Counts raised events of one navigator.
struct EventLog {
  explicit EventLog(VornNavigateTWaypoints& nav) {
    nav.OnLapCompleted.Add([this] { ++lapsCompleted; });
    nav.OnLapCompletedValue.Add([this](int lap) { lapValues.push_back(lap); });
    nav.OnRaceEnded.Add([this] { ++raceEnded; });
    nav.OnEnterPits.Add([this] { ++enteredPits; });
    nav.OnExitPits.Add([this] { ++exitedPits; });
    nav.OnOverrideMaxSpeed.Add([this](bool on) { speedLimits.push_back(on); });
    nav.OnPitsStop.Add([this] { ++pitStops; });
  }
  int lapsCompleted = 0;
  std::vector<int> lapValues;
  int raceEnded = 0;
  int enteredPits = 0;
  int exitedPits = 0;
  std::vector<bool> speedLimits;
  int pitStops = 0;
};

}  // namespace vorn::testing
