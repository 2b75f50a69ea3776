// The caches the physics step keeps between steps give the same answers as asking afresh:
// the wheels' ground ray (static geometry gathered around the car, bodies from a grid) against the
// full ray test, and a collider's remembered body against a walk up the tree.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/WheelCollider.h"

namespace engine {
namespace {

using testing::PhysicsScene;

/// A wavy road of small triangles, a kerb box, a parked crate and a second car's body to drive
/// over, and one car whose wheel casts the rays.
class GroundRayScene : public ::testing::Test {
 protected:
  GroundRayScene() {
    GameObject& road = scene.world.CreateGameObject("road");
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    constexpr int kCells = 40;
    constexpr float kCell = 1.5f;  // m
    for (int z = 0; z <= kCells; ++z) {
      for (int x = 0; x <= kCells; ++x) {
        const float px = (x - kCells / 2) * kCell;
        const float pz = (z - kCells / 2) * kCell;
        vertices.push_back({px, 0.3f * std::sin(px * 0.7f) + 0.2f * std::cos(pz * 0.45f), pz});
      }
    }
    for (int z = 0; z < kCells; ++z) {
      for (int x = 0; x < kCells; ++x) {
        const int i = z * (kCells + 1) + x;
        indices.insert(indices.end(), {i, i + kCells + 1, i + 1, i + 1, i + kCells + 1, i + kCells + 2});
      }
    }
    road.AddComponent<MeshCollider>()->SetMesh(std::move(vertices), std::move(indices));
    road.transform().SetRotation(Quaternion::Euler(0, 20, 0));  // the mesh frame is not the world's
    kerb = &scene.StaticBox("kerb", {4, 0.2f, 0}, {0.5f, 0.6f, 30});
    crate = &scene.DynamicBox("crate", {-6, 2, 3}, {1.5f, 1.5f, 1.5f}, 30);
    other = &scene.DynamicBox("other car", {0, 1.5f, -8}, {1.8f, 0.8f, 4.2f}, 1400);
    other->isKinematic = true;
    GameObject& car = scene.world.CreateGameObject("car");
    car.transform().SetPosition({0, 5, 0});
    car.AddComponent<BoxCollider>()->size = {1.8f, 0.6f, 4.2f};
    carBody = car.AddComponent<Rigidbody>();
    carBody->isKinematic = true;
    GameObject& mount = scene.world.CreateGameObject("wheel");
    mount.transform().SetParent(&car.transform(), false);
    wheel = mount.AddComponent<WheelCollider>();
    // The rays below are cast for this body, whose own wheels cast none between them: its cache
    // of the ground is exactly what the last of these rays left.
    probe = &scene.DynamicBox("probe", {60, 5, 60}, {1, 1, 1}, 100);
    probe->isKinematic = true;
    scene.Steps(3);  // let the crate settle on the road
  }

  /// Casts from `samples` points along a line both ways and expects identical hits.
  void ExpectSameHits(Vector3 start, Vector3 step, int samples, float length) {
    for (int i = 0; i < samples; ++i) {
      const Vector3 origin = start + step * static_cast<float>(i);
      RaycastHit cached, full;
      const bool hitCached = scene.physics.WheelGroundRaycast(*wheel, origin, Vector3::Down(), length,
                                                              LayerMask::kDefaultRaycastLayers, probe, cached);
      const bool hitFull = scene.physics.RaycastIgnoringBody(origin, Vector3::Down(), length,
                                                             LayerMask::kDefaultRaycastLayers, probe, full);
      ASSERT_EQ(hitCached, hitFull) << "sample " << i << " at " << origin.x << ", " << origin.y << ", " << origin.z;
      if (!hitFull) continue;
      EXPECT_EQ(cached.collider, full.collider) << "sample " << i << " at " << origin.x << ", " << origin.y << ", " << origin.z;
      EXPECT_EQ(cached.distance, full.distance) << "sample " << i << " at " << origin.x << ", " << origin.y << ", " << origin.z;
      EXPECT_EQ(cached.normal, full.normal) << "sample " << i << " at " << origin.x << ", " << origin.y << ", " << origin.z;
      EXPECT_EQ(cached.rigidbody, full.rigidbody) << "sample " << i << " at " << origin.x << ", " << origin.y << ", " << origin.z;
    }
  }

