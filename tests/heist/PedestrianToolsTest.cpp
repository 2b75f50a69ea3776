// The pedestrian tools and the roaming plane: the navigation mesh's extent, random free spots,
// the factory's pedestrians and what it hands their walkers, the waypoint grid laid over the
// mesh, and the plane's loop.

#include <gtest/gtest.h>

#include <fstream>

#include "HeistTestWorld.h"
#include "heist/PlaneScript.h"
#include "heist/WaypointAssistant.h"
#include "heist/npcFactory.h"
#include "heist/npcWaypointScript.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/core/TextFormat.h"
#include "platform/data/Resources.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/PedestrianWalker.h"

namespace vorn::heist_test {
namespace {

// Adds a factory with its two parent objects and a small template folder to the heist world. No
// floor is built here, so a test can also see how the tools behave without a mesh.
class PedestrianToolsTest : public HeistWorld {
 protected:
  void SetUp() override {
    HeistWorld::SetUp();
    // The component types are registered and the resource root is set before any test asks the
    // factory for a pedestrian, because the templates name their components as text, such as
    // "NavMeshAgent".
    engine::RegisterPlatformTypes(engine::ComponentRegistry::Global());
    std::filesystem::create_directories(resources_.Path() / "Walkers");
    engine::Resources::SetRoot(resources_.Path());
    // The stream is a temporary, so the file is flushed and closed at the end of the statement and
    // is complete before anything reads it. The two children let a test check that only "Lights"
    // is switched off.
    std::ofstream(resources_.Path() / "Walkers" / "Walker.json") << R"({ "objects": [ { "name": "Walker",
      "components": [ { "type": "NavMeshAgent" } ],
      "children": [ { "name": "Lights" }, { "name": "Body" } ] } ] })";
    // A template without an agent, for the case where a pedestrian is created but cannot walk.
    std::ofstream(resources_.Path() / "Walkers" / "Statue.json") << R"({ "objects": [ { "name": "Statue" } ] })";
    engine::GameObject& tools = world_.CreateGameObject("Tools");
    factory_ = tools.AddComponent<npcFactory>();
    parent_ = &world_.CreateGameObject("Pedestrians");
    waypoints_ = &world_.CreateGameObject("Waypoints");
    factory_->npcParent = parent_->transform();
    factory_->waypointParent = waypoints_->transform();
    factory_->npcModels = {engine::TemplateRef{"Walkers/Walker"}};
  }
  void BuildFloor(engine::Vector3 centre, float sizeX, float sizeZ) {
    Floor(centre, sizeX, sizeZ);
    // A failed ASSERT leaves only this helper, not the test that called it. The failure is still
    // recorded, and the test runs on without a mesh.
    ASSERT_TRUE(navigation_.Build(world_));
  }
  test::TempDirectory resources_;
  npcFactory* factory_ = nullptr;
  engine::GameObject* parent_ = nullptr;
  engine::GameObject* waypoints_ = nullptr;
};

TEST_F(PedestrianToolsTest, TheBoundsSpanTheMeshAndTheRangesFollowThem) {
  BuildFloor({10, 0, 5}, 60, 30);
  const engine::Bounds bounds = factory_->CalculateBoundsOfNavMesh();
  // The walkable edge stands about an agent radius inside the floor.
  EXPECT_NEAR(bounds.center.x, 10.0f, 0.3f);
  EXPECT_NEAR(bounds.center.z, 5.0f, 0.3f);
  // Half of the 60 x 30 floor is 30 by 15; taking off an agent radius of about 0.5 leaves 29.5 by
  // 14.5.
  EXPECT_NEAR(bounds.extents.x, 29.5f, 0.4f);
  EXPECT_NEAR(bounds.extents.z, 14.5f, 0.4f);
  factory_->navMeshBounds = bounds;
  factory_->RefreshRanges();
  // Half the diagonal of the flat extent. With extents of 29.5 and 14.5 it is about 32.87, so
  // navMeshRange is about 65.7 and range rounds to 33.
  const float flat = std::sqrt(bounds.extents.x * bounds.extents.x + bounds.extents.z * bounds.extents.z);
  EXPECT_FLOAT_EQ(factory_->navMeshRange, 2.0f * flat);
  EXPECT_EQ(factory_->range, static_cast<float>(engine::text::RoundHalfEven(flat)));
  EXPECT_EQ(factory_->ClearNavMeshBounds(), engine::Bounds{});
}

