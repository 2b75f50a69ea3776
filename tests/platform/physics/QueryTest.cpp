// Ray casts, sphere overlaps, layers and the collision matrix.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsSettings.h"

namespace engine {
namespace {

using testing::PhysicsScene;

// Checks which colliders the scene queries return and which layers collide. The fixture builds a
// ground on this layer, a trigger gate above it and a crate on the "Ignore Raycast" layer, and the
// query tests narrow what they see by mask, length and trigger option. The layer tests then go
// from names to numbers, masks and the collision matrix, ending with a simulated fall. Objects
// that were just created or moved get a step before they are queried.
constexpr int kGroundLayer = 9;

class RaycastScene : public ::testing::Test {
 protected:
  RaycastScene() {
    ground = &scene.StaticBox("ground", {0, -0.5f, 0}, {20, 1, 20});
    ground->SetLayer(kGroundLayer);
    // The gate fills y = 1.9 to 2.1 between the rays' start at y = 10 and the ground's top at y =
    // 0, so a downward ray at x = 0 crosses it first.
    gate = &scene.TriggerBox("gate", {0, 2, 0}, {4, 0.2f, 4});
    // Stands on the ground from y = 0 to 2 and spans x = 4.5 to 5.5, clear of the rays cast at x =
    // 0.
    crate = &scene.StaticBox("crate", {5, 1, 0}, {1, 2, 1});
    crate->SetLayer(2);  // "Ignore Raycast"
    scene.Steps(1);
  }
  PhysicsScene scene;
  GameObject* ground;
  BoxCollider* gate;
  GameObject* crate;
};

TEST_F(RaycastScene, IgnoresTriggersUnlessAsked) {
  RaycastHit hit;
  // The direction has length 2 on purpose: the distance must still come back as 10 m, not as 5
  // direction lengths.
  ASSERT_TRUE(Physics::Raycast(scene.world, {0, 10, 0}, {0, -2, 0}, hit, 100));
  EXPECT_EQ(&hit.collider->gameObject(), ground);
  EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.transform, &ground->transform());

