// Traffic waypoints and the scene registry that lists them in scene order.

#include <gtest/gtest.h>

#include "platform/data/ComponentRegistry.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/World.h"
#include "platform/traffic/TrafficRegistry.h"
#include "platform/traffic/TrafficWaypoint.h"

namespace engine {
namespace {

// The position is set after the parent, and in world space, so a waypoint lands on the given point
// wherever its parent sits. The returned reference is valid only while its object lives.
TrafficWaypoint& AddWaypoint(World& world, const std::string& name, Vector3 position, Transform* parent = nullptr) {
  GameObject& object = world.CreateGameObject(name);
  if (parent) object.transform().SetParent(parent, false);
  object.transform().SetPosition(position);
  return *object.AddComponent<TrafficWaypoint>();
}

TEST(TrafficRegistryTest, ListsWaypointsInSceneOrderAndFindsTheNearest) {
  World world;
  GameObject& network = world.CreateGameObject("network");
  // The network object is created before any waypoint, so its children a and b come ahead of c in
  // the tree, although c is the first waypoint made.
  network.AddComponent<TrafficRegistry>();
  // Created out of order: the list follows the tree, not creation.
  TrafficWaypoint& c = AddWaypoint(world, "c", {0, 0, 20});
  TrafficWaypoint& a = AddWaypoint(world, "a", {0, 0, 0}, &network.transform());
  TrafficWaypoint& b = AddWaypoint(world, "b", {0, 0, 10}, &network.transform());
  TrafficWaypoint& hidden = AddWaypoint(world, "hidden", {0, 0, 5}, &network.transform());
  // The inactive waypoint sits exactly on the point queried below, (0, 0, 5). Were it listed, it
  // would win that query at distance 0 and also break the expected list.
  hidden.gameObject().SetActive(false);
  a.nextWaypoint = &b;
  b.nextWaypoint = &c;
  c.radius = 8.0f;

  const TrafficRegistry* registry = world.FindObjectOfType<TrafficRegistry>();
  ASSERT_NE(registry, nullptr);
  const std::vector<TrafficWaypoint*> expected{&a, &b, &c};
  EXPECT_EQ(registry->Waypoints(), expected);
  // From (1, 0, 9), b is about 1.4 away, a about 9.1 and c about 11.0, so b wins clearly.
  EXPECT_EQ(registry->Nearest({1, 0, 9}), &b);
  EXPECT_EQ(registry->Nearest({0, 0, 5}), &a) << "a tie goes to the first in scene order";

  // Following the chain ends at an empty handle.
  const TrafficWaypoint* w = &a;
  int hops = 0;
  // The walk ends at c because its nextWaypoint was never set. Two links, a to b and b to c, give
  // two hops.
  while (w->nextWaypoint) {
    w = w->nextWaypoint.Get();
    ++hops;
  }
  EXPECT_EQ(hops, 2);
  EXPECT_EQ(w->position(), (Vector3{0, 0, 20}));
  // The destruction takes effect at once, so the handle and the list are checked without a tick.
  // The reference b must not be used after this line.
  DestroyImmediate(b.gameObject());
  EXPECT_FALSE(a.nextWaypoint) << "a destroyed link reads as missing";
  EXPECT_EQ(registry->Waypoints().size(), 2u);
}

TEST(TrafficRegistryTest, PhysicsTypesRegisterTheirFileNames) {
  ComponentRegistry registry;
  RegisterPhysicsTypes(registry);
  struct Expected {
    const char* type;
    std::vector<const char*> fields;
  };
  // Types and fields are looked up by text, so a registered name that changes fails here even if
  // the C++ code still compiles.
  for (const Expected& e : {
           Expected{"Rigidbody", {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "constraints"}},
           Expected{"BoxCollider", {"isTrigger", "center", "size"}},
           Expected{"SphereCollider", {"isTrigger", "center", "radius"}},
           Expected{"CapsuleCollider", {"isTrigger", "center", "radius", "height", "direction"}},
           Expected{"MeshCollider", {"isTrigger", "convex"}},
           Expected{"WheelCollider",
                    {"radius", "suspensionDistance", "suspensionSpring", "forwardFriction", "sidewaysFriction",
                     "motorTorque", "brakeTorque", "steerAngle"}},
           Expected{"TrafficWaypoint", {"nextWaypoint", "radius"}},
       }) {
    const TypeInfo* info = registry.Find(e.type);
    // This must stop the test rather than just record a failure, since info is dereferenced next.
    ASSERT_NE(info, nullptr) << e.type;
    EXPECT_TRUE(info->isComponent);
    for (const char* field : e.fields) {
      EXPECT_NE(info->FindField(field), nullptr) << e.type << "." << field;
    }
  }
  EXPECT_NE(registry.Find("TrafficRegistry"), nullptr);
  EXPECT_NE(registry.Find("WheelFrictionCurve"), nullptr);
  EXPECT_NE(registry.Find("JointSpring"), nullptr);
}

}  // namespace
}  // namespace engine
