// The waypoint manager's load: the class-wide copy of prepared data, the error for a scene whose
// data was never prepared, the error for inconsistent data, and the sub-track records.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataValue.h"
#include "platform/data/SceneFiles.h"
#include "platform/scene/World.h"
#include "race/car/RaceCarTypes.h"
#include "race/control/RaceControlTypes.h"
#include "race/track/RaceTrackTypes.h"
#include "race/track/TrackRadius.h"
#include "race/track/VornManager.h"
#include "race/track/VornWPManager.h"

namespace vorn {
namespace {

using engine::LogLevel;

/// A three-waypoint closed track; `managerFields` is spliced into the manager's fields.
std::string TrackScene(const std::string& managerFields) {
  // The text is spliced in raw, so managerFields must be a comma-separated run of JSON members
  // with no outer braces and no trailing comma. The waypoints are children of the manager's own
  // object, which is why the references in kPreparedFields take the form "VornManager/WP_0".
  return R"({ "objects": [ { "name": "VornManager",
    "components": [ { "type": "VornWPManager", "fields": { )" +
         managerFields + R"( } },
                    { "type": "VornManager", "fields": {
                        "waypointsManager": { "ref": "VornManager" },
                        "mainManager": [ { "numSegments": 1, "radius1": [1e30], "radiusHill1": [80],
                                           "isOpen": false, "myEntranceWP": 2 } ] } } ],
    "children": [
      { "name": "WP_0", "transform": { "position": [0, 0, 0] } },
      { "name": "WP_1", "transform": { "position": [0, 0, 10] } },
      { "name": "WP_2", "transform": { "position": [10, 0, 5] } },
      { "name": "L_0" }, { "name": "R_0" } ] } ] })";
}

// A consistent set: numSegments and the per-waypoint arrays all agree with the three waypoints,
// and each left or right index is 0 because there is one waypoint on each side. It ends without a
// comma so that a test can append further members. JSON has no literal for infinity, so 1e30 takes
// its place.
constexpr const char* kPreparedFields = R"(
  "trackDataPrepared": true, "numSegments": 3, "AutoClose": true,
  "waypointsSerialized": [ { "ref": "VornManager/WP_0" }, { "ref": "VornManager/WP_1" }, { "ref": "VornManager/WP_2" } ],
  "waypointsLeftSerialized": [ { "ref": "VornManager/L_0" } ],
  "waypointsRightSerialized": [ { "ref": "VornManager/R_0" } ],
  "currentWaypointLeft1": [0, 0, 0], "currentWaypointRight1": [0, 0, 0],
  "SegmentDistanceFromStart1": [0, 10, 30], "radius1": [1e30, 50, 50], "radiusHill1": [1e30, 1e30, 120],
  "bankedAngle1": [0, 5, 5],
  "pitsActive": true, "waypointsPitsSerialized": [ { "ref": "VornManager/WP_1" } ],
  "pitEntrance1": 2, "pitExit1": 1, "numsegmentsPit1": 1, "pitStopSector1": 2)";

// GoogleTest constructs a new fixture for each test, so the world and the log capture start fresh,
// while the component registry is process-wide and is registered into again every time.
class VornWPManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    engine::RegisterPlatformTypes(registry);
    RegisterRaceTrackTypes(registry);
    RegisterRaceCarTypes(registry);
    RegisterRaceControlTypes(registry);
  }

  // A failed ASSERT here returns from Load only, not from the calling test, whose later checks
  // still run. Objects are all built before any is activated.
  void Load(const std::string& json) {
    std::string error;
    auto data = engine::DataValue::Parse(json, &error);
    ASSERT_TRUE(data) << error;
    auto created = engine::BuildObjects(world_, *data, "test scene", world_.scenes().activeScene().handle);
    world_.ActivateLoaded(created);
  }

  engine::World world_;
  engine::LogCapture log_{true};
};