  ASSERT_TRUE(Physics::Raycast(scene.world, {0, 10, 0}, {0, -1, 0}, hit, 100, LayerMask::kAllLayers,
                               QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.collider, gate);
  // From y = 10 down to the gate's top face at 2.1.
  EXPECT_NEAR(hit.distance, 7.9f, 1e-3f);
}

TEST_F(RaycastScene, RespectsLayerMaskAndLength) {
  RaycastHit hit;
  // The inverted mask keeps every layer but the ground's. The gate is in the ray's path too, but
  // as a trigger it is skipped by default.
  EXPECT_FALSE(Physics::Raycast(scene.world, {0, 10, 0}, {0, -1, 0}, hit, 100, ~(1 << kGroundLayer)));
  EXPECT_TRUE(Physics::Raycast(scene.world, {0, 10, 0}, {0, -1, 0}, hit, 100, 1 << kGroundLayer));
  EXPECT_FALSE(Physics::Raycast(scene.world, {0, 10, 0}, {0, -1, 0}, hit, 9.9f)) << "the ground is 10 m away";

  // The default mask skips "Ignore Raycast"; the crate is seen when its layer is asked for.
  ASSERT_TRUE(Physics::Raycast(scene.world, {5, 10, 0}, {0, -1, 0}, hit, 100));
  EXPECT_EQ(&hit.collider->gameObject(), ground);
  ASSERT_TRUE(Physics::Raycast(scene.world, {5, 10, 0}, {0, -1, 0}, hit, 100, LayerMask::kAllLayers));
  EXPECT_EQ(&hit.collider->gameObject(), crate);
}

TEST_F(RaycastScene, RaycastAllIsSortedNearestFirst) {
  const auto hits = Physics::RaycastAll(scene.world, {0, 10, 0}, {0, -1, 0}, 100, LayerMask::kAllLayers,
                                        QueryTriggerInteraction::Collide);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider, gate);
  EXPECT_EQ(&hits[1].collider->gameObject(), ground);
  EXPECT_LT(hits[0].distance, hits[1].distance);
}

TEST_F(RaycastScene, OverlapSphereFindsShapesNotBoxes) {
  // The sphere's centre is 0.4 m from the crate's face at z = 0.5, within its 0.5 m radius. Its
  // lowest point is y = 0.5, so the ground is not found.
  auto found = Physics::OverlapSphere(scene.world, {5, 1, 0.9f}, 0.5f);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(&found[0]->gameObject(), crate);

  // A box turned 45 degrees: the sphere sits inside its bounding box but off the box itself.
  GameObject& diamond = scene.StaticBox("diamond", {-5, 1, 0}, {1, 1, 1});
  // Turned, the box reaches 0.707 m along x and z. The point 0.6 m out on both axes is inside the
  // bounds, but 0.6 + 0.6 = 1.2 exceeds 0.707, which puts it about 0.35 m off the face, beyond the
  // 0.1 m sphere.
  diamond.transform().SetRotation(Quaternion::Euler(0, 45, 0));
  scene.Steps(1);
  EXPECT_TRUE(diamond.GetComponent<BoxCollider>()->bounds().Contains({-4.4f, 1, 0.6f}));
  EXPECT_TRUE(Physics::OverlapSphere(scene.world, {-4.4f, 1, 0.6f}, 0.1f).empty());
  EXPECT_EQ(Physics::OverlapSphere(scene.world, {-4.4f, 1, 0.0f}, 0.1f).size(), 1u);

  EXPECT_TRUE(Physics::OverlapSphere(scene.world, {0, 2, 0}, 0.5f).empty()) << "the gate is a trigger";
  EXPECT_EQ(Physics::OverlapSphere(scene.world, {0, 2, 0}, 0.5f, LayerMask::kAllLayers,
                                   QueryTriggerInteraction::Collide).size(), 1u);
}

TEST_F(RaycastScene, DisabledCollidersAreInvisibleUntilEnabledAgain) {
  BoxCollider* box = ground->GetComponent<BoxCollider>();
  // No step follows, so disabling must hide the collider from the very next query. After enabling
  // it, the test runs a step first.
  box->SetEnabled(false);
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(scene.world, {0, 10, 0}, {0, -1, 0}, hit, 100));
  box->SetEnabled(true);
  scene.Steps(1);
  ASSERT_TRUE(Physics::Raycast(scene.world, {0, 10, 0}, {0, -1, 0}, hit, 100));
  EXPECT_EQ(hit.collider, box);
  // World bounds follow the object's pose and scale.
  ground->transform().SetLocalScale({2, 1, 1});
  // Read without a step in between: the new scale must already show, 20 m × 2 = 40 m.
  const Bounds bounds = box->bounds();
  EXPECT_NEAR(bounds.Size().x, 40.0f, 1e-4f);
  EXPECT_NEAR(bounds.center.y, -0.5f, 1e-4f);
}

