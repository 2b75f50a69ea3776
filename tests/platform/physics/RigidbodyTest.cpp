// Rigid bodies: falling and resting, force modes, constraint flags, moves by
// code, compounds of child colliders and mass properties.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/PhysicsScene.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"

namespace engine {
namespace {

using testing::PhysicsScene;

// Builds small physics scenes and checks that rigid bodies move, stop, turn and report themselves
// as expected. Nearly all tests make their own PhysicsScene, set up bodies, advance time with
// Simulate (seconds) or Steps (fixed steps of 0.02 s), and only then read the pose and velocity,
// so no state passes between tests. Two tables run one scene per row, for force modes and for
// constraint flags. Where a result follows from simple arithmetic the tolerance is tight; where
// contacts decide it, the bounds are loose.
TEST(RigidbodyTest, FallsAndRestsOnABox) {
  PhysicsScene scene;
  scene.StaticBox("ground", {0, -0.5f, 0}, {10, 1, 10});
  Rigidbody& crate = scene.DynamicBox("crate", {0, 3, 0}, {1, 1, 1}, 10);

  scene.Simulate(0.5f);
  EXPECT_LT(crate.position().y, 2.0f) << "the body falls";
  EXPECT_LT(crate.velocity().y, -2.0f);

  scene.Simulate(3.0f);
  EXPECT_NEAR(crate.position().y, 0.5f, 0.03f) << "it rests on top of the box";
  EXPECT_NEAR(crate.velocity().Magnitude(), 0.0f, 0.05f);
  EXPECT_TRUE(Quaternion::ApproxEqual(crate.rotation(), Quaternion::Identity(), 0.5f));
}

// One row of the force mode table. The push goes along z on a body of 1000 kg, so x and y must
// stay at zero speed.
struct ForceModeCase {
  ForceMode mode;
  Vector3 applied;
  int steps;  ///< applied once per step for this many steps
  float expectedSpeed;
};

class ForceModeTable : public ::testing::TestWithParam<ForceModeCase> {};

TEST_P(ForceModeTable, ChangesVelocityByTheModesRule) {
  const ForceModeCase& c = GetParam();
  PhysicsScene scene;
  Rigidbody& body = scene.DynamicBox("body", {0, 10, 0}, {1, 1, 1}, 1000);
  // Gravity would add about 0.2 m/s downwards per step and break the check on y.
  body.useGravity = false;
  for (int i = 0; i < c.steps; ++i) {
    // Applied anew before every step, because a Force or Acceleration acts over one step only:
    // 1000 N on 1000 kg for 0.02 s adds 0.02 m/s.
    body.AddForce(c.applied, c.mode);
    scene.Steps(1);
  }
  EXPECT_NEAR(body.velocity().z, c.expectedSpeed, 1e-4f);
  EXPECT_NEAR(body.velocity().x, 0.0f, 1e-6f);
  EXPECT_NEAR(body.velocity().y, 0.0f, 1e-6f);
}

// The mass of 1000 kg tells the modes apart: Impulse and Force are divided by it, VelocityChange
// and Acceleration are not. The last row gives 2 m/s² × 50 × 0.02 s = 2 m/s.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTable,
                         ::testing::Values(
                             // An impulse of 1000 N·s on 1000 kg adds 1 m/s.
                             ForceModeCase{ForceMode::Impulse, {0, 0, 1000}, 1, 1.0f},
                             ForceModeCase{ForceMode::VelocityChange, {0, 0, 1}, 1, 1.0f},
                             // 1000 N for 50 steps of 0.02 s on 1000 kg: 1 m/s.
                             ForceModeCase{ForceMode::Force, {0, 0, 1000}, 50, 1.0f},
                             ForceModeCase{ForceMode::Acceleration, {0, 0, 2}, 50, 2.0f}));

TEST(RigidbodyTest, TorqueImpulseSpinsByTheInertia) {
  PhysicsScene scene;
  Rigidbody& body = scene.DynamicBox("body", {0, 10, 0}, {1, 1, 1}, 6);
  body.useGravity = false;
  // A solid 1 m cube of 6 kg has inertia 6/12·(1+1) = 1 kg·m² about each axis.
  scene.Steps(1);
  EXPECT_NEAR(body.inertiaTensor().y, 1.0f, 1e-5f);
  body.AddTorque({0, 2, 0}, ForceMode::Impulse);
  scene.Steps(1);
  // 2 N·m·s on an inertia of 1 kg·m² gives 2 rad/s.
  EXPECT_NEAR(body.angularVelocity().y, 2.0f, 1e-3f);
  // With the inertia about y set by hand to 4, the same impulse gives 2 / 4 = 0.5 rad/s.
  body.SetInertiaTensor({1, 4, 1});
  // Clears the first spin, so that the second impulse is measured alone.
  body.SetAngularVelocity({0, 0, 0});
  body.AddTorque({0, 2, 0}, ForceMode::Impulse);
  scene.Steps(1);
  EXPECT_NEAR(body.angularVelocity().y, 0.5f, 1e-3f);
}

// The expected outcome is spelled out beside the flags instead of being worked out from their
// bits. frozenRotation speaks of the rotation as a whole, not of single axes.
struct ConstraintCase {
  RigidbodyConstraints constraints;
  bool frozenX, frozenY, frozenZ, frozenRotation;
};

class ConstraintTable : public ::testing::TestWithParam<ConstraintCase> {};

TEST_P(ConstraintTable, FrozenAxesHoldUnderForcesGravityAndContacts) {
  const ConstraintCase& c = GetParam();
  PhysicsScene scene;
  scene.StaticBox("ground", {0, -0.5f, 0}, {50, 1, 50});
  Rigidbody& body = scene.DynamicBox("body", {0, 2, 0}, {1, 1, 1}, 100);
  body.constraints = c.constraints;
  // Read before the first step, since the checks below compare with these values exactly.
  const Vector3 start = body.position();
  const Quaternion startRotation = body.rotation();
  for (int i = 0; i < 100; ++i) {
    // The push acts 0.5 m above and 0.3 m ahead of the body's position, so it turns the body as
    // well as moving it along x and z. Motion along y comes from gravity and the ground.
    body.AddForceAtPosition({400, 0, 300}, body.position() + Vector3{0, 0.5f, 0.3f});
    body.AddTorque({50, 80, 20});
    scene.Steps(1);
  }
  const Vector3 end = body.position();
  // Comparing two booleans checks both directions: a frozen axis must keep its exact value, and a
  // free one must have changed. Freezing too much fails as well.
  EXPECT_EQ(c.frozenX, end.x == start.x) << "x " << end.x;
  EXPECT_EQ(c.frozenY, end.y == start.y) << "y " << end.y;
  EXPECT_EQ(c.frozenZ, end.z == start.z) << "z " << end.z;
  EXPECT_EQ(c.frozenRotation, body.rotation() == startRotation);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, ConstraintTable,
    ::testing::Values(ConstraintCase{RigidbodyConstraints::None, false, false, false, false},
                      // 10 = x (2) and z (8): the garage turntable's setting.
                      ConstraintCase{static_cast<RigidbodyConstraints>(10), true, false, true, false},
                      ConstraintCase{RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation,
                                     false, true, false, true},
                      ConstraintCase{RigidbodyConstraints::FreezeAll, true, true, true, true}));

// The numbers matter because a plain integer is cast to these flags, as in the table row with 10 =
// 2 | 8. Renumbering the enum would change what such values freeze.
TEST(RigidbodyTest, ConstraintBitValues) {
  EXPECT_EQ(static_cast<int>(RigidbodyConstraints::FreezePositionX), 2);
  EXPECT_EQ(static_cast<int>(RigidbodyConstraints::FreezePositionY), 4);
  EXPECT_EQ(static_cast<int>(RigidbodyConstraints::FreezePositionZ), 8);
  EXPECT_EQ(static_cast<int>(RigidbodyConstraints::FreezeRotationX), 16);
  EXPECT_EQ(static_cast<int>(RigidbodyConstraints::FreezeRotationY), 32);
  EXPECT_EQ(static_cast<int>(RigidbodyConstraints::FreezeRotationZ), 64);
}

TEST(RigidbodyTest, FollowsItsTransformWhenMovedByCode) {
  PhysicsScene scene;
  Rigidbody& body = scene.DynamicBox("body", {0, 10, 0}, {1, 1, 1}, 1);
  body.useGravity = false;
  body.SetVelocity({1, 0, 0});
  scene.Steps(10);
  // 10 steps of 0.02 s at 1 m/s make 0.2 m.
  EXPECT_NEAR(body.position().x, 0.2f, 1e-4f);

  // Writes the transform, not the body. The body has to take over the new place and keep its
  // velocity, which gives 100 + 0.2 after ten more steps.
  body.transform().SetPosition({100, 10, 0});  // a respawn
  scene.Steps(10);
  EXPECT_NEAR(body.position().x, 100.2f, 1e-3f) << "the body continues from where code put it";
  EXPECT_NEAR(body.velocity().x, 1.0f, 1e-5f);

  // Ray casts see the body at its new place.
  RaycastHit hit;
  ASSERT_TRUE(scene.physics.Raycast({100.2f, 20, 0}, {0, -1, 0}, hit, 100));
  EXPECT_EQ(hit.rigidbody, &body);
}

TEST(RigidbodyTest, ChildCollidersFormOneCompound) {
  PhysicsScene scene;
  scene.StaticBox("ground", {0, -0.5f, 0}, {50, 1, 50});
  GameObject& car = scene.world.CreateGameObject("car");
  car.transform().SetPosition({0, 1, 0});
  GameObject& front = scene.world.CreateGameObject("front");
  front.transform().SetParent(&car.transform(), false);
  // Set after parenting, so the offset counts from the car and not from the world origin.
  front.transform().SetLocalPosition({0, 0, 1});
  front.AddComponent<BoxCollider>()->size = {1, 0.5f, 1};
  GameObject& back = scene.world.CreateGameObject("back");
  back.transform().SetParent(&car.transform(), false);
  back.transform().SetLocalPosition({0, 0, -1});
  back.AddComponent<BoxCollider>()->size = {1, 0.5f, 1};
  // Added last, when both child colliders already exist; the body has to gather them from below
  // its object.
  Rigidbody* body = car.AddComponent<Rigidbody>();
  body->mass = 100;

  scene.Simulate(2.0f);
  // Both halves rest on the ground together: the object sits 0.25 m up, level.
  EXPECT_NEAR(car.transform().position().y, 0.25f, 0.03f);
  EXPECT_TRUE(Quaternion::ApproxEqual(car.transform().rotation(), Quaternion::Identity(), 1.0f));
  // Two equal boxes at z = +1 and z = -1 balance at zero.
  EXPECT_NEAR(body->centerOfMass().z, 0.0f, 1e-5f);

  RaycastHit hit;
  // The back box spans z from -1.5 to -0.5, so a ray at z = -1 can only meet that half. The
  // collider names the child, while rigidbody and transform name the car.
  ASSERT_TRUE(scene.physics.Raycast({0, 5, -1}, {0, -1, 0}, hit, 10));
  EXPECT_EQ(&hit.collider->gameObject(), &back) << "the hit names the child collider";
  EXPECT_EQ(hit.rigidbody, body);
  EXPECT_EQ(hit.transform, &car.transform());
  EXPECT_EQ(hit.collider->attachedRigidbody(), body);
}

TEST(RigidbodyTest, SetCenterOfMassMovesTheBalancePoint) {
  PhysicsScene scene;
  scene.StaticBox("ground", {0, -0.5f, 0}, {50, 1, 50});
  // A tall thin box tips over towards a centre of mass moved out to the side.
  Rigidbody& post = scene.DynamicBox("post", {0, 1.01f, 0}, {0.3f, 2, 0.3f}, 10);
  // The post is only 0.15 m wide to each side, so a centre of mass 0.6 m out lies beyond its base
  // and gravity tips it.
  post.SetCenterOfMass({0.6f, 0, 0});
  scene.Simulate(3.0f);
  // An up.y below 0.5 means a tilt of more than 60 degrees.
  EXPECT_LT(post.transform().up().y, 0.5f) << "the post fell over";
  EXPECT_GT(post.position().x, 0.3f) << "towards +x";
}

TEST(RigidbodyTest, KinematicBodyFollowsCodeAndPushesOthers) {
  PhysicsScene scene;
  scene.StaticBox("ground", {0, -0.5f, 0}, {50, 1, 50});
  Rigidbody& pusher = scene.DynamicBox("pusher", {-3, 0.5f, 0}, {1, 1, 1}, 1);
  pusher.isKinematic = true;
  Rigidbody& crate = scene.DynamicBox("crate", {0, 0.5f, 0}, {1, 1, 1}, 1);
  scene.Steps(5);
  // 150 moves of 0.02 m take the pusher from x = -3 to 0. Its front face then stands at 0.5, so
  // the crate's centre must be at about 1.0 or further.
  for (int i = 0; i < 150; ++i) {
    // The target is built from the current position, so each move needs its own step before the
    // next one.
    pusher.MovePosition(pusher.position() + Vector3{0.02f, 0, 0});  // 1 m/s
    scene.Steps(1);
  }
  EXPECT_NEAR(pusher.position().x, 0.0f, 1e-3f);
  EXPECT_NEAR(pusher.position().y, 0.5f, 1e-5f) << "gravity does not move a kinematic body";
  EXPECT_GT(crate.position().x, 0.9f) << "the crate was pushed ahead";
}

TEST(RigidbodyTest, ShapelessKinematicBodyRidesAlongAndPushesOnceItHasAShape) {
  // A kinematic body without a collider (a weight a car carries) sleeps in the physics world; given
  // a collider later it must wake and push like any other kinematic body.
  PhysicsScene scene;
  scene.StaticBox("ground", {0, -0.5f, 0}, {50, 1, 50});
  GameObject& carrier = scene.world.CreateGameObject("carrier");
  carrier.transform().SetPosition({-3, 0.5f, 0});
  Rigidbody& weight = *carrier.AddComponent<Rigidbody>();
  weight.isKinematic = true;
  Rigidbody& crate = scene.DynamicBox("crate", {0, 0.5f, 0}, {1, 1, 1}, 1);
  scene.Steps(5);
  // 50 moves of 0.02 m go from x = -3 to -2.
  for (int i = 0; i < 50; ++i) {
    weight.MovePosition(weight.position() + Vector3{0.02f, 0, 0});
    scene.Steps(1);
  }
  EXPECT_NEAR(weight.position().x, -2.0f, 1e-3f) << "it follows the code that moves it";
  EXPECT_NEAR(crate.position().x, 0.0f, 1e-3f) << "without a shape it touches nothing";
  carrier.AddComponent<BoxCollider>()->size = {1, 1, 1};
  // Another 3 m bring the carrier to x = 1 and its face to 1.5, which puts the crate's centre at
  // 2.0 or beyond.
  for (int i = 0; i < 150; ++i) {
    weight.MovePosition(weight.position() + Vector3{0.02f, 0, 0});
    scene.Steps(1);
  }
  EXPECT_GT(crate.position().x, 1.9f) << "with a box it pushes the crate ahead";
}

TEST(RigidbodyTest, WithoutAPhysicsServiceTheBodyWarnsAndQueriesFindNothing) {
  // A bare World instead of a PhysicsScene, so no physics service is there. The warning is
  // expected from adding the component, before any tick.
  World world;
  LogCapture log(true);
  GameObject& object = world.CreateGameObject("lonely");
  object.AddComponent<Rigidbody>();
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "Rigidbody on \"lonely\": the world has no physics service, so the body will not move."));
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(world, {0, 1, 0}, {0, -1, 0}, hit, 10));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Physics::Raycast: the world has no physics service; nothing is found."));
}

}  // namespace
}  // namespace engine