TEST_F(PedestrianToolsTest, WithoutAMeshTheBoundsAreZeroAndRandomPointsReportIt) {
  const engine::Bounds bounds = factory_->CalculateBoundsOfNavMesh();
  EXPECT_EQ(bounds, engine::Bounds{});
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Error getting NavMesh bounds."));
  // Feeding the zero bounds back in makes the random draw stop at its own check and report a
  // different message from the one above.
  factory_->navMeshBounds = bounds;
  EXPECT_EQ(factory_->RandomPointOnNavMesh(), engine::Vector3::Zero());
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "ERROR:  Bounds on NavMesh is zero."));
}

TEST_F(PedestrianToolsTest, APointTheMeshCannotReachIsReported) {
  BuildFloor({0, 0, 0}, 20, 20);
  // These bounds are not zero, so the draw gets past the empty-bounds check. They lie around (500,
  // 500) while the floor ends 10 m from the origin, so a search range of 5 m finds no mesh.
  factory_->navMeshBounds = engine::Bounds{{500, 0, 500}, {20, 0, 20}};
  factory_->navMeshRange = 5.0f;
  EXPECT_EQ(factory_->RandomPointOnNavMesh(), engine::Vector3::Zero());
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "ERROR: RandomPointOnNavMesh() was not able to return a position."));
}

TEST_F(PedestrianToolsTest, APedestrianGetsItsWalkerAgentSpeedAndItsLightsOff) {
  BuildFloor({0, 0, 0}, 40, 40);
  factory_->navMeshBounds = factory_->CalculateBoundsOfNavMesh();
  factory_->RefreshRanges();
  // No such file is written in SetUp. The test only checks that the path is handed on to the
  // walker unchanged.
  factory_->animatorController = engine::TemplateRef{"Animators/Walk"};
  engine::GameObject* npc = factory_->CreateNpc();
  ASSERT_NE(npc, nullptr);
  EXPECT_EQ(npc->transform().parent(), &parent_->transform());
  auto* walker = npc->GetComponent<engine::PedestrianWalker>();
  ASSERT_NE(walker, nullptr);
  EXPECT_EQ(walker->waypointParent.Get(), &waypoints_->transform());
  EXPECT_EQ(walker->animatorController.path, "Animators/Walk");
  EXPECT_EQ(walker->maxFramesToWait, 30);
  EXPECT_EQ(walker->range, factory_->range);
  EXPECT_TRUE(walker->limitRange);
  EXPECT_EQ(walker->stoppingDistance, 1.0f);
  // Speed and avoidance priority may differ from one pedestrian to the next, so these are checked
  // against a range instead of one value.
  EXPECT_GE(walker->usualSpeed, 0.8f);
  EXPECT_LE(walker->usualSpeed, 1.2f);
  auto* agent = npc->GetComponent<engine::NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_EQ(agent->stoppingDistance, 0.75f);
  EXPECT_EQ(agent->radius, 0.5f);
  EXPECT_GE(agent->avoidancePriority, 0);
  EXPECT_LE(agent->avoidancePriority, 98);
  EXPECT_FALSE(npc->transform().Find("Lights")->gameObject().activeSelf());
  EXPECT_TRUE(npc->transform().Find("Body")->gameObject().activeSelf());
  // The floor reaches 20 m from the origin, so a spot on the mesh must lie inside that.
  EXPECT_LT(std::fabs(npc->transform().position().x), 20.0f);
}

