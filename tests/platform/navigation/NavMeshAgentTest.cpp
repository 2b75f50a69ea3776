// Agents moved by the crowd: arrival with a stopping distance, height from the
// mesh, stopping, warping, failures, and bit-identical runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/math/MathPrinters.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationFixture.h"

namespace engine::test_navigation {
namespace {

// Adds agent helpers to the navigation fixture. A typical test builds a mesh, adds an agent, gives
// it a destination and then ticks the world, which is what moves the agent.
class NavMeshAgentTest : public NavigationTest {
 protected:
  // Sets the position before adding the component, since the agent is put on the mesh from where
  // its object stands at that moment. With no mesh yet, it waits until one is built. The object
  // belongs to the world, so the reference must not outlive it.
  NavMeshAgent& AddAgent(const std::string& name, Vector3 position) {
    GameObject& object = world_.CreateGameObject(name);
    object.transform().SetPosition(position);
    return *object.AddComponent<NavMeshAgent>();
  }

  /// Runs frames until the agent is within its stopping distance (at most `limit` frames).
  int RunUntilArrived(NavMeshAgent& agent, int limit = 2000) {
    // Frames count from 1, so a positive result means success and -1 means the limit ran out.
    for (int frame = 1; frame <= limit; ++frame) {
      world_.Tick(kFrame);
      // The pending check comes first because the path is not ready right after SetDestination.
      // The tolerance keeps an agent with stopping distance 0 from having to hit the point
      // exactly.
      if (!agent.pathPending() &&
          agent.remainingDistance() <= std::max(agent.stoppingDistance, NavMeshService::kArrivalTolerance)) {
        return frame;
      }
    }
    return -1;
  }
};

TEST_F(NavMeshAgentTest, ReachesItsDestinationAndStopsAtTheStoppingDistance) {
  BuildSquare();
  NavMeshAgent& agent = AddAgent("Walker", {-7, 0, -7});
  agent.speed = 2.0f;
  agent.stoppingDistance = 1.5f;
  ASSERT_TRUE(agent.isOnNavMesh());
  ASSERT_TRUE(agent.SetDestination({6, 1, 6}));  // a metre above the mesh, like a waypoint marker
  EXPECT_TRUE(agent.pathPending());

  const int frames = RunUntilArrived(agent);
  ASSERT_GT(frames, 0) << "never arrived";
  // 18.4 m less the 1.5 m stopping distance at 2 m/s, and a little to speed up: about 8.5 s.
  EXPECT_GT(frames * kFrame, 8.3f);
  EXPECT_LT(frames * kFrame, 9.5f);
  EXPECT_TRUE(agent.hasPath());
  EXPECT_TRUE(Vector3::ApproxEqual(agent.destination(), {6, 0, 6}, 0.2f))
      << ::testing::PrintToString(agent.destination());

  // Arrival was counted on entering the 1.5 m radius while still moving, so the agent gets 120
  // more frames to come to rest.
  world_.RunFrames(120, kFrame);  // braking
  const Vector3 position = agent.transform().position();
  EXPECT_LT(agent.velocity().Magnitude(), 0.01f);
  EXPECT_NEAR(Vector3::Distance(position, {6, 0, 6}), 1.5f, 0.35f) << ::testing::PrintToString(position);
  EXPECT_NEAR(position.y, 0.0f, 0.02f);
  EXPECT_TRUE(agent.hasPath()) << "the path is kept after arrival";
  EXPECT_NEAR(agent.remainingDistance(), Vector3::Distance(position, agent.destination()), 1e-4f);
}

TEST_F(NavMeshAgentTest, TakesItsHeightFromTheMeshAndFacesWhereItGoes) {
  AddFloor(world_, "Terrace", {0, 3, 0}, 20.0f, 20.0f);
  ASSERT_TRUE(service_.Build(world_));
  // Starts 1 m above the terrace; the height is corrected on AddComponent, before a tick.
  NavMeshAgent& agent = AddAgent("Walker", {0, 4, -5});
  ASSERT_TRUE(agent.isOnNavMesh());
  EXPECT_NEAR(agent.transform().position().y, 3.0f, 0.02f) << "placed on the mesh at once";
  ASSERT_TRUE(agent.SetDestination({6, 3, -5}));
  world_.RunFrames(60, kFrame);
  EXPECT_NEAR(agent.transform().position().y, 3.0f, 0.02f);
  EXPECT_GT(agent.transform().position().x, 1.0f);
  EXPECT_NEAR(agent.transform().eulerAngles().y, 90.0f, 5.0f) << "facing +x";
}

TEST_F(NavMeshAgentTest, StoppedAgentsBrakeAndResumeTheirPath) {
  BuildSquare();
  NavMeshAgent& agent = AddAgent("Walker", {-7, 0, 0});
  ASSERT_TRUE(agent.SetDestination({7, 0, 0}));
  world_.RunFrames(60, kFrame);
  agent.SetIsStopped(true);
  // Braking takes time, so the held position is sampled only after these frames; from then on it
  // must not change at all.
  world_.RunFrames(60, kFrame);
  const Vector3 held = agent.transform().position();
  world_.RunFrames(30, kFrame);
  EXPECT_EQ(agent.transform().position(), held);
  EXPECT_TRUE(agent.hasPath());
  // The path was kept while stopped, so no new destination is needed.
  agent.SetIsStopped(false);
  EXPECT_GT(RunUntilArrived(agent), 0);
}

TEST_F(NavMeshAgentTest, MovingTheTransformOrWarpingPlacesTheAgentThere) {
  BuildSquare();
  NavMeshAgent& agent = AddAgent("Walker", {0, 0, 0});
  agent.transform().SetPosition({5, 0.3f, 5});
  // A position written from outside is picked up by the tick, which also drops the 0.3 m height to
  // the mesh.
  world_.Tick(kFrame);
  EXPECT_TRUE(Vector3::ApproxEqual(agent.transform().position(), {5, 0, 5}, 0.15f));

  ASSERT_TRUE(agent.SetDestination({-5, 0, -5}));
  // Unlike the transform write above, a warp takes effect without a tick. The frames run
  // afterwards show that the earlier destination no longer pulls the agent.
  ASSERT_TRUE(agent.Warp({-8, 0.5f, 8}));
  EXPECT_TRUE(Vector3::ApproxEqual(agent.transform().position(), {-8, 0, 8}, 0.15f));
  EXPECT_FALSE(agent.hasPath()) << "a warp drops the path";
  world_.RunFrames(30, kFrame);
  EXPECT_TRUE(Vector3::ApproxEqual(agent.transform().position(), {-8, 0, 8}, 0.15f));

  EXPECT_FALSE(agent.Warp({50, 0, 50}));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning,
                            "NavMeshAgent on \"Walker\" cannot be warped to (50.000000, 0.000000, 50.000000): no "
                            "navigation mesh point near it."));
}

