// Nearest waypoint in the waypoint frame, and component search over an object tree.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/World.h"
#include "race/common/VornUtility.h"

namespace vorn {
namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using Waypoints = std::vector<Transform*>;

class NearestWaypointTest : public ::testing::Test {
 protected:
  Transform& Waypoint(Vector3 position, Quaternion rotation = Quaternion::Identity(), Vector3 scale = Vector3::One()) {
    Transform& t = world.CreateGameObject("wp").transform();
    t.SetPosition(position);
    t.SetRotation(rotation);
    t.SetLocalScale(scale);
    return t;
  }
  Transform& Car(Vector3 position) {
    Transform& t = world.CreateGameObject("car").transform();
    t.SetPosition(position);
    return t;
  }
  engine::World world;
};

TEST_F(NearestWaypointTest, EqualDistancesGiveTheFirstAndEmptyGivesZero) {
  Transform& car = Car({0, 0, 0});
  Transform& far = Waypoint({0, 0, 20});
  Transform& behind = Waypoint({0, 0, -5});
  Transform& ahead = Waypoint({0, 0, 5});
  EXPECT_EQ(VornUtility::GetNearestWayppoint(Waypoints{&far, &behind, &ahead}, car), 1);
  EXPECT_EQ(VornUtility::GetNearestWayppoint(Waypoints{&far, &ahead, &behind}, car), 1);
  EXPECT_EQ(VornUtility::GetNearestWayppoint(std::vector<Transform*>{}, car), 0);
  EXPECT_EQ(VornUtility::GetNearestWayppoint(std::vector<engine::Handle<Transform>>{}, car), 0);
}

TEST_F(NearestWaypointTest, DistanceIsMeasuredInEachWaypointsOwnFrame) {
  Transform& car = Car({0, 0, 0});
  // Rotation alone keeps lengths: the turned waypoint at 4 m beats the plain one at 5 m.
  Transform& plain = Waypoint({5, 0, 0});
  Transform& turned = Waypoint({0, 0, 4}, Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(VornUtility::GetNearestWayppoint(Waypoints{&plain, &turned}, car), 1);
  // Scale does not: 6 m away from a waypoint scaled by 2 is 3 units in its frame.
  Transform& wide = Waypoint({0, 0, -6}, Quaternion::Euler(0, 30, 0), {2, 2, 2});
  EXPECT_EQ(VornUtility::GetNearestWayppoint(Waypoints{&plain, &turned, &wide}, car), 2);
  // Non-uniform scale only counts along the axis the car lies on, in the turned frame: the car
  // is on this waypoint's local x axis (world -z after the turn), which is scaled by 4.
  Transform& stretched = Waypoint({0, 0, 2}, Quaternion::Euler(0, 90, 0), {4, 1, 1});
  EXPECT_EQ(VornUtility::GetNearestWayppoint(Waypoints{&plain, &turned, &stretched}, car), 2);
  EXPECT_NEAR(stretched.InverseTransformPoint(car.position()).Magnitude(), 0.5f, 1e-5f);
}

TEST_F(NearestWaypointTest, HandlesToDestroyedWaypointsAreSkippedWithAWarning) {
  Transform& car = Car({0, 0, 0});
  Transform& gone = Waypoint({0, 0, 1});
  Transform& kept = Waypoint({0, 0, 3});
  std::vector<engine::Handle<Transform>> waypoints{&gone, &kept};
  world.DestroyImmediate(gone.gameObject());
  engine::LogCapture capture(true);
  EXPECT_EQ(VornUtility::GetNearestWayppoint(waypoints, car), 1);
  EXPECT_TRUE(
      capture.Contains(engine::LogLevel::Warning, "GetNearestWayppoint: waypoint 0 is missing and was skipped."));
}

/// A component the search looks for; `label` tells the found ones apart.
class Tagged : public engine::Component {
 public:
  explicit Tagged(std::string text = "") : label(std::move(text)) {}
  std::string label;
};

std::vector<std::string> Labels(const std::vector<Tagged*>& found) {
  std::vector<std::string> labels;
  for (const Tagged* t : found) {
    labels.push_back(t->label);
  }
  return labels;
}

TEST(GetAllChildsTest, ParentFirstThenEachChildSubtreeInOrderIncludingInactive) {
  engine::World world;
  // root(T) -> a(T) -> a1(T)
  //         -> b      -> b1(T), b2(T, inactive)
  //         -> c(T, T: only the first counts)
  engine::GameObject& root = world.CreateGameObject("root");
  const auto child = [&](const char* name, engine::GameObject& parent) -> engine::GameObject& {
    engine::GameObject& object = world.CreateGameObject(name);
    object.transform().SetParent(&parent.transform());
    return object;
  };
  engine::GameObject& a = child("a", root);
  engine::GameObject& a1 = child("a1", a);
  engine::GameObject& b = child("b", root);
  engine::GameObject& b1 = child("b1", b);
  engine::GameObject& b2 = child("b2", b);
  engine::GameObject& c = child("c", root);
  // Components added out of tree order, so creation order cannot pass for tree order.
  c.AddComponent<Tagged>("c");
  c.AddComponent<Tagged>("c-second");
  b2.AddComponent<Tagged>("b2");
  b2.SetActive(false);
  a1.AddComponent<Tagged>("a1");
  b1.AddComponent<Tagged>("b1");
  a.AddComponent<Tagged>("a");
  root.AddComponent<Tagged>("root");

  EXPECT_EQ(Labels(VornUtility::GetAllChilds<Tagged>(root)),
            (std::vector<std::string>{"root", "a", "a1", "b1", "b2", "c"}));
  EXPECT_EQ(Labels(VornUtility::GetAllChilds<Tagged>(b.transform())), (std::vector<std::string>{"b1", "b2"}));

  std::vector<Tagged*> appended{b1.GetComponent<Tagged>()};
  VornUtility::ProcessChild<Tagged>(a.transform(), appended);
  EXPECT_EQ(Labels(appended), (std::vector<std::string>{"b1", "a", "a1"}));
}

}  // namespace
}  // namespace vorn