TEST_F(VornWPManagerTest, UnpreparedSceneLogsTheErrorAndLeavesNoTrack) {
  // Without these entries the emptiness checks below would also pass if the failed load never
  // touched the track.
  VornWPManager::Track(world_).waypoints.resize(4);  // left over from an earlier scene
  // The trackDataPrepared member is left out, unlike in kPreparedFields.
  Load(TrackScene(R"("numSegments": 0)"));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, VornWPManager::kNotPreprocessedError));
  EXPECT_EQ(log_.Count(LogLevel::Error), 1);
  EXPECT_TRUE(VornWPManager::Track(world_).waypoints.empty());
  EXPECT_TRUE(VornWPManager::Track(world_).SegmentDistanceFromStart.empty());
}

TEST_F(VornWPManagerTest, PreparedDataIsCopiedClassWideWithInfiniteRadiiRestored) {
  Load(TrackScene(kPreparedFields));
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);
  // ASSERT rather than EXPECT, because the lines below index into the arrays.
  ASSERT_EQ(VornWPManager::Track(world_).waypoints.size(), 3u);
  EXPECT_EQ(VornWPManager::Track(world_).waypoints[2]->gameObject().name(), "WP_2");
  EXPECT_EQ(VornWPManager::Track(world_).SegmentDistanceFromStart.back(), 30.0f);
  // 1e30 comes back as a true infinity, while an ordinary radius such as 50 passes through
  // unchanged.
  EXPECT_TRUE(std::isinf(VornWPManager::Track(world_).radius[0]));
  EXPECT_EQ(VornWPManager::Track(world_).radius[1], 50.0f);
  EXPECT_TRUE(std::isinf(VornWPManager::Track(world_).radiusHill[1]));
  EXPECT_EQ(VornWPManager::Track(world_).radiusHill[2], 120.0f);
  EXPECT_EQ(VornWPManager::Track(world_).bankedAngle[1], 5.0f);
  EXPECT_EQ(VornWPManager::Track(world_).pitEntrance, 2);
  EXPECT_EQ(VornWPManager::Track(world_).pitExit, 1);
  EXPECT_EQ(VornWPManager::Track(world_).pitStopSector, 2);
  ASSERT_EQ(VornWPManager::Track(world_).waypointsPits.size(), 1u);

  auto* manager = world_.FindObjectOfType<VornManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->waypointsManager);
  ASSERT_EQ(manager->mainManager.size(), 1u);
  // The sub-track records get the same treatment: 1e30 becomes infinite and the hill radius of 80
  // stays.
  EXPECT_TRUE(std::isinf(manager->mainManager[0].radius1[0]));
  EXPECT_EQ(manager->mainManager[0].radiusHill1[0], 80.0f);
  EXPECT_FALSE(manager->mainManager[0].isOpen);
  EXPECT_EQ(manager->mainManager[0].myEntranceWP, 2);

  // The copy belongs to this scene: destroying the manager empties it.
  world_.DestroyImmediate(manager->gameObject());
  EXPECT_TRUE(VornWPManager::Track(world_).waypoints.empty());
}

TEST_F(VornWPManagerTest, InconsistentDataIsRefusedWithAReason) {
  // Each change repeats a key already in kPreparedFields, and the expected reasons hold only if
  // the later value wins. With one left waypoint, index 1 is already out of range; with three main
  // waypoints, so is a pit exit of 3.
  const struct {
    const char* change;
    const char* reason;
  } cases[] = {
      {R"(, "radius1": [50, 50])", "radius1 has 2 entries for 3 waypoints"},
      {R"(, "numSegments": 4)", "numSegments is 4 but there are 3 waypoints"},
      {R"(, "currentWaypointLeft1": [0, 1, 0])", "currentWaypointLeft1 names a left waypoint that does not exist"},
      {R"(, "pitExit1": 3)", "the pit lane has no waypoints or its entrance or exit is not a main-track waypoint"},
  };
  for (const auto& c : cases) {
    // All cases share one world and one log, so the errors of the previous round must go before
    // this one is judged.
    log_.Clear();
    Load(TrackScene(std::string(kPreparedFields) + c.change));
    EXPECT_TRUE(log_.Contains(LogLevel::Error, std::string("The track data of \"VornManager\" is inconsistent (") +
                                                   c.reason + "); the track builder must prepare it again."))
        << c.change;
    // Even when a single array is at fault, the waypoints are not kept either: the data is taken
    // whole or not at all.
    EXPECT_TRUE(VornWPManager::Track(world_).waypoints.empty()) << c.change;
  }
}

}  // namespace
}  // namespace vorn
