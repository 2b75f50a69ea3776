// Every shipped track scene passes the checker and loads with its life cycle without an error line.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataValue.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneFiles.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"
#include "race/hud/RaceHudTypes.h"
#include "race/player/RacePlayerTypes.h"
#include "race/track/TrackGate.h"
#include "race/track/VornWPManager.h"
#include "race/trackbuild/TrackBuilder.h"
#include "race/trackbuild/TrackChecker.h"
#include "results/ResultsTypes.h"

namespace vorn {
namespace {

// Runs 25 track scenes from the data folder through three tests that share this list, so a name
// added here is covered by all of them. The first test checks the built track and the scene's
// references, the second loads the whole scene and counts logged errors, and the third casts rays
// at the road in a stepped physics world. Each test registers component types before it reads a
// scene and gives every scene its own World, shut down at the end of the round. The component
// registry, resource root and physics settings are global and outlast those worlds.
const char* const kShippedScenes[] = {
    "Track_MoutainBeach", "Green Lands Track",   "Modern City Track",   "Countryside Track",   "Iceland Track",
    "Miami Track",        "Classic City Track",  "Green Lands Track 1", "Modern City Track 1", "Countryside Track 1",
    "Iceland Track 1",    "Miami Track 1",       "Classic City Track 1",
    // The generated test circuits the AI bench races on.
    "Generated Circuit 1", "Generated Circuit 2", "Generated Circuit 3", "Generated Circuit 4", "Generated Circuit 5",
    "Generated Circuit 6", "Generated Circuit 7", "Generated Circuit 8", "Generated Circuit 9", "Generated Circuit 10",
    "Generated Circuit 11", "Generated Circuit 12"};

// The name goes into the path as it stands, spaces included: "Miami Track" becomes scenes/Miami
// Track.json under VORN_DATA_DIR, so a list entry must match its file name exactly.
std::filesystem::path SceneFile(const std::string& name) {
  return std::filesystem::path(VORN_DATA_DIR) / "scenes" / (name + ".json");
}

TEST(ShippedTracksTest, EverySceneExistsAndPassesTheChecker) {
  RegisterTrackTypes();
  RegisterRacePlayerTypes(engine::ComponentRegistry::Global());  // the race-scene base's camera keys and sounds
  RegisterResultsTypes(engine::ComponentRegistry::Global());     // its HUD and finish screen
  RegisterRaceHudTypes(engine::ComponentRegistry::Global());
  for (const char* name : kShippedScenes) {
    const std::optional<engine::DataValue> scene = engine::ReadJsonFile(SceneFile(name));
    ASSERT_TRUE(scene) << name;
    engine::World world;
    std::vector<std::string> problems;
    ASSERT_TRUE(LoadTrackRoots(world, *scene, name, problems)) << name;
    problems = CheckTrack(world);
    // The message after << is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(problems.empty()) << name << ": " << problems.front();
    world.Shutdown();
    engine::Resources::SetRoot(std::filesystem::path(VORN_DATA_DIR) / "resources");
    // The reference check gets a World of its own, because the first one already holds the track
    // roots loaded for CheckTrack.
    engine::World whole;
    problems = CheckSceneReferences(whole, *scene, name);
    EXPECT_TRUE(problems.empty()) << name << ": " << problems.front();
    whole.Shutdown();
  }
}

TEST(ShippedTracksTest, EverySceneLoadsWithoutErrors) {
  RegisterTrackTypes();
  RegisterResultsTypes(engine::ComponentRegistry::Global());  // the HUD and finish screen of the scene base
  RegisterRaceHudTypes(engine::ComponentRegistry::Global());
  RegisterRacePlayerTypes(engine::ComponentRegistry::Global());  // the race-scene base's camera keys and sounds
  for (const char* name : kShippedScenes) {
    // A new capture for each scene starts the count at zero. It is made before the world so that
    // it hears the whole load, and it is read before Shutdown, so lines logged while closing do
    // not count.
    engine::LogCapture log(true);
    engine::World world;
    ASSERT_TRUE(engine::LoadSceneFile(world, SceneFile(name), world.scenes().activeScene().handle)) << name;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << name << ": " << (log.Entries().empty() ? "" : log.Entries().front().text);
    EXPECT_GT(VornWPManager::Track(world).waypoints.size(), 300u) << name;
    world.Shutdown();
  }
}

TEST(ShippedTracksTest, CarsFindTheRoadUnderEveryCentreWaypointAndGatesAreColliders) {
  RegisterTrackTypes();
  RegisterRacePlayerTypes(engine::ComponentRegistry::Global());  // the race-scene base's camera keys and sounds
  engine::PhysicsSettings::Global().LoadFile(std::filesystem::path(VORN_DATA_DIR) / "settings" / "physics.json");
  const int roadMask = engine::LayerMask::GetMask({"Road"});
  for (const char* name : kShippedScenes) {
    engine::World world;
    world.AddService<engine::PhysicsWorld>();
    ASSERT_TRUE(engine::LoadSceneFile(world, SceneFile(name), world.scenes().activeScene().handle)) << name;
    world.Tick(0.02f);  // one physics step builds the static shapes
    int misses = 0;
    for (const auto& waypoint : VornWPManager::Track(world).waypoints) {
      ASSERT_TRUE(waypoint) << name;
      engine::RaycastHit hit;
      // The ray starts 5 m above the waypoint and runs 20 m down, so it finds road from 5 m above
      // to 15 m below it. The mask keeps other layers from counting as road.
      if (!engine::Physics::Raycast(world, waypoint.Get()->position() + engine::Vector3{0.0f, 5.0f, 0.0f}, engine::Vector3{0.0f, -1.0f, 0.0f},
                                    hit, 20.0f, roadMask)) {
        // Misses are summed so that a bad scene gives one failure with a total, not one for each
        // waypoint.
        ++misses;
      }
    }
    EXPECT_EQ(misses, 0) << name << ": of " << VornWPManager::Track(world).waypoints.size() << " waypoints";
    for (TrackGate* gate : world.FindObjectsOfType<TrackGate>(true)) {
      auto* box = gate->gameObject().GetComponent<engine::BoxCollider>();
      ASSERT_NE(box, nullptr) << name << ": gate " << gate->gameObject().name();
      EXPECT_EQ(box->isTrigger, gate->isTrigger);
    }
    world.Shutdown();
  }
}

}  // namespace
}  // namespace vorn
