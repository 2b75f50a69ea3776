// The scene-singleton rule: quitting, missing, destroyed and stored instances.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/scene/World.h"
#include "race/common/VornMonobehaviorSingleton.h"

namespace vorn {
namespace {

class TrackManager : public VornMonobehaviorSingleton<TrackManager> {};
class Scoreboard : public VornMonobehaviorSingleton<Scoreboard> {};

/// A race-scene singleton that replaces the base's creation step and stays in its scene.
class RaceOnly : public VornMonobehaviorSingleton<RaceOnly> {
 public:
  void OnCreate() override { created = true; }
  bool created = false;
};

class SingletonTest : public ::testing::Test {
 protected:
  engine::World world;
};

TEST_F(SingletonTest, FindsTheFirstInstanceAndKeepsItWhileItLives) {
  EXPECT_EQ(TrackManager::Instance(world), nullptr);  // none yet, and nothing is stored

  engine::GameObject& firstObject = world.CreateGameObject("first");
  auto* first = firstObject.AddComponent<TrackManager>();
  EXPECT_EQ(TrackManager::Instance(world), first);

  // A later one found earlier in the loaded scenes does not replace the stored one.
  engine::GameObject& inactive = world.CreateGameObject("inactive");
  inactive.SetActive(false);
  auto* second = world.CreateGameObject("second").AddComponent<TrackManager>();
  EXPECT_EQ(TrackManager::Instance(world), first);

  // Destroyed: the next lookup stores the next one found.
  world.DestroyImmediate(firstObject);
  EXPECT_EQ(TrackManager::Instance(world), second);
  world.DestroyImmediate(*second);
  EXPECT_EQ(TrackManager::Instance(world), nullptr);
}

TEST_F(SingletonTest, EachTypeHasItsOwnInstanceAndQuitFlag) {
  auto* manager = world.CreateGameObject("manager").AddComponent<TrackManager>();
  auto* board = world.CreateGameObject("board").AddComponent<Scoreboard>();
  EXPECT_EQ(TrackManager::Instance(world), manager);
  EXPECT_EQ(Scoreboard::Instance(world), board);

  manager->OnApplicationQuit();
  EXPECT_TRUE(TrackManager::AplicationQuit(world));
  EXPECT_FALSE(Scoreboard::AplicationQuit(world));
  EXPECT_EQ(Scoreboard::Instance(world), board);
}

TEST_F(SingletonTest, NothingOnceTheApplicationBeganToQuitEvenWhileTheObjectExists) {
  engine::GameObject& object = world.CreateGameObject("manager");
  auto* manager = object.AddComponent<TrackManager>();
  ASSERT_EQ(TrackManager::Instance(world), manager);

  manager->OnApplicationQuit();  // the engine's quit hook
  EXPECT_TRUE(object.IsAlive());
  EXPECT_EQ(TrackManager::Instance(world), nullptr);

  // Shutting a world down runs the same hook for every singleton in it, and in it only: the
  // singletons of another world in the process are still found.
  auto* board = world.CreateGameObject("board").AddComponent<Scoreboard>();
  engine::World other;
  other.CreateGameObject("board").AddComponent<Scoreboard>();
  other.Shutdown();
  EXPECT_TRUE(Scoreboard::AplicationQuit(other));
  EXPECT_EQ(Scoreboard::Instance(other), nullptr);
  EXPECT_FALSE(Scoreboard::AplicationQuit(world));
  EXPECT_EQ(Scoreboard::Instance(world), board);
}

TEST_F(SingletonTest, EachWorldFindsItsOwnInstance) {
  auto* here = world.CreateGameObject("manager").AddComponent<TrackManager>();
  engine::World other;
  auto* there = other.CreateGameObject("manager").AddComponent<TrackManager>();
  EXPECT_EQ(TrackManager::Instance(world), here);
  EXPECT_EQ(TrackManager::Instance(other), there);
  engine::World empty;
  EXPECT_EQ(TrackManager::Instance(empty), nullptr);
}

TEST_F(SingletonTest, BaseCreationStepSurvivesSceneLoadsUnlessReplaced) {
  engine::GameObject& kept = world.CreateGameObject("kept");
  kept.AddComponent<TrackManager>();
  EXPECT_TRUE(kept.surviveSceneLoads());

  engine::GameObject& raceScene = world.CreateGameObject("race");
  auto* race = raceScene.AddComponent<RaceOnly>();
  EXPECT_TRUE(race->created);
  EXPECT_FALSE(raceScene.surviveSceneLoads());
  EXPECT_EQ(RaceOnly::Instance(world), race);

  // Only a root object can be kept: a child logs a warning and stays in its scene.
  engine::GameObject& child = world.CreateGameObject("child");
  child.transform().SetParent(&raceScene.transform());
  engine::LogCapture capture(true);
  child.AddComponent<Scoreboard>();
  EXPECT_FALSE(child.surviveSceneLoads());
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning,
                               "Only a root object can survive scene loads: \"child\" has a parent."));
}

}  // namespace
}  // namespace vorn
