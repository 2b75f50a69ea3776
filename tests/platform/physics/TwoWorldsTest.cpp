// Two worlds in one process keep to themselves: built interleaved and stepped side by side, each
// gives exactly the poses and events it gives alone, and a world's look is its own.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/physics/PhysicsScene.h"
#include "platform/render/RenderSettings.h"

namespace engine {
namespace {

using testing::PhysicsScene;

/// Counts what reaches one object, in order.
class EventLog : public Component {
 public:
  std::vector<std::string> events;
  void OnTriggerEnter(Collider& other) override { events.push_back("enter " + other.name()); }
  void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.name()); }
  void OnCollisionEnter(const Collision& collision) override { events.push_back("hit " + collision.collider->name()); }
};

/// A pile of crates dropped through a gate onto a floor; `variant` moves the drop so the two
/// worlds differ.
struct CratePile {
  PhysicsScene scene;
  std::vector<Rigidbody*> crates;
  EventLog* gate = nullptr;
  EventLog* floor = nullptr;
  int built = 0;

  explicit CratePile(float variant) : variant_(variant) {}

  /// Builds one more object; false when the scene is complete.
  bool BuildNext() {
    switch (built++) {
      case 0:
        floor = scene.StaticBox("floor", {0, -0.5f, 0}, {20, 1, 20}).AddComponent<EventLog>();
        return true;
      case 1:
        gate = scene.TriggerBox("gate", {0, 3, 0}, {6, 0.2f, 6}).gameObject().AddComponent<EventLog>();
        return true;
      default:
        if (built > 8) return false;
        const int i = built - 3;
        const float f = static_cast<float>(i);
        const Vector3 drop{variant_ + 0.35f * f, 5.0f + 1.2f * f, 0.2f * variant_};
        crates.push_back(&scene.DynamicBox("crate" + std::to_string(i), drop, {1, 1, 1}, 10.0f + f));
        return true;
    }
  }

  struct Result {
    std::vector<Vector3> positions;
    std::vector<Quaternion> rotations;
    std::vector<std::string> gateEvents, floorEvents;
  };
  Result Take() const {
    Result r;
    for (const Rigidbody* crate : crates) {
      r.positions.push_back(crate->position());
      r.rotations.push_back(crate->rotation());
    }
    r.gateEvents = gate->events;
    r.floorEvents = floor->events;
    return r;
  }

 private:
  float variant_;
};

constexpr int kSteps = 250;

CratePile::Result RunAlone(float variant) {
  CratePile pile(variant);
  while (pile.BuildNext()) {
  }
  pile.scene.Steps(kSteps);
  return pile.Take();
}

void ExpectSame(const CratePile::Result& a, const CratePile::Result& b) {
  ASSERT_EQ(a.positions.size(), b.positions.size());
  for (size_t i = 0; i < a.positions.size(); ++i) {
    EXPECT_EQ(std::memcmp(&a.positions[i], &b.positions[i], sizeof(Vector3)), 0) << "crate " << i;
    EXPECT_EQ(std::memcmp(&a.rotations[i], &b.rotations[i], sizeof(Quaternion)), 0) << "crate " << i;
  }
  EXPECT_EQ(a.gateEvents, b.gateEvents);
  EXPECT_EQ(a.floorEvents, b.floorEvents);
}

TEST(TwoWorldsTest, WorldsBuiltInterleavedAndSteppedSideBySideGiveWhatEachGivesAlone) {
  const CratePile::Result aloneA = RunAlone(0.0f);
  const CratePile::Result aloneB = RunAlone(1.5f);
  // The run did something worth comparing: crates passed the gate, landed and hit each other.
  ASSERT_FALSE(aloneA.gateEvents.empty());
  ASSERT_FALSE(aloneA.floorEvents.empty());
  EXPECT_LT(aloneA.positions.back().y, 4.0f);

  CratePile a(0.0f), b(1.5f);
  bool more = true;
  while (more) {  // one object here, one there: their handles and creation order interleave
    more = a.BuildNext();
    more = b.BuildNext() || more;
  }
  for (int i = 0; i < kSteps; ++i) {
    a.scene.Steps(1);
    b.scene.Steps(1);
    if (i == kSteps / 2) {
      // One world losing an object midway changes nothing in the other.
      b.crates.back()->gameObject().SetActive(false);
      b.crates.pop_back();
    }
  }
  {
    SCOPED_TRACE("first world");
    ExpectSame(a.Take(), aloneA);
  }
  // The second world lost a crate; run it alone the same way to compare.
  CratePile alone(1.5f);
  while (alone.BuildNext()) {
  }
  for (int i = 0; i < kSteps; ++i) {
    alone.scene.Steps(1);
    if (i == kSteps / 2) {
      alone.crates.back()->gameObject().SetActive(false);
      alone.crates.pop_back();
    }
  }
  SCOPED_TRACE("second world");
  ExpectSame(b.Take(), alone.Take());
}

// A change of one world's object tree leaves the other's caches valid: its change count stays.
TEST(TwoWorldsTest, OneWorldsTreeChangesLeaveTheOthersChangeCountAlone) {
  World busy, quiet;
  quiet.CreateGameObject("Still");
  const uint64_t before = quiet.HierarchyVersion();
  GameObject& parent = busy.CreateGameObject("Parent");
  GameObject& child = busy.CreateGameObject("Child");
  const uint64_t busyBefore = busy.HierarchyVersion();
  child.transform().SetParent(&parent.transform(), false);
  child.SetActive(false);
  busy.Destroy(parent);
  busy.Tick(0.02f);
  EXPECT_GT(busy.HierarchyVersion(), busyBefore);
  EXPECT_EQ(quiet.HierarchyVersion(), before);
}

TEST(TwoWorldsTest, EachWorldHasItsOwnLook) {
  World foggy, clear;
  RenderSettings::Of(foggy).fog = true;
  RenderSettings::Of(foggy).ambientLight = Color::Black();
  EXPECT_TRUE(RenderSettings::Of(foggy).fog);
  EXPECT_FALSE(RenderSettings::Of(clear).fog);
  EXPECT_EQ(RenderSettings::Of(clear).ambientLight, (Color{0.35f, 0.38f, 0.42f, 1.0f}));
  // A world made after another changed its look starts from the defaults.
  World later;
  EXPECT_FALSE(RenderSettings::Of(later).fog);
}

}  // namespace
}  // namespace engine