TEST_F(PedestrianToolsTest, WithNoModelsOrAModelWithoutAgentItSaysSo) {
  BuildFloor({0, 0, 0}, 40, 40);
  factory_->navMeshBounds = factory_->CalculateBoundsOfNavMesh();
  // The model list goes through each bad state in turn: empty, one unset slot, empty again after
  // slot 0 is removed, and then a removal outside the list, which only warns.
  factory_->npcModels.clear();
  EXPECT_EQ(factory_->CreateNpc(), nullptr);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "npcFactory on \"Tools\" has no pedestrian models; no pedestrian was created."));
  EXPECT_EQ(parent_->transform().childCount(), 0);
  factory_->AddNpcModel();
  EXPECT_EQ(factory_->CreateNpc(), nullptr) << "an empty slot makes nobody";
  factory_->RemoveNpcModel(0);
  factory_->RemoveNpcModel(3);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "npcFactory on \"Tools\" has no model slot 3 to remove."));
  factory_->npcModels = {engine::TemplateRef{"Walkers/Statue"}};
  engine::GameObject* statue = factory_->CreateNpc();
  // A missing agent is reported but does not undo the creation: the pedestrian still comes back to
  // the caller.
  ASSERT_NE(statue, nullptr);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "The new pedestrian \"Statue(Clone)\" has no NavMeshAgent; it cannot walk."));
}

TEST_F(PedestrianToolsTest, SpotsNearAPedestrianAreOccupiedAndWhenAllAreTheTenthDrawIsTaken) {
  BuildFloor({0, 0, 0}, 40, 40);
  factory_->navMeshBounds = factory_->CalculateBoundsOfNavMesh();
  factory_->RefreshRanges();
  engine::GameObject& standing = world_.CreateGameObject("Standing");
  // The factory looks for pedestrians among the children of npcParent, so a plain object placed
  // there is enough to occupy a spot.
  standing.transform().SetParent(&parent_->transform());
  standing.transform().SetPosition({3, 0, 3});
  // The two points lie 0.9 m and 1.1 m from the standing object, one on each side of the default
  // npcRadius.
  EXPECT_TRUE(factory_->OccupiedPoint({3.9f, 0, 3}));
  EXPECT_FALSE(factory_->OccupiedPoint({4.1f, 0, 3}));

  // Every spot occupied: replay the generator to find the tenth spot drawn.
  factory_->npcRadius = 1000.0f;
  // Copies of the generator make the draws repeatable. Ten spots are drawn and the state is put
  // back, so the factory's own search draws the same ten. The second copy rewinds it once more for
  // CreateNpc, which matches only if it takes nothing from the generator before choosing its spot.
  engine::Random replay = world_.random();
  std::vector<engine::Vector3> draws;
  {
    engine::Random saved = world_.random();
    for (int i = 0; i < 10; ++i) draws.push_back(factory_->RandomPointOnNavMesh());
    world_.random() = saved;
  }
  EXPECT_EQ(factory_->RandomUnoccupiedPointOnNavMesh(), draws[9]);
  world_.random() = replay;
  engine::GameObject* npc = factory_->CreateNpc();
  ASSERT_NE(npc, nullptr);
  EXPECT_TRUE(engine::Vector3::ApproxEqual(npc->transform().position(), draws[9], 1e-4f));
}

