// The ready-made pedestrian: wandering between waypoints, pauses, the range
// limit and what it tells its animator.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/navigation/AnimatorSpeedSink.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationFixture.h"
#include "platform/navigation/PedestrianWalker.h"

namespace engine::test_navigation {
namespace {

/// Stands in for the animator: remembers what the walker told it.
class RecordingAnimator final : public AnimatorSpeedSink {
 public:
  void SetAnimatorController(const TemplateRef& controller) override { controllerPlayed = controller; }
  void SetSpeed(float metresPerSecond) override {
    lastSpeed = metresPerSecond;
    // Keeps the maximum over the whole run, since the last speed may well fall in a pause.
    fastest = std::max(fastest, metresPerSecond);
  }
  TemplateRef controllerPlayed;
  float lastSpeed = -1.0f;
  float fastest = 0.0f;
};

class PedestrianWalkerTest : public NavigationTest {
 protected:
  PedestrianWalkerTest() : NavigationTest(7) {}

  void SetUp() override {
    // The plaza reaches 30 m from the origin each way, so the far waypoints at 25 m still stand
    // over walkable ground.
    AddFloor(world_, "Plaza", Vector3::Zero(), 60.0f, 60.0f);
    ASSERT_TRUE(service_.Build(world_));
    waypoints_ = &world_.CreateGameObject("Waypoints").transform();
  }

  /// Waypoint markers stand a metre above the ground, as the waypoint tool places them.
  void AddWaypoint(const std::string& name, float x, float z) {
    GameObject& waypoint = world_.CreateGameObject(name);
    waypoint.transform().SetParent(waypoints_);
    waypoint.transform().SetPosition({x, 1, z});
  }

  // Builds a complete pedestrian and hooks its arrivals into the fixture's lists. The lists are
  // shared by all walkers of a test and animator_ points to the latest one, so a test that adds a
  // second walker must clear what it counts. The caller can still change the walker's fields
  // before the first frame runs.
  PedestrianWalker& AddWalker(Vector3 position) {
    GameObject& pedestrian = world_.CreateGameObject("Pedestrian");
    pedestrian.transform().SetPosition(position);
    auto* agent = pedestrian.AddComponent<NavMeshAgent>();
    agent->stoppingDistance = 0.75f;
    animator_ = pedestrian.AddComponent<RecordingAnimator>();
    auto* walker = pedestrian.AddComponent<PedestrianWalker>();
    walker->waypointParent = waypoints_;
    walker->usualSpeed = 1.5f;
    walker->WaypointReached.Add([this, walker](Transform& waypoint) {
      visited_.push_back(waypoint.gameObject().name());
      // Measured in three dimensions, so the marker's height of 1 m counts: stopping 0.75 m away
      // along the ground gives about 1.25 m.
      distanceOnArrival_.push_back(Vector3::Distance(walker->transform().position(), waypoint.position()));
    });
    return *walker;
  }