  PhysicsScene scene;
  GameObject* kerb;
  Rigidbody* crate;
  Rigidbody* other;
  Rigidbody* carBody;
  Rigidbody* probe;
  WheelCollider* wheel;
};

TEST_F(GroundRayScene, MatchesTheFullRayTestAlongPathsOverRoadKerbAndBodies) {
  const struct {
    const char* what;
    Vector3 start, step;
    int samples;
    float length;
  } paths[] = {
      {"across the road and the kerb", {-20, 1.5f, 1}, {0.37f, 0, 0.05f}, 110, 3.0f},
      {"along the road over the other car", {0.3f, 3.0f, -20}, {0, 0, 0.41f}, 100, 4.0f},
      {"over the crate", {-8, 4.0f, 3.2f}, {0.09f, 0, 0}, 45, 6.0f},
      {"off the road's edge", {25, 1.5f, 25}, {0.5f, 0, 0.5f}, 40, 3.0f},
      {"too short to reach", {1, 2.5f, 1}, {0.3f, 0, 0}, 20, 0.5f},
      {"a jump of 15 m per ray", {-28, 2.0f, -5}, {15, 0, 2}, 5, 4.0f},
  };
  for (const auto& path : paths) {
    SCOPED_TRACE(path.what);
    ExpectSameHits(path.start, path.step, path.samples, path.length);
  }
}

TEST_F(GroundRayScene, SeesStaticCollidersMovedAddedAndRemovedSinceTheLastRay) {
  const Vector3 origin{4, 2, 0};
  const auto groundAt = [&](Vector3 from) -> GameObject* {
    RaycastHit hit;
    if (!scene.physics.WheelGroundRaycast(*wheel, from, Vector3::Down(), 3, LayerMask::kDefaultRaycastLayers, probe,
                                          hit)) {
      return nullptr;
    }
    return &hit.collider->gameObject();
  };
  kerb->transform().SetPosition({10, 0.2f, 0});  // moved away by code before the first ray here
  scene.Steps(1);
  GameObject* road = groundAt(origin);
  ASSERT_NE(road, nullptr);
  EXPECT_NE(road, kerb);
  kerb->transform().SetPosition({4, 0.2f, 0});  // and back under a ray whose cache was built without it
  scene.Steps(1);
  EXPECT_EQ(groundAt(origin), kerb);

  GameObject& ramp = scene.StaticBox("ramp", {4, 0.5f, 0}, {2, 0.4f, 2});
  scene.Steps(1);
  EXPECT_EQ(groundAt(origin), &ramp);
  ramp.SetLayer(2);  // "Ignore Raycast"
  scene.Steps(1);
  EXPECT_EQ(groundAt(origin), kerb);
  ramp.SetLayer(0);
  scene.Steps(1);
  EXPECT_EQ(groundAt(origin), &ramp);
  DestroyImmediate(ramp);
  scene.Steps(1);
  EXPECT_EQ(groundAt(origin), kerb);
  ExpectSameHits(origin, {0.1f, 0, 0}, 10, 3.0f);
}

TEST_F(GroundRayScene, SeesBodiesWhereTheyAreThisStep) {
  other->MovePosition({-6, 1.5f, -8});
  scene.Steps(1);
  ExpectSameHits({-6, 3, -10}, {0, 0, 0.25f}, 16, 4.0f);
  RaycastHit hit;
  ASSERT_TRUE(scene.physics.WheelGroundRaycast(*wheel, {-6, 3, -8}, Vector3::Down(), 4,
                                               LayerMask::kDefaultRaycastLayers, probe, hit));
  EXPECT_EQ(hit.rigidbody, other);
  // The car's own body is never its ground.
  ASSERT_TRUE(scene.physics.WheelGroundRaycast(*wheel, {-6, 3, -8}, Vector3::Down(), 4,
                                               LayerMask::kDefaultRaycastLayers, other, hit));
  EXPECT_NE(hit.rigidbody, other);
}

TEST_F(GroundRayScene, FindsTheNearestOfStackedSurfacesWhateverTheirTrianglesSize) {
  // A bridge deck of 4 m triangles above the road, and one vast triangle below it reaching far past
  // the gathered box: the nearest surface wins under the bridge's edges and between grid cells.
  GameObject& bridge = scene.FlatMesh("bridge", 6.0f, 3, 2.5f);
  GameObject& floor = scene.world.CreateGameObject("floor");
  floor.AddComponent<MeshCollider>()->SetMesh({{-2000, -1.5f, -2000}, {2000, -1.5f, -2000}, {0, -1.5f, 3000}},
                                              {0, 2, 1});
  scene.Steps(1);
  ExpectSameHits({-9, 6, 0.5f}, {0.25f, 0, 0.013f}, 72, 9.0f);  // over the deck and off both ends
  ExpectSameHits({-1.9f, 2.0f, -9}, {0.011f, 0, 0.5f}, 36, 5.0f);  // under the deck: the road
  ExpectSameHits({30, 1.0f, 30}, {0.5f, 0, 0.25f}, 20, 5.0f);      // past the road: the vast triangle

  RaycastHit hit;
  ASSERT_TRUE(scene.physics.WheelGroundRaycast(*wheel, {1, 6, 1}, Vector3::Down(), 9,
                                               LayerMask::kDefaultRaycastLayers, probe, hit));
  EXPECT_EQ(&hit.collider->gameObject(), &bridge);
  ASSERT_TRUE(scene.physics.WheelGroundRaycast(*wheel, {1, 2, 1}, Vector3::Down(), 9,
                                               LayerMask::kDefaultRaycastLayers, probe, hit));
  EXPECT_NE(&hit.collider->gameObject(), &bridge);
  EXPECT_NE(&hit.collider->gameObject(), &floor);
  ASSERT_TRUE(scene.physics.WheelGroundRaycast(*wheel, {35, 1, 35}, Vector3::Down(), 5,
                                               LayerMask::kDefaultRaycastLayers, probe, hit));
  EXPECT_EQ(&hit.collider->gameObject(), &floor);
}

// ---- the body a collider belongs to ----

TEST(AttachedBodyTest, FollowsEveryTreeChangeOnTheWayToTheRoot) {
  PhysicsScene scene;
  World& world = scene.world;
  GameObject& carA = world.CreateGameObject("car A");
  Rigidbody* bodyA = carA.AddComponent<Rigidbody>();
  GameObject& carB = world.CreateGameObject("car B");
  carB.AddComponent<Rigidbody>();
  GameObject& frame = world.CreateGameObject("frame");
  frame.transform().SetParent(&carA.transform());
  GameObject& panel = world.CreateGameObject("panel");
  panel.transform().SetParent(&frame.transform());
  BoxCollider* collider = panel.AddComponent<BoxCollider>();
  GameObject& brakeLight = world.CreateGameObject("brake light");
  brakeLight.transform().SetParent(&carA.transform());

  const auto expectTruth = [&](const char* after) {
    SCOPED_TRACE(after);
    EXPECT_EQ(collider->attachedRigidbody(), panel.GetComponentInParent<Rigidbody>());
  };
  expectTruth("built");
  EXPECT_EQ(collider->attachedRigidbody(), bodyA);
  brakeLight.SetActive(false);
  expectTruth("a light elsewhere switched off");
  Rigidbody* onFrame = frame.AddComponent<Rigidbody>();
  expectTruth("a body added on the way");
  EXPECT_EQ(collider->attachedRigidbody(), onFrame);
  DestroyImmediate(*onFrame);
  expectTruth("that body destroyed");
  frame.transform().SetParent(&carB.transform());
  expectTruth("an object on the way moved to another car");
  frame.SetActive(false);
  frame.SetActive(true);
  expectTruth("an object on the way switched off and on");
  panel.transform().SetParent(nullptr);
  expectTruth("the collider's object made a root");
  EXPECT_EQ(collider->attachedRigidbody(), nullptr);
  panel.transform().SetParent(&carA.transform());
  expectTruth("moved under car A");
  EXPECT_EQ(collider->attachedRigidbody(), bodyA);
  DestroyImmediate(*bodyA);
  expectTruth("car A's body destroyed");
  EXPECT_EQ(collider->attachedRigidbody(), nullptr);
}

}  // namespace
}  // namespace engine
