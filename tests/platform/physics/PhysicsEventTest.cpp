// Trigger and collision events: collected during the step, delivered after it
// to both objects (and to a body's object for its child colliders).

#include <gtest/gtest.h>

#include <string>

#include "platform/physics/PhysicsScene.h"

namespace engine {
namespace {

using testing::EventRecorder;
using testing::PhysicsScene;

/// A trigger box and the recorder of every event its object receives.
struct RecordedTrigger {
  // The scene owns the object. This struct holds only references into it, so it must not be used
  // after the object is destroyed.
  RecordedTrigger(PhysicsScene& scene, const std::string& name, Vector3 position, Vector3 size)
      : box(scene.TriggerBox(name, position, size)), events(*box.gameObject().AddComponent<EventRecorder>()) {}
  // Must stay declared before events: members are initialised in declaration order, and events is
  // made from box.
  BoxCollider& box;
  EventRecorder& events;
};

struct CrossingCase {
  const char* name;
  float speed;  ///< m/s along +z through a 0.1 m thick gate
};

class GateCrossing : public ::testing::TestWithParam<CrossingCase> {};

// The gate and the 0.25 m sphere overlap only while |z| < 0.3. At 1 m/s that lasts about 30 steps,
// but at 200 m/s the sphere goes from -3 to 1 in one step, so only a test of the path between
// poses can find the gate.
TEST_P(GateCrossing, RaisesOneEnterAndOneExit) {
  const CrossingCase& c = GetParam();
  PhysicsScene scene;
  const RecordedTrigger gate(scene, "gate", {0, 0, 0}, {6, 6, 0.1f});
  const EventRecorder* gateEvents = &gate.events;
  Rigidbody& car = scene.FloatingSphere("car", {0, 0, -3}, 0.25f, 1000);
  car.gameObject().SetTag("Player");
  auto* carEvents = car.gameObject().AddComponent<EventRecorder>();
  car.SetVelocity({0, 0, c.speed});

  // Time to cover the 6 m from z = -3 to z = 3, plus half a second of margin. The speed must not
  // be zero.
  scene.Simulate(6.0f / c.speed + 0.5f);
  ASSERT_GT(car.position().z, 3.0f) << "the car went through (triggers never block)";
  EXPECT_EQ(gateEvents->Count("enter"), 1);
  EXPECT_EQ(gateEvents->Count("exit"), 1);
  EXPECT_EQ(carEvents->Count("enter"), 1);
  EXPECT_EQ(carEvents->Count("exit"), 1);
  // An ASSERT, because the lines below index into the list.
  ASSERT_FALSE(gateEvents->entries.empty());
  EXPECT_EQ(gateEvents->entries[0].other, "car");
  EXPECT_EQ(gateEvents->entries[0].otherTag, "Player");
  EXPECT_EQ(carEvents->entries[0].other, "gate");
  // The comparison is strict, so even the fast car must get its exit in a later step than its
  // enter.
  EXPECT_LT(gateEvents->entries[0].step, gateEvents->entries[1].step) << "exit comes after enter";
}

// The case name becomes the end of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Speeds, GateCrossing,
                         ::testing::Values(CrossingCase{"Slow", 1.0f},
                                           // 4 m per step: never inside the gate at the end of a step.
                                           CrossingCase{"Fast", 200.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsEventTest, TriggerExitWhenTheBodyLeavesAndNoEventsWhileInside) {
  PhysicsScene scene;
  const RecordedTrigger zone(scene, "zone", {0, 0, 0}, {4, 4, 4});
  const EventRecorder* zoneEvents = &zone.events;
  Rigidbody& ball = scene.FloatingSphere("ball", {0, 0, 0}, 0.5f, 1);
  scene.Steps(10);
  EXPECT_EQ(zoneEvents->Count("enter"), 1) << "a body created inside enters once";
  EXPECT_EQ(zoneEvents->Count("exit"), 0);
  // The ball is placed outside directly, without velocity: the zone ends at x = 2, far from a 0.5
  // m ball at x = 10.
  ball.transform().SetPosition({10, 0, 0});
  scene.Steps(2);
  EXPECT_EQ(zoneEvents->Count("exit"), 1);
  EXPECT_EQ(zoneEvents->Count("enter"), 1);
}

TEST(PhysicsEventTest, StaticCollidersInsideATriggerRaiseNothing) {
  PhysicsScene scene;
  const RecordedTrigger zone(scene, "zone", {0, 0, 0}, {4, 4, 4});
  // The wall lies wholly inside the zone, but neither object has a Rigidbody, and such a pair must
  // stay silent.
  scene.StaticBox("wall", {0, 0, 0}, {1, 1, 1});
  scene.Steps(5);
  EXPECT_TRUE(zone.events.entries.empty());
}

TEST(PhysicsEventTest, CollisionEnterReachesBothObjectsWithTagsAndImpulse) {
  PhysicsScene scene;
  GameObject& ground = scene.StaticBox("ground", {0, -0.5f, 0}, {20, 1, 20});
  ground.SetTag("Road");
  auto* groundEvents = ground.AddComponent<EventRecorder>();
  // The crate's underside starts at 2.5 - 0.5 = 2 m and the ground's top is at y = 0, which gives
  // the 2 m fall used below.
  Rigidbody& crate = scene.DynamicBox("crate", {0, 2.5f, 0}, {1, 1, 1}, 50);
  crate.gameObject().SetTag("Player");
  auto* crateEvents = crate.gameObject().AddComponent<EventRecorder>();

  scene.Simulate(2.0f);
  ASSERT_EQ(crateEvents->Count("collision"), 1) << "resting on the ground is one contact, not one per step";
  ASSERT_EQ(groundEvents->Count("collision"), 1);
  const auto& onCrate = crateEvents->entries[0];
  const auto& onGround = groundEvents->entries[0];
  EXPECT_EQ(onCrate.other, "ground");
  EXPECT_EQ(onCrate.otherTag, "Road");
  EXPECT_EQ(onGround.other, "crate");
  EXPECT_EQ(onGround.otherTag, "Player");
  // Fallen 2 m: about 6.3 m/s; the ground stopped it with an upward impulse.
  EXPECT_NEAR(onCrate.relativeVelocity.y, 6.3f, 0.3f);
  // Each side sees the other's velocity relative to its own, so the signs differ: the ground gets
  // 0 - 6.3 for the falling crate, the crate gets +6.3.
  EXPECT_NEAR(onGround.relativeVelocity.y, -6.3f, 0.3f);
  // Stopping 50 kg at 6.3 m/s takes about 315 N s. The bound of 150 only makes sure that the
  // impulse is upward and of a plausible size.
  EXPECT_GT(onCrate.impulse.y, 50.0f * 3.0f);
  EXPECT_FLOAT_EQ(onGround.impulse.y, -onCrate.impulse.y);
}

TEST(PhysicsEventTest, ChildColliderEventsAlsoReachTheBodysObject) {
  PhysicsScene scene;
  scene.StaticBox("ground", {0, -0.5f, 0}, {20, 1, 20});
  const RecordedTrigger gate(scene, "gate", {0, 0.5f, 3}, {6, 3, 0.2f});
  const EventRecorder* gateEvents = &gate.events;

  GameObject& car = scene.world.CreateGameObject("car");
  car.transform().SetPosition({0, 0.6f, 0});
  // The car's object has no collider of its own, so whatever this recorder receives was passed on
  // from the bumper through the body.
  auto* carEvents = car.AddComponent<EventRecorder>();
  GameObject& bumper = scene.world.CreateGameObject("bumper");
  bumper.transform().SetParent(&car.transform(), false);
  bumper.AddComponent<BoxCollider>()->size = {1, 1, 1};
  auto* bumperEvents = bumper.AddComponent<EventRecorder>();
  // The body is added after its child collider exists, so the collider has to be tied to a body
  // that appears later.
  Rigidbody* body = car.AddComponent<Rigidbody>();
  body->mass = 10;
  // The box starts 0.1 m above the ground and 2.4 m short of the gate's near face, so one run
  // gives both a landing and a crossing.
  body->SetVelocity({0, 0, 5});

  scene.Simulate(2.0f);
  EXPECT_EQ(gateEvents->Count("enter"), 1);
  EXPECT_EQ(bumperEvents->Count("enter"), 1);
  EXPECT_EQ(carEvents->Count("enter"), 1);
  EXPECT_EQ(carEvents->Count("collision"), 1) << "landing on the ground";
  EXPECT_EQ(bumperEvents->Count("collision"), 1);
}

TEST(PhysicsEventTest, ATriggerMovedByCodeFindsTheBodyItNowCovers) {
  PhysicsScene scene;
  const RecordedTrigger zone(scene, "zone", {20, 0, 0}, {2, 2, 2});
  const EventRecorder* zoneEvents = &zone.events;
  scene.FloatingSphere("ball", {0, 0, 0}, 0.5f, 1);
  scene.Steps(5);
  EXPECT_TRUE(zoneEvents->entries.empty()) << "no body near the zone";
  // Only the trigger moves here, the ball stays still. The enter must come from the zone's new
  // pose, not from any motion of the body.
  zone.box.transform().SetPosition({0, 0, 0});
  scene.Steps(3);
  EXPECT_EQ(zoneEvents->Count("enter"), 1);
  zone.box.transform().SetPosition({0, 10, 0});
  scene.Steps(3);
  EXPECT_EQ(zoneEvents->Count("exit"), 1);
  EXPECT_EQ(zoneEvents->Count("enter"), 1);
}

TEST(PhysicsEventTest, ATriggerCarriedByAMovingBodyEntersAndExitsWhatItPasses) {
  PhysicsScene scene;
  // The post has no body, yet it counts here because the sensor belongs to the car's body. Two
  // colliders without bodies would raise nothing.
  scene.StaticBox("post", {0, 0, 5}, {1, 1, 1});
  scene.FloatingSphere("parked", {0, 0, 10}, 0.5f, 1);
  GameObject& car = scene.world.CreateGameObject("car");
  GameObject& sensor = scene.world.CreateGameObject("sensor");
  sensor.transform().SetParent(&car.transform(), false);
  BoxCollider* box = sensor.AddComponent<BoxCollider>();
  // The sensor reaches 1 m ahead and behind, so it overlaps the post while the car is between z =
  // 3.5 and 6.5, and the parked ball between 8.5 and 11.5. The ranges don't meet, which fixes the
  // order of the four events.
  box->size = {2, 2, 2};
  box->isTrigger = true;
  auto* sensorEvents = sensor.AddComponent<EventRecorder>();
  Rigidbody* body = car.AddComponent<Rigidbody>();
  body->mass = 10;
  body->useGravity = false;
  body->SetVelocity({0, 0, 5});

  scene.Simulate(3.0f);
  ASSERT_GT(car.transform().position().z, 12.0f);
  // Checked with ASSERT since the loop reads exactly four entries.
  ASSERT_EQ(sensorEvents->entries.size(), 4u);
  const char* expected[][2] = {{"enter", "post"}, {"exit", "post"}, {"enter", "parked"}, {"exit", "parked"}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(sensorEvents->entries[i].kind, expected[i][0]) << i;
    EXPECT_EQ(sensorEvents->entries[i].other, expected[i][1]) << i;
  }
}

/// Destroys the other object from inside its trigger hook.
class Destroyer : public Component {
 public:
  // The object is gone as soon as the call returns, so other must not be touched afterwards.
  void OnTriggerEnter(Collider& other) override { DestroyImmediate(other.gameObject()); }
};

TEST(PhysicsEventTest, HandlersMayDestroyObjectsDuringDelivery) {
  PhysicsScene scene;
  BoxCollider& zone = scene.TriggerBox("zone", {0, 0, 0}, {4, 4, 4});
  zone.gameObject().AddComponent<Destroyer>();
  Rigidbody& a = scene.FloatingSphere("a", {0, 0, 0}, 0.5f, 1);
  // Both balls start inside the zone, so one can be destroyed while the other's enter is still
  // waiting to be delivered.
  Rigidbody& b = scene.FloatingSphere("b", {1, 0, 0}, 0.5f, 1);
  // Handles turn false once their object is destroyed. The references a and b dangle by then, so
  // only the handles are read after the steps.
  Handle<GameObject> ha(&a.gameObject()), hb(&b.gameObject());
  scene.Steps(3);
  EXPECT_FALSE(ha);
  EXPECT_FALSE(hb);
  scene.Steps(3);  // the service forgets them without exits
}

}  // namespace
}  // namespace engine