  Transform* waypoints_ = nullptr;
  RecordingAnimator* animator_ = nullptr;
  std::vector<std::string> visited_;
  std::vector<float> distanceOnArrival_;
};

TEST_F(PedestrianWalkerTest, WandersBetweenSeveralWaypoints) {
  AddWaypoint("North", 0, 10);
  AddWaypoint("East", 10, 0);
  AddWaypoint("South", 0, -10);
  AddWaypoint("West", -10, 0);
  PedestrianWalker& walker = AddWalker({0, 0, 0});
  walker.animatorController = {"Animators/Pedestrian"};

  world_.RunFrames(60 * 90, kFrame);  // a minute and a half

  // In 90 s at 1.5 m/s the walker covers up to 135 m. Legs are at most 20 m, so five visits need
  // no more than 90 m and leave about 30 s for pauses.
  ASSERT_GE(visited_.size(), 5u);
  // Three different names rule out a walker that only goes back and forth between two waypoints.
  EXPECT_GE(std::set<std::string>(visited_.begin(), visited_.end()).size(), 3u);
  for (size_t i = 1; i < visited_.size(); ++i) {
    EXPECT_NE(visited_[i], visited_[i - 1]) << "it moves on to another waypoint each time";
  }
  for (float distance : distanceOnArrival_) {
    // Within its stopping distance along the ground, from a marker a metre up.
    EXPECT_LT(distance, 1.6f);
  }
  EXPECT_EQ(animator_->controllerPlayed, (TemplateRef{"Animators/Pedestrian"}));
  EXPECT_NEAR(animator_->fastest, 1.5f, 0.05f) << "the animator hears the walking speed";
}

TEST_F(PedestrianWalkerTest, PausesTheDrawnNumberOfFramesAtEachWaypoint) {
  AddWaypoint("A", -5, 0);
  AddWaypoint("B", 5, 0);
  PedestrianWalker& walker = AddWalker({0, 0, 0});
  walker.minFramesToWait = 25;
  walker.maxFramesToWait = 25;  // equal bounds draw the bound

  int waitedFrames = 0;
  int framesIntoPause = 0;
  // Ticks one frame at a time so that each frame's waiting state can be counted. The legs of 5, 10
  // and 10 m take about 17 s at 1.5 m/s, so the 30 s bound only ends a run that has gone wrong.
  for (int frame = 0; frame < 60 * 30 && visited_.size() < 3; ++frame) {
    world_.Tick(kFrame);
    framesIntoPause = walker.isWaiting() ? framesIntoPause + 1 : 0;
    waitedFrames += walker.isWaiting() ? 1 : 0;
    // The first 20 frames of a pause are left out, as the agent may still be slowing down.
    if (framesIntoPause > 20) {
      EXPECT_LT(animator_->lastSpeed, 0.05f) << "it stands still while it waits";
    }
  }
  ASSERT_EQ(visited_.size(), 3u);
  // It leaves 25 frames after the frame it arrived on: 25 frames counted as waiting per pause,
  // two whole pauses, and the frame of the third arrival that ended the loop.
  EXPECT_EQ(waitedFrames, 2 * 25 + 1);
}

// One setting of the range limit, and whether a waypoint named "Far" is then expected among the
// visits.
struct RangeCase {
  const char* what;
  bool limitRange;
  bool farVisited;
};

// The near waypoints lie 5 to 5.7 m from the start, inside the range of 8 m, and the far ones
// about 35 m away, so only the limit decides whether they are visited.
TEST_F(PedestrianWalkerTest, KeepsWithinRangeOfItsStartWhenAsked) {
  const RangeCase cases[] = {{"limited", true, false}, {"free", false, true}};
  AddWaypoint("Near 1", 4, 4);
  AddWaypoint("Near 2", -4, 4);
  AddWaypoint("Near 3", 0, -5);
  AddWaypoint("Far 1", 25, 25);
  AddWaypoint("Far 2", -25, -25);
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the previous walker's visits, which would otherwise count towards this case.
    visited_.clear();
    PedestrianWalker& walker = AddWalker({0, 0, 0});
    walker.range = 8.0f;
    walker.limitRange = c.limitRange;
    walker.minFramesToWait = 0;
    walker.maxFramesToWait = 3;
    world_.RunFrames(60 * 150, kFrame);
    ASSERT_GE(visited_.size(), 6u);
    bool far = false;
    for (const std::string& name : visited_) {
      far = far || name.rfind("Far", 0) == 0;
    }
    EXPECT_EQ(far, c.farVisited);
    if (c.limitRange) {
      EXPECT_LT(Vector3::Distance(walker.transform().position(), walker.startPosition()), 8.0f);
    }
    // The next case needs the world to itself: a walker left alive would go on adding its arrivals
    // to the shared list. The walker reference must not be used after this.
    world_.DestroyImmediate(walker.gameObject());
  }
}

TEST_F(PedestrianWalkerTest, WithoutAnAgentOrWaypointsItStandsStillAndSaysWhy) {
  GameObject& statue = world_.CreateGameObject("Statue");
  auto* lonely = statue.AddComponent<PedestrianWalker>();
  PedestrianWalker& lost = AddWalker({0, 0, 0});
  // Takes back the parent set by AddWalker before a frame has run, so this walker has an agent but
  // nowhere to go.
  lost.waypointParent = nullptr;
  world_.RunFrames(120, kFrame);
  EXPECT_FALSE(lonely->enabled());
  EXPECT_TRUE(log_.Contains(
      LogLevel::Error, "PedestrianWalker on \"Statue\" needs a NavMeshAgent on the same object; it stands still."));
  EXPECT_TRUE(
      log_.Contains(LogLevel::Warning, "PedestrianWalker on \"Pedestrian\" has no waypoint parent; it stands still."));
  // Over 120 frames, a warning repeated each frame would show up here as a larger count.
  EXPECT_EQ(log_.Count(LogLevel::Warning), 1) << "said once";
  EXPECT_TRUE(Vector3::ApproxEqual(lost.transform().position(), Vector3::Zero(), 0.02f));
}

}  // namespace
}  // namespace engine::test_navigation