TEST_F(NavMeshAgentTest, AgentsOffTheMeshSayWhyAndStayPut) {
  NavMeshAgent& early = AddAgent("Early", {0, 0, 0});
  EXPECT_FALSE(early.isOnNavMesh());
  EXPECT_FALSE(early.SetDestination({1, 0, 1}));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning,
                            "NavMeshAgent on \"Early\" cannot take a destination: it has not "
                            "been placed on a navigation mesh."));

  BuildSquare();
  EXPECT_TRUE(early.isOnNavMesh()) << "agents waiting for a mesh are placed when it is built";

  NavMeshAgent& stray = AddAgent("Stray", {40, 0, 0});
  EXPECT_FALSE(stray.isOnNavMesh());
  world_.RunFrames(10, kFrame);
  EXPECT_EQ(stray.transform().position(), (Vector3{40, 0, 0}));
  // The two are the refused destination of Early and the failed placement of Stray. The count must
  // be read before the next failed SetDestination adds a third.
  EXPECT_EQ(log_.Count(LogLevel::Warning), 2) << "the stray agent warns once, not every frame";

  EXPECT_FALSE(early.SetDestination({40, 0, 40}));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning,
                            "NavMeshAgent on \"Early\": no navigation mesh point near the "
                            "destination (40.000000, 0.000000, 40.000000)."));
}

TEST_F(NavMeshAgentTest, AnUnreachableDestinationGivesAPartialPathToTheClosestPoint) {
  AddFloor(world_, "Near", {0, 0, 0}, 10.0f, 10.0f);
  AddFloor(world_, "Island", {14, 0, 0}, 10.0f, 10.0f);  // a 4 m gap of nothing between them
  ASSERT_TRUE(service_.Build(world_));
  NavMeshAgent& agent = AddAgent("Walker", {-3, 0, 0});
  // Accepted although no path leads there, since the point itself lies on the mesh.
  ASSERT_TRUE(agent.SetDestination({14, 0, 0}));
  world_.RunFrames(600, kFrame);
  EXPECT_TRUE(agent.isPathPartial());
  // The near floor ends at x = 5, and the agent halts about half a metre short of it.
  EXPECT_NEAR(agent.transform().position().x, 4.5f, 0.4f) << "waits at the edge nearest the destination";
}

/// Four agents crossing through the middle of the square; their positions after `frames`.
std::vector<Vector3> CrossingRun(int frames) {
  World world;
  auto& service = world.AddService<NavMeshService>();
  AddFloor(world, "Floor", Vector3::Zero(), 20.0f, 20.0f);
  // Built before the agents are added, because SetDestination refuses an agent that is not on a
  // mesh.
  service.Build(world);
  const Vector3 starts[] = {{-8, 0, 0}, {8, 0, 0.2f}, {0.1f, 0, -8}, {-0.1f, 0, 8}};
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 4; ++i) {
    GameObject& object = world.CreateGameObject("Agent " + std::to_string(i));
    object.transform().SetPosition(starts[i]);
    auto* agent = object.AddComponent<NavMeshAgent>();
    agent->avoidancePriority = 20 * i;
    // The mirrored start sends every agent through the origin, so their paths all cross there.
    agent->SetDestination(-starts[i]);
    agents.push_back(agent);
  }
  world.RunFrames(frames, 1.0f / 60.0f);
  std::vector<Vector3> positions;
  for (NavMeshAgent* agent : agents) {
    // Copied out now, as the agents die with the local world on return.
    positions.push_back(agent->transform().position());
  }
  return positions;
}

TEST(NavMeshAgentDeterminism, TwoRunsGiveIdenticalPositions) {
  LogCapture quiet(true);
  // Each run builds its own world and adds its agents in the same order, so a mismatch points at
  // the simulation and not at the setup.
  const std::vector<Vector3> first = CrossingRun(400);
  const std::vector<Vector3> second = CrossingRun(400);
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i], second[i]) << "agent " << i;  // exact: bit for bit
  }
  // They did cross: each is past the middle, and none stands inside another.
  for (size_t i = 0; i < first.size(); ++i) {
    for (size_t j = i + 1; j < first.size(); ++j) {
      EXPECT_GT(Vector3::Distance(first[i], first[j]), 0.8f) << i << " and " << j;
    }
  }
  // Agent 0 left x = -8 for 8, and agent 1 went the other way.
  EXPECT_GT(first[0].x, 4.0f);
  EXPECT_LT(first[1].x, -4.0f);
}

}  // namespace
}  // namespace engine::test_navigation
