// The shipped race-scene base on a small prepared track: loaded headless it places the player's
// car and seven AI cars on distinct grid slots, counts down and starts the race.

#include <fstream>
#include <set>
#include <sstream>

#include "RaceSceneFixture.h"
#include "platform/data/DataValue.h"
#include "platform/data/SceneFiles.h"
#include "platform/physics/PhysicsWorld.h"
#include "race/common/RaceState.h"
#include "race/player/RacePlayerTypes.h"
#include "race/car/VornCarControllerAI.h"

namespace vorn {
namespace {

using test_support::RaceSceneTest;

/// A prepared straight track of 30 waypoints with a ten-slot grid, in the layout the track builder writes.
std::string TrackObjects() {
  // One loop fills all five lists, so each has 30 entries. The count must agree with numSegments
  // in the text below; change both together.
  std::string waypoints, refs, distances, zeros, infinite;
  for (int i = 0; i < 30; ++i) {
    const std::string sep = i ? ", " : "";
    // Waypoint i stands at z = 10 * i, from 0 for WP_0 to 290 for WP_29, and the distances list
    // repeats the same numbers.
    waypoints += sep + R"({ "name": "WP_)" + std::to_string(i) + R"(", "transform": { "position": [0, 0, )" +
                 std::to_string(10 * i) + "] } }";
    // The reference is a path of object names from the root, so it must match the names and
    // nesting written in the scene text below.
    refs += sep + R"({ "ref": "VornManager/Waypoints/WP_)" + std::to_string(i) + R"(" })";
    distances += sep + std::to_string(10 * i);
    zeros += sep + "0";
    // A radius this large stands for a straight: no bend and no hill.
    infinite += sep + "1e30";
  }
  std::string slots;
  // Even slots go to x = -3 and odd ones to x = 3, each 4 m behind the one before: Slot_0 at z =
  // -6, Slot_9 at z = -42, all behind waypoint 0.
  for (int k = 0; k < 10; ++k) {
    slots += std::string(k ? ", " : "") + R"({ "name": "Slot_)" + std::to_string(k) +
             R"(", "transform": { "position": [)" + (k % 2 ? "3" : "-3") + ", 0, " + std::to_string(-6 - 4 * k) + "] } }";
  }
  // The zeros also serve as indices: each segment points to entry 0 of the left and right lists,
  // which hold just L_0 and R_0.
  return R"([ { "name": "VornManager",
      "components": [ { "type": "VornWPManager", "fields": { "trackDataPrepared": true, "numSegments": 30,
          "waypointsSerialized": [)" + refs + R"(],
          "waypointsLeftSerialized": [ { "ref": "VornManager/L_0" } ], "waypointsRightSerialized": [ { "ref": "VornManager/R_0" } ],
          "currentWaypointLeft1": [)" + zeros + R"(], "currentWaypointRight1": [)" + zeros + R"(],
          "SegmentDistanceFromStart1": [)" + distances + R"(], "radius1": [)" + infinite + R"(],
          "radiusHill1": [)" + infinite + R"(], "bankedAngle1": [)" + zeros + R"(] } },
        { "type": "VornManager", "fields": { "waypointsManager": { "ref": "VornManager" } } } ],
      "children": [ { "name": "Waypoints", "children": [)" + waypoints + R"(] }, { "name": "L_0" }, { "name": "R_0" } ] },
    { "name": "Track", "children": [ { "name": "StartFinishLine" }, { "name": "Grid", "children": [
        { "name": "GridPositionsCars", "children": [)" + slots + R"(] },
        { "name": "GridPositionsCarsRollingStart" } ] } ] } ])";
}

// Joins the generated track and the shipped base into one scene file, loads it through the normal
// scene loader and then follows the race past its countdown.
TEST_F(RaceSceneTest, BaseSceneOnATrackPlacesEightCarsAndStartsTheRace) {
  // Three templates have to serve eight cars, so some are used more than once.
  WriteCar("Cars", "Alpha");
  WriteCar("Cars", "Beta");
  WriteCar("PoliceCars", "Cruiser");
  // The base dresses every car with the shipped name label.
  std::filesystem::create_directories(dir_.Path() / "resources" / "Labels");
  std::filesystem::copy_file(std::filesystem::path(VORN_DATA_DIR) / "resources" / "Labels" / "DriverNameLabel.json",
                             dir_.Path() / "resources" / "Labels" / "DriverNameLabel.json");
  std::ifstream baseFile(std::string(VORN_DATA_DIR) + "/scenes/base/RaceBase.json");
  ASSERT_TRUE(baseFile) << "the race-scene base file is missing";
  std::stringstream baseText;
  baseText << baseFile.rdbuf();
  std::optional<engine::DataValue> base = engine::DataValue::Parse(baseText.str());
  std::optional<engine::DataValue> track = engine::DataValue::Parse(TrackObjects());
  ASSERT_TRUE(base && track);
  // The base's objects are appended to the track's array, giving a single object list with the
  // track first.
  for (const engine::DataValue& object : base->Find("objects")->AsArray()) {
    track->AsArray().push_back(object);
  }
  engine::DataValue scene;
  scene.Set("objects", *track);
  const std::filesystem::path file = dir_.Path() / "Race.json";
  std::ofstream(file) << scene.Dump(2);

  // The fixture registers only the race types. These must be known before the load, because the
  // base carries components of them.
  RegisterRacePlayerTypes(engine::ComponentRegistry::Global());  // the race camera's keys, hint and sounds
  std::filesystem::copy(std::filesystem::path(VORN_DATA_DIR) / "resources" / "Audio", dir_.Path() / "resources" / "Audio");
  world_.AddService<engine::PhysicsWorld>();  // the cars' depth points look ahead with ray casts
  ASSERT_TRUE(engine::LoadSceneFile(world_, file, world_.scenes().activeScene().handle));
  const std::vector<VornCarControllerAI*> cars = world_.FindObjectsOfType<VornCarControllerAI>();
  // No frame has run yet, so the cars must already be placed by the load itself.
  ASSERT_EQ(cars.size(), 8u);
  std::set<int> slots;
  for (const VornCarControllerAI* ai : cars) slots.insert(ai->myGridPosition);
  // The set drops repeats: eight entries for eight cars means no two share one of the ten slots.
  EXPECT_EQ(slots.size(), 8u);
  const VornLevelLoadVariables* settings = VornLevelLoadVariables::Instance(world_);
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->laps, 3);
  EXPECT_GE(settings->driversNames.size(), 20u);
  EXPECT_EQ(settings->driverSettings.size(), 3u);

  EXPECT_FALSE(RaceState::Of(world_).canRace);
  // 250 frames of 0.02 s leave two seconds to spare after the countdown.
  world_.RunFrames(250, 0.02f);  // 5 s: the three-second countdown is over
  EXPECT_TRUE(RaceState::Of(world_).canRace);
  EXPECT_EQ(VornStatistics::Instance(world_)->OpponentsVar.size(), 8u);
  // Going through the entries one by one puts the text of each error in the test's output. The
  // fixture's capture also covers the load.
  for (const engine::LogEntry& entry : log_.Entries()) {
    EXPECT_NE(entry.level, engine::LogLevel::Error) << entry.text;
  }
}

}  // namespace
}  // namespace vorn
