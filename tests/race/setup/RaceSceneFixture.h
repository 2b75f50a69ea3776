#pragma once
// A small race scene built in code: a straight track of waypoints along +z, a grid of slots
// behind the line facing the driving direction, the level-load record, the race manager, the
// statistics and, when asked, the set-up component (which places the cars when created).
// Car templates are written by the test into a temporary resource folder; the profile store
// lives in a temporary folder too.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Resources.h"
#include "platform/scene/World.h"
#include "platform/store/ProfileStore.h"
#include "race/car/RaceCarTypes.h"
#include "race/common/VornLevelLoadVariables.h"
#include "race/control/VornStatistics.h"
#include "race/setup/RaceSetupTypes.h"
#include "race/setup/VornPlaceCars.h"
#include "race/track/RaceTrackTypes.h"
#include "race/track/VornManager.h"
#include "race/track/VornWPManager.h"
#include "support/RaceTypes.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempDirectory.h"

namespace vorn::test_support {

/// A car template: driver, input adapter on external physics (so it races without a drivetrain),
/// navigator and a 2 x 1.5 x 4 m box to measure.
inline std::string CarTemplate(const std::string& name) {
  return R"({ "objects": [ { "name": ")" + name + R"(",
    "components": [ { "type": "VornCarControllerAI" },
                    { "type": "VornCarControllInput", "fields": { "isThirdPartyPhysics": true } },
                    { "type": "VornNavigateTWaypoints", "enabled": false } ],
    "children": [ { "name": "Shell", "transform": { "position": [0, 0.75, 0], "scale": [2, 1.5, 4] },
                    "components": [ { "type": "MeshFilter", "fields": { "mesh": "Cube" } },
                                    { "type": "MeshRenderer" } ] } ] } ] })";
}

class RaceSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::RegisterRaceTypes();
    engine::ProfileStore::CloseDefault();
    std::filesystem::create_directories(dir_.Path() / "resources");
    engine::Resources::SetRoot(dir_.Path() / "resources");
    world_.scenes().CreateScene("TestTrack");
    // An earlier test's world shut down as if the game quit; this one runs a fresh game.
  }
  void TearDown() override {
    world_.Shutdown();
    engine::ProfileStore::CloseDefault();
  }

  void WriteResource(const std::string& path, const std::string& text) {
    const std::filesystem::path file = dir_.Path() / "resources" / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  void WriteCar(const std::string& folder, const std::string& name) { WriteResource(folder + "/" + name, CarTemplate(name)); }

  /// The level-load record (made once, before the other scene-wide components).
  VornLevelLoadVariables& Settings() {
    if (!settings_) {
      engine::GameObject& object = world_.CreateGameObject("LevelLoad");
      settings_ = object.AddComponent<VornLevelLoadVariables>();
      settings_->driversNames = {"Ana", "Ben", "Cleo", "Dan", "Eva", "Finn", "Gus", "Hana", "Ivo", "Jo"};
      settings_->driverSettings = {DriversSettings{}};
    }
    return *settings_;
  }

  /// A straight track of `count` waypoints 10 m apart along +z from the origin (waypoint 0 is the line).
  VornWPManager& Track(int count = 20, bool prepared = true) {
    engine::GameObject& object = world_.CreateGameObject("VornManager");
    object.SetActive(false);
    auto* track = object.AddComponent<VornWPManager>();
    for (int i = 0; i < count; ++i) {
      engine::GameObject& waypoint = world_.CreateGameObject("WP_" + std::to_string(i));
      waypoint.transform().SetParent(&object.transform());
      waypoint.transform().SetPosition({0.0f, 0.0f, 10.0f * static_cast<float>(i)});
      track->waypointsSerialized.emplace_back(&waypoint.transform());
      track->SegmentDistanceFromStart1.push_back(10.0f * static_cast<float>(i));
    }
    engine::GameObject& left = world_.CreateGameObject("L_0");
    engine::GameObject& right = world_.CreateGameObject("R_0");
    left.transform().SetParent(&object.transform());
    right.transform().SetParent(&object.transform());
    track->waypointsLeftSerialized.emplace_back(&left.transform());
    track->waypointsRightSerialized.emplace_back(&right.transform());
    track->currentWaypointLeft1.assign(static_cast<size_t>(count), 0);
    track->currentWaypointRight1.assign(static_cast<size_t>(count), 0);
    track->radius1.assign(static_cast<size_t>(count), 1e30f);
    track->radiusHill1.assign(static_cast<size_t>(count), 1e30f);
    track->bankedAngle1.assign(static_cast<size_t>(count), 0.0f);
    track->numSegments = count;
    track->trackDataPrepared = prepared;
    auto* manager = object.AddComponent<VornManager>();
    manager->waypointsManager = track;
    object.SetActive(true);
    return *track;
  }

  VornStatistics& Statistics() {
    engine::GameObject& object = world_.CreateGameObject("Statistics");
    auto* statistics = object.AddComponent<VornStatistics>();
    statistics->startRaceManually = true;
    return *statistics;
  }

  /// A grid of `slots` slots, two abreast, 8 m apart behind the line, facing +z.
  engine::Transform& Grid(int slots) {
    engine::GameObject& container = world_.CreateGameObject("Grid");
    for (int k = 0; k < slots; ++k) {
      engine::GameObject& slot = world_.CreateGameObject("Slot_" + std::to_string(k));
      slot.transform().SetParent(&container.transform());
      slot.transform().SetPosition({k % 2 == 0 ? -3.0f : 3.0f, 0.0f, -8.0f * static_cast<float>(k / 2 + 1)});
    }
    grid_ = &container.transform();
    return container.transform();
  }

  /// The set-up component; it places the cars as it is created.
  VornPlaceCars& PlaceCars() {
    engine::GameObject& object = world_.CreateGameObject("PlaceCars");
    object.SetActive(false);
    auto* place = object.AddComponent<VornPlaceCars>();
    place->gridPositionsCars = grid_;
    object.SetActive(true);
    return *place;
  }

  /// Set-up component not yet placing (for calling its operations one by one).
  VornPlaceCars& IdlePlaceCars() {
    engine::GameObject& object = world_.CreateGameObject("PlaceCarsIdle");
    object.SetActive(false);
    auto* place = object.AddComponent<VornPlaceCars>();
    place->gridPositionsCars = grid_;
    return *place;
  }

  test::TempDirectory dir_;
  test::ScopedEnvironmentVariable profileDir_{"VORN_PROFILE_DIR", (dir_.Path() / "profile").string()};
  engine::LogCapture log_{true};
  engine::World world_;
  VornLevelLoadVariables* settings_ = nullptr;
  engine::Transform* grid_ = nullptr;
};

}  // namespace vorn::test_support
