// A pedestrian scene file run the way the game runs it: the components come
// from the file, the mesh is built at scene load (or taken from the stored
// mesh beside the scene), and the walker wanders.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/host/GameHost.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshService.h"
#include "platform/navigation/PedestrianWalker.h"
#include "support/TempDirectory.h"

namespace engine {
namespace {

// Runs a scene given as JSON text through the game host, first with the mesh baked from its 40 m
// square ground and then with a mesh file beside it. The test writes the text into a temporary
// data folder, loads it by name and advances the host by fixed frames. Arrivals are counted
// through the walker's event, and log lines tell which way the mesh came. The speed 1.2 and
// priority 40 in the text are asserted again in the test, so they have to change together.
constexpr const char* kTownScene = R"({ "objects": [
  { "name": "Ground", "components": [ { "type": "NavMeshSource", "fields": {
      "vertices": [[-20, 0, -20], [-20, 0, 20], [20, 0, 20], [20, 0, -20]], "indices": [0, 1, 2, 0, 2, 3] } } ] },
  { "name": "Waypoints", "children": [
      { "name": "Fountain", "transform": { "position": [8, 1, 8] } },
      { "name": "Bench", "transform": { "position": [-8, 1, 6] } },
      { "name": "Kiosk", "transform": { "position": [0, 1, -9] } } ] },
  { "name": "Pedestrian", "components": [
      { "type": "NavMeshAgent", "fields": { "speed": 2, "stoppingDistance": 0.75, "radius": 0.5,
                                            "avoidancePriority": 40 } },
      { "type": "PedestrianWalker", "fields": {
          "waypointParent": { "ref": "Waypoints" }, "minFramesToWait": 0, "maxFramesToWait": 30,
          "range": 1000, "limitRange": true, "stoppingDistance": 1, "usualSpeed": 1.2 } } ] }
] })";

// Searching backwards from position 0 can match only at the very start, which makes rfind a prefix
// test. An empty start matches any entry of the level.
bool HasLineStartingWith(const LogCapture& log, LogLevel level, const std::string& start) {
  for (const LogEntry& entry : log.Entries()) {
    if (entry.level == level && entry.text.rfind(start, 0) == 0) {
      return true;
    }
  }
  return false;
}

TEST(PedestrianSceneTest, TheWalkerFromASceneFileWandersOnTheMeshBuiltAtLoad) {
  LogCapture log(true);
  ::test::TempDirectory data;
  std::filesystem::create_directories(data.Path() / "scenes");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the host reads it.
  std::ofstream(data.Path() / "scenes" / "Town.json") << kTownScene;

  GameHostSettings settings;
  settings.seed = 3;
  settings.dataDirectory = data.Path();
  GameHost host(settings);
  ASSERT_TRUE(host.LoadScene("Town"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_TRUE(HasLineStartingWith(log, LogLevel::Message, "Navigation mesh of scene \"Town\" built: "));
  auto* service = host.world().GetService<NavMeshService>();
  ASSERT_NE(service, nullptr);
  ASSERT_TRUE(service->hasMesh());

  auto* walker = host.world().FindObjectOfType<PedestrianWalker>();
  ASSERT_NE(walker, nullptr);
  EXPECT_FLOAT_EQ(walker->usualSpeed, 1.2f);
  EXPECT_EQ(host.world().FindObjectOfType<NavMeshAgent>()->avoidancePriority, 40);
  int reached = 0;
  walker->WaypointReached.Add([&](Transform&) { ++reached; });
  host.RunFrames(60 * 60, 1.0f / 60.0f);
  // The run lasts 3600 frames, or 60 s. The waypoints are 16 to 19 m apart, so three legs at 1.2
  // m/s take at most about 47 s, and pauses of up to 30 frames add half a second each.
  EXPECT_GE(reached, 3);

  // Stored beside the scene, the mesh is taken from the file on the next load.
  ASSERT_TRUE(service->Save(data.Path() / "scenes" / "Town.navmesh"));
  // Leaves only the second load's lines for the check below.
  log.Clear();
  ASSERT_TRUE(host.LoadScene("Town"));
  EXPECT_TRUE(HasLineStartingWith(log, LogLevel::Message, "Navigation mesh of scene \"Town\" loaded from "));
  // The agent is looked up afresh after the reload; pointers taken from the first load are not
  // used again.
  EXPECT_TRUE(host.world().FindObjectOfType<NavMeshAgent>()->isOnNavMesh());
}

}  // namespace
}  // namespace engine