TEST_F(PedestrianToolsTest, TheWaypointGridLiesOnTheMeshWithRoomAroundEachWaypoint) {
  BuildFloor({0, 0, 0}, 40, 40);
  engine::GameObject& tools = world_.CreateGameObject("Grid");
  auto* assistant = tools.AddComponent<WaypointAssistant>();
  // Without a parent nothing is laid, and the count returned is 0.
  EXPECT_EQ(assistant->GenerateWaypoints(), 0);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error,
                            "WaypointAssistant on \"Grid\" has no waypoint parent; no waypoints were laid."));
  assistant->waypointParent = waypoints_->transform();
  // A spacing of 10 m on a 40 m floor leaves room for at least three waypoints each way, hence the
  // lower bound of nine.
  assistant->corridorDistance = 10.0f;
  assistant->waypointElevation = 1.0f;
  const int laid = assistant->GenerateWaypoints();
  EXPECT_GE(laid, 9);
  EXPECT_EQ(waypoints_->transform().childCount(), laid);
  for (engine::Transform* waypoint : waypoints_->transform().children()) {
    EXPECT_NE(waypoint->gameObject().GetComponent<npcWaypointScript>(), nullptr);
    const engine::Vector3 at = waypoint->position();
    EXPECT_NEAR(at.y, 1.0f, 0.2f);
    // The mesh ends at about 19.5 m, so a limit of 19 also shows that waypoints keep some distance
    // from its edge.
    EXPECT_LE(std::fabs(at.x), 19.0f);
    EXPECT_LE(std::fabs(at.z), 19.0f);
  }
  EXPECT_EQ(assistant->GenerateWaypoints(), laid) << "a second run replaces the first";
  // The child count equals one run's worth, so the earlier waypoints have left the parent by the
  // time the second call returns.
  EXPECT_EQ(waypoints_->transform().childCount(), laid);
}

// The triangle is 10 + 10 + 14.1 = 34.1 units round. The 400 frames last 8 s, which at 10 units
// per second is about 80 units, enough to pass the wrap from the last point to the first and go on
// beyond it.
TEST_F(HeistWorld, ThePlaneFliesItsLoopAndWrapsAround) {
  engine::GameObject& object = world_.CreateGameObject("Plane");
  auto* plane = object.AddComponent<PlaneScript>();
  plane->speed = 10.0f;
  plane->points = {{0, 100, 0}, {10, 100, 0}, {10, 100, 10}};
  Run(kStep);
  EXPECT_TRUE(engine::Vector3::ApproxEqual(object.transform().position(), {0, 100, 0}, 1e-4f)) << "starts at the first";
  std::vector<int> visited = {plane->currentPointIndex};
  for (int frame = 0; frame < 400; ++frame) {
    Run(kStep);
    // Only changes of target are recorded, so the list reads as the order of points however many
    // frames each leg takes.
    if (plane->currentPointIndex != visited.back()) visited.push_back(plane->currentPointIndex);
  }
  ASSERT_GE(visited.size(), 5u);
  EXPECT_EQ((std::vector<int>{visited[0], visited[1], visited[2], visited[3], visited[4]}), (std::vector<int>{1, 2, 0, 1, 2}))
      << "on the first frame it stands on the first point and heads for the second";
  const engine::Vector3 forward = object.transform().forward();
  // A rotation built from a zero direction could spoil the forward vector; a squared length near 1
  // shows that it is still a unit vector.
  EXPECT_GT(forward.SqrMagnitude(), 0.99f);
}

TEST_F(HeistWorld, APlaneWithOnePointStaysThereAndOneWithNoneSaysSo) {
  engine::GameObject& single = world_.CreateGameObject("Kite");
  auto* kite = single.AddComponent<PlaneScript>();
  kite->points = {{5, 50, 5}};
  Run(1.0f);
  EXPECT_TRUE(engine::Vector3::ApproxEqual(single.transform().position(), {5, 50, 5}, 1e-4f));
  // With a single point the next index wraps straight back to 0, so the plane has nowhere else to
  // go.
  EXPECT_EQ(kite->currentPointIndex, 0);
  engine::GameObject& none = world_.CreateGameObject("Glider");
  none.transform().SetPosition({1, 2, 3});
  none.AddComponent<PlaneScript>();
  Run(1.0f);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "No points set in the Inspector for LoopMovement script on Glider"));
  // With an empty list the object keeps the position it was given, and the warning names it so
  // that it can be found in the scene.
  EXPECT_EQ(none.transform().position(), (engine::Vector3{1, 2, 3}));
}

}  // namespace
}  // namespace vorn::heist_test
