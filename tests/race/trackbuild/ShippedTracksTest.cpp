// Every shipped track scene passes the checker and loads with its life cycle without an error line.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/data/DataValue.h"
#include "platform/data/SceneFiles.h"
#include "platform/scene/World.h"
#include "race/runtime/VornWPManager.h"
#include "race/trackbuild/TrackBuilder.h"
#include "race/trackbuild/TrackChecker.h"

namespace vorn {
namespace {

const char* const kShippedScenes[] = {
    "Track_MoutainBeach", "Green Lands Track",   "Modern City Track",   "Countryside Track",   "Iceland Track",
    "Miami Track",        "Classic City Track",  "Green Lands Track 1", "Modern City Track 1", "Countryside Track 1",
    "Iceland Track 1",    "Miami Track 1",       "Classic City Track 1"};

std::filesystem::path SceneFile(const std::string& name) {
  return std::filesystem::path(VORN_DATA_DIR) / "scenes" / (name + ".json");
}

TEST(ShippedTracksTest, EverySceneExistsAndPassesTheChecker) {
  RegisterTrackTypes();
  for (const char* name : kShippedScenes) {
    const std::optional<engine::DataValue> scene = engine::ReadJsonFile(SceneFile(name));
    ASSERT_TRUE(scene) << name;
    engine::World world;
    std::vector<std::string> problems;
    ASSERT_TRUE(LoadTrackRoots(world, *scene, name, problems)) << name;
    problems = CheckTrack(world);
    EXPECT_TRUE(problems.empty()) << name << ": " << problems.front();
    world.Shutdown();
  }
}

TEST(ShippedTracksTest, EverySceneLoadsWithoutErrors) {
  RegisterTrackTypes();
  for (const char* name : kShippedScenes) {
    engine::LogCapture log(true);
    engine::World world;
    ASSERT_TRUE(engine::LoadSceneFile(world, SceneFile(name), world.scenes().activeScene().handle)) << name;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << name << ": " << (log.Entries().empty() ? "" : log.Entries().front().text);
    EXPECT_GT(VornWPManager::waypoints.size(), 300u) << name;
    world.Shutdown();
  }
}

}  // namespace
}  // namespace vorn