TEST(LayerTest, BuiltInAndProjectLayerNames) {
  PhysicsSettings settings;
  EXPECT_EQ(settings.NameToLayer("Default"), 0);
  EXPECT_EQ(settings.NameToLayer("TransparentFX"), 1);
  EXPECT_EQ(settings.NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(settings.NameToLayer("Water"), 4);
  EXPECT_EQ(settings.NameToLayer("UI"), 5);
  // A project layer, unknown until the settings file is loaded below, where it becomes 8. Unknown
  // names give -1.
  EXPECT_EQ(settings.NameToLayer("Car"), -1);
  EXPECT_EQ(settings.NameToLayer(""), -1);

  ASSERT_TRUE(settings.LoadFile(VORN_DATA_DIR "/settings/physics.json"));
  EXPECT_EQ(settings.NameToLayer("Car"), 8);
  EXPECT_EQ(settings.LayerName(8), "Car");
  EXPECT_FALSE(settings.LayersCollide(settings.NameToLayer("Pedestrian"), settings.NameToLayer("Gate")));
  EXPECT_TRUE(settings.LayersCollide(settings.NameToLayer("Car"), settings.NameToLayer("Gate")));
}

TEST(LayerTest, BadSettingsAreLoggedAndSkipped) {
  PhysicsSettings settings;
  LogCapture log(true);
  // Each entry tests one rule: 2 is a built-in layer, 40 is outside 0..31, 9 is valid, and
  // "Nowhere" names no layer. One bad entry makes the result false, but the good ones still apply.
  EXPECT_FALSE(settings.LoadText(R"({"layers": {"2": "Rays", "40": "Far", "9": "Road"},
                                     "ignoredCollisions": [["Road", "Nowhere"]]})", "test.json"));
  EXPECT_EQ(settings.LayerName(2), "Ignore Raycast") << "built-in names stay";
  EXPECT_EQ(settings.NameToLayer("Road"), 9) << "valid entries are kept";
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Physics settings \"test.json\": built-in layer 2 keeps its name \"Ignore Raycast\"."));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Physics settings \"test.json\": layer \"40\" needs a number 0..31 and a text name; it is skipped."));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Physics settings \"test.json\": ignored collision names an unknown layer (\"Road\", \"Nowhere\")."));
  EXPECT_FALSE(settings.LoadText("not json", "broken.json"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Physics settings \"broken.json\" is not a JSON object; the built-in layers are used."));
}

TEST(LayerTest, GetMaskCombinesNamedLayers) {
  EXPECT_EQ(LayerMask::GetMask({"Default", "Water"}), (1 << 0) | (1 << 4));
  LogCapture log(true);
  // An unknown name adds no bit, so the mask is that of "UI" alone. Its layer number of -1 must
  // not be used as a shift.
  EXPECT_EQ(LayerMask::GetMask({"UI", "NoSuchLayer"}), 1 << 5);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "LayerMask::GetMask: no layer is named \"NoSuchLayer\"."));
}

TEST(LayerTest, IgnoredLayersPassThroughEachOther) {
  PhysicsScene scene;
  GameObject& floor = scene.StaticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
  floor.SetLayer(9);
  Rigidbody& ghost = scene.DynamicBox("ghost", {0, 2, 0}, {1, 1, 1}, 1);
  ghost.gameObject().SetLayer(12);
  Rigidbody& solid = scene.DynamicBox("solid", {3, 2, 0}, {1, 1, 1}, 1);
  // Only the pair 9 and 12 is switched off. The solid box stays on its default layer as the
  // control that shows the floor still holds others.
  scene.physics.IgnoreLayerCollision(9, 12);
  // Asked in the opposite order, because the setting belongs to the pair.
  EXPECT_TRUE(scene.physics.GetIgnoreLayerCollision(12, 9));
  scene.Simulate(1.5f);
  // Free fall for 1.5 s covers about 11 m, so a ghost that isn't stopped ends far below this
  // bound.
  EXPECT_LT(ghost.position().y, -2.0f) << "fell through the floor";
  // A 1 m box resting on the floor's top at y = 0 has its centre at 0.5.
  EXPECT_NEAR(solid.position().y, 0.5f, 0.03f);

  // Collisions come back once the pair is allowed again.
  scene.physics.IgnoreLayerCollision(9, 12, false);
  ghost.transform().SetPosition({0, 2, 0});
  // The ghost was falling fast by now. Clearing its velocity makes the second drop start from rest
  // like the first.
  ghost.SetVelocity({0, 0, 0});
  scene.Simulate(1.5f);
  EXPECT_NEAR(ghost.position().y, 0.5f, 0.03f);
}

}  // namespace
}  // namespace engine
