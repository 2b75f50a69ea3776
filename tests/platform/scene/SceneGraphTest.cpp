// Transforms, hierarchy and lookups of the object model.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/scene/World.h"

namespace engine {
namespace {

// Absolute and per axis. Rotations leave small rounding errors where the expected value is 0, so
// exact comparison would fail.
constexpr float kTolerance = 1e-4f;

void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance);
  EXPECT_NEAR(actual.y, expected.y, kTolerance);
  EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

// Two empty types that differ only in type, so a lookup for one must not return the other.
class Marker : public Component {};
class OtherMarker : public Component {};

// Local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved to (12, 0, 0). A point
// takes all three steps, a vector skips the move and gives (2, 0, 0), and a direction also skips
// the scale and gives (1, 0, 0).
TEST(TransformTest, ChildPoseFollowsParentTranslationRotationAndScale) {
  World world;
  Transform& parent = world.CreateGameObject("parent").transform();
  Transform& child = world.CreateGameObject("child").transform();
  parent.SetPosition({10, 0, 0});
  parent.SetRotation(Quaternion::Euler(0, 90, 0));  // +z turns towards +x
  parent.SetLocalScale({2, 2, 2});
  child.SetParent(&parent, false);
  child.SetLocalPosition({0, 0, 1});
  ExpectNear(child.position(), {12, 0, 0});
  ExpectNear(child.forward(), {1, 0, 0});
  ExpectNear(parent.InverseTransformPoint(child.position()), {0, 0, 1});
  ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});
  ExpectNear(parent.TransformVector({0, 0, 1}), {2, 0, 0});
  ExpectNear(parent.localToWorldMatrix().MultiplyPoint3x4({0, 0, 1}), {12, 0, 0});
}

TEST(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
  World world;
  Transform& parent = world.CreateGameObject("parent").transform();
  parent.SetPosition({0, 5, 0});
  parent.SetRotation(Quaternion::Euler(0, 180, 0));
  Transform& kept = world.CreateGameObject("kept").transform();
  kept.SetPosition({1, 1, 1});
  // Local values are recomputed so that the world pose stays: (1, 1, 1) less the parent's (0, 5,
  // 0) is (1, -4, 1), and undoing the half turn gives (-1, -4, -1).
  kept.SetParent(&parent, true);
  ExpectNear(kept.position(), {1, 1, 1});
  ExpectNear(kept.localPosition(), {-1, -4, -1});

  Transform& reset = world.CreateGameObject("reset").transform();
  reset.SetPosition({1, 1, 1});
  // Local values stay and the world pose moves: the half turn makes (1, 1, 1) into (-1, 1, -1),
  // and the parent adds 5 on y.
  reset.SetParent(&parent, false);
  ExpectNear(reset.localPosition(), {1, 1, 1});
  ExpectNear(reset.position(), {-1, 6, -1});
}

TEST(TransformTest, RefusesCycleAndKeepsSiblingOrder) {
  World world;
  Transform& a = world.CreateGameObject("a").transform();
  Transform& b = world.CreateGameObject("b").transform();
  Transform& c = world.CreateGameObject("c").transform();
  b.SetParent(&a);
  c.SetParent(&a);
  {
    LogCapture capture(true);
    // b is already a child of a, so this would close a loop, and walks up to the root would not
    // end. The call logs one error and leaves a a root with its children in order.
    a.SetParent(&b);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
  }
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(a.GetChild(0), &b);
  EXPECT_EQ(a.GetChild(1), &c);
  // Moving c to the front pushes b from index 0 to 1.
  c.SetSiblingIndex(0);
  EXPECT_EQ(a.GetChild(0), &c);
  EXPECT_EQ(b.GetSiblingIndex(), 1);
  EXPECT_EQ(a.Find("b"), &b);
  EXPECT_EQ(a.Find("missing"), nullptr);
}

// A quarter turn about y carries +x to -z and +z to +x. The position orbits the given point and
// the object's own rotation turns by the same angle.
TEST(TransformTest, RotateAroundMovesAndTurns) {
  World world;
  Transform& t = world.CreateGameObject("t").transform();
  t.SetPosition({1, 0, 0});
  t.RotateAround({0, 0, 0}, Vector3::Up(), 90);
  ExpectNear(t.position(), {0, 0, -1});
  ExpectNear(t.forward(), {1, 0, 0});
}

// Without an ancestor, UnchangedSince covers the leaf and everything above it. With one, it covers
// only the part below, so moving or turning middle changes the first answer and not the second. A
// sibling's move affects neither.
TEST(TransformTest, ChangeTrackingSeesEveryChangeAboveAndNothingBeside) {
  World world;
  Transform& root = world.CreateGameObject("root").transform();
  Transform& middle = world.CreateGameObject("middle").transform();
  Transform& leaf = world.CreateGameObject("leaf").transform();
  Transform& sibling = world.CreateGameObject("sibling").transform();
  middle.SetParent(&root);
  leaf.SetParent(&middle);
  sibling.SetParent(&middle);
  const struct {
    const char* change;
    // Plain function pointers, so the lambdas cannot capture and receive every transform as an
    // argument.
    void (*apply)(Transform& root, Transform& middle, Transform& leaf, Transform& sibling, Transform& spare);
    bool leafSame;       ///< leaf unchanged up to the root
    bool leafSameBelow;  ///< leaf unchanged relative to middle
  } cases[] = {
      {"nothing", [](Transform&, Transform&, Transform&, Transform&, Transform&) {}, true, true},
      {"sibling moved", [](Transform&, Transform&, Transform&, Transform& s, Transform&) { s.SetPosition({1, 0, 0}); },
       true, true},
      {"root moved", [](Transform& r, Transform&, Transform&, Transform&, Transform&) { r.SetPosition({0, 2, 0}); },
       false, true},
      {"middle turned",
       [](Transform&, Transform& m, Transform&, Transform&, Transform&) { m.SetLocalRotation(Quaternion::Euler(0, 5, 0)); },
       false, true},
      {"leaf scaled", [](Transform&, Transform&, Transform& l, Transform&, Transform&) { l.SetLocalScale({2, 2, 2}); },
       false, false},
      {"leaf re-parented and back",
       [](Transform&, Transform& m, Transform& l, Transform&, Transform& spare) {
         // The leaf ends under the parent it started with, yet must count as changed: tracking
         // records that a change happened and does not compare the end states.
         l.SetParent(&spare);
         l.SetParent(&m);
       },
       false, false},
      {"middle moved by world position",
       [](Transform&, Transform& m, Transform&, Transform&, Transform&) { m.SetPosition({3, 3, 3}); }, false, true},
  };
  Transform& spare = world.CreateGameObject("spare").transform();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    // Taken anew for each case, just before its change. The cases share the same objects and their
    // effects add up, so an older stamp would report earlier changes too.
    const uint64_t stamp = Transform::ChangeClock();
    c.apply(root, middle, leaf, sibling, spare);
    EXPECT_EQ(leaf.UnchangedSince(stamp), c.leafSame);
    EXPECT_EQ(leaf.UnchangedSince(stamp, &middle), c.leafSameBelow);
  }
}

TEST(TransformTest, KeptWorldPoseFollowsEveryChangeAbove) {
  // World position, rotation and the inverse rotations are kept between reads: each read after a
  // change anywhere up the chain must match the pose the matrices (never kept) give.
  World world;
  Transform& root = world.CreateGameObject("root").transform();
  Transform& middle = world.CreateGameObject("middle").transform();
  Transform& leaf = world.CreateGameObject("leaf").transform();
  Transform& spare = world.CreateGameObject("spare").transform();
  middle.SetParent(&root);
  leaf.SetParent(&middle);
  // Off the parent's origin, so that turning or scaling something above also moves the leaf.
  leaf.SetLocalPosition({1, 2, 3});
  spare.SetPosition({-5, 0, 2});
  spare.SetRotation(Quaternion::Euler(10, 0, 0));
  // Run in order on the same objects without a reset, so each change meets the pose left by the
  // ones before. For example, middle is still scaled and turned when it is moved under spare.
  const struct {
    const char* change;
    void (*apply)(Transform& root, Transform& middle, Transform& leaf, Transform& spare);
  } cases[] = {
      {"root moved", [](Transform& r, Transform&, Transform&, Transform&) { r.SetPosition({0, 2, 0}); }},
      {"root turned", [](Transform& r, Transform&, Transform&, Transform&) { r.SetRotation(Quaternion::Euler(0, 30, 0)); }},
      {"middle scaled", [](Transform&, Transform& m, Transform&, Transform&) { m.SetLocalScale({2, 1, 3}); }},
      {"middle turned", [](Transform&, Transform& m, Transform&, Transform&) { m.SetLocalEulerAngles({0, 0, 45}); }},
      {"leaf moved", [](Transform&, Transform&, Transform& l, Transform&) { l.SetLocalPosition({-1, 0, 4}); }},
      {"leaf turned", [](Transform&, Transform&, Transform& l, Transform&) { l.SetLocalRotation(Quaternion::Euler(5, 6, 7)); }},
      {"middle re-parented", [](Transform&, Transform& m, Transform&, Transform& s) { m.SetParent(&s, false); }},
      {"middle made a root", [](Transform&, Transform& m, Transform&, Transform&) { m.SetParent(nullptr, false); }},
  };
  const Vector3 point{0.5f, -2.0f, 7.0f};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    (void)leaf.position();  // fill what is kept before the change
    (void)leaf.rotation();
    (void)leaf.InverseTransformPoint(point);
    (void)leaf.InverseTransformDirection(point);
    (void)leaf.localToWorldMatrix();
    // Has to follow the reads above: only values that were already kept can turn out stale.
    c.apply(root, middle, leaf, spare);
    const Matrix4x4 matrix = leaf.localToWorldMatrix();
    Matrix4x4 product = Matrix4x4::Identity();  // the chain's local matrices, from the values
    // Climbs from the leaf to the root and puts each parent's matrix on the left, so a point goes
    // through the leaf's values first and the root's last.
    for (const Transform* t = &leaf; t; t = t->parent()) {
      product = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale()) * product;
    }
    ExpectNear(matrix.MultiplyPoint3x4(point), product.MultiplyPoint3x4(point));
    ExpectNear(leaf.position(), matrix.MultiplyPoint3x4(Vector3::Zero()));
    Quaternion chain = Quaternion::Identity();  // world rotation by definition, from the local values
    // Built from rotations, not taken from the matrix: with middle scaled by (2, 1, 3) and the
    // leaf turned beneath it, the matrix axes are skewed and no longer give a pure rotation.
    for (const Transform* t = &leaf; t; t = t->parent()) chain = t->localRotation() * chain;
    ExpectNear(leaf.forward(), chain * Vector3::Forward());
    ExpectNear(leaf.up(), chain * Vector3::Up());
    ExpectNear(leaf.InverseTransformPoint(point), leaf.worldToLocalMatrix().MultiplyPoint3x4(point));
    // Undoing and redoing the turn must give the input back, which fails if the kept rotation and
    // its inverse come from different moments.
    ExpectNear(leaf.TransformDirection(leaf.InverseTransformDirection(point)), point);
    Transform& probe = world.CreateGameObject("probe").transform();
    probe.SetParent(&leaf, false);
    // Sets a world rotation, so the probe must face +x however the leaf is turned. A stale inverse
    // of the leaf's rotation would show up as a wrong direction.
    probe.SetRotation(Quaternion::Euler(0, 90, 0));  // through the leaf's inverse world rotation
    ExpectNear(probe.forward(), {1, 0, 0});
    probe.gameObject().SetActive(false);
  }
}

// Searches start at the object itself: root finds its own marker, and grandchild finds its own
// before root's. child has none, so its upward search goes on to root.
TEST(LookupTest, ComponentsInChildrenAndParentsRespectInactiveFlag) {
  World world;
  GameObject& root = world.CreateGameObject("root");
  GameObject& child = world.CreateGameObject("child");
  GameObject& grandchild = world.CreateGameObject("grandchild");
  child.transform().SetParent(&root.transform());
  grandchild.transform().SetParent(&child.transform());
  Marker* rootMarker = root.AddComponent<Marker>();
  Marker* deepMarker = grandchild.AddComponent<Marker>();
  OtherMarker* other = grandchild.AddComponent<OtherMarker>();

  EXPECT_EQ(root.GetComponentInChildren<Marker>(), rootMarker);
  EXPECT_EQ(root.GetComponentsInChildren<Marker>(), (std::vector<Marker*>{rootMarker, deepMarker}));
  EXPECT_EQ(root.GetComponentInChildren<OtherMarker>(), other);
  EXPECT_EQ(grandchild.GetComponentInParent<Marker>(), deepMarker);
  EXPECT_EQ(child.GetComponentInParent<Marker>(), rootMarker);

  // Also hides grandchild, whose own flag is still on, since lookups go by the state in the
  // hierarchy. Passing true brings the hidden components back.
  child.SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<OtherMarker>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<OtherMarker>(true), other);
  EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 1u);
  EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 2u);
  EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 1u);
  EXPECT_EQ(world.FindObjectsOfType<Marker>(true).size(), 2u);
  EXPECT_EQ(world.Find("grandchild"), nullptr);
}

// A bare name finds an object at any depth, while a path must match at each step. A failed lookup
// gives null or an empty list.
TEST(LookupTest, FindByNamePathAndTag) {
  World world;
  GameObject& car = world.CreateGameObject("Car");
  GameObject& body = world.CreateGameObject("Body");
  body.transform().SetParent(&car.transform());
  car.SetTag("Player");
  EXPECT_EQ(world.Find("Body"), &body);
  EXPECT_EQ(world.Find("Car/Body"), &body);
  EXPECT_EQ(world.Find("Car/Wheel"), nullptr);
  EXPECT_EQ(world.FindWithTag("Player"), &car);
  EXPECT_TRUE(world.FindGameObjectsWithTag("Enemy").empty());
  EXPECT_EQ(world.FindObjectOfType<Marker>(), nullptr);
}

TEST(HandleTest, HandlesReadEmptyAfterDestroyAndNeverResolveToAReusedSlot) {
  World world;
  GameObject& first = world.CreateGameObject("first");
  Marker* marker = first.AddComponent<Marker>();
  Handle<GameObject> objectHandle(first);
  Handle<Marker> markerHandle(marker);
  // A handle to a derived component converts to one of its base type and goes empty along with it.
  Handle<Component> baseHandle = markerHandle;
  EXPECT_TRUE(objectHandle);
  EXPECT_EQ(baseHandle.Get(), marker);

  world.Destroy(first);
  EXPECT_TRUE(objectHandle) << "deferred destroy keeps the object until the end of the frame";
  world.Tick(0.02f);
  EXPECT_FALSE(objectHandle);
  EXPECT_FALSE(markerHandle);
  EXPECT_FALSE(baseHandle);
  EXPECT_EQ(markerHandle.Get(), nullptr);

  // New objects may take the freed slots; old handles still read empty.
  GameObject& second = world.CreateGameObject("second");
  second.AddComponent<Marker>();
  EXPECT_FALSE(objectHandle);
  EXPECT_FALSE(markerHandle);
  // A default handle and one made from null are the same empty handle.
  EXPECT_EQ(Handle<GameObject>(), Handle<GameObject>(nullptr));
}

TEST(HandleTest, DestroyingOneComponentLeavesTheObject) {
  World world;
  GameObject& object = world.CreateGameObject("o");
  Handle<Marker> marker(object.AddComponent<Marker>());
  // Only the component goes; its object stays in the world and can still be found.
  world.DestroyImmediate(*marker);
  EXPECT_FALSE(marker);
  EXPECT_EQ(object.GetComponent<Marker>(), nullptr);
  EXPECT_EQ(world.Find("o"), &object);
  LogCapture capture(true);
  // The transform cannot be removed by itself as the marker was: the request logs an error.
  world.Destroy(object.transform());
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

// A scene source built in code: every scene holds one object named after it.
class CodeSceneSource : public SceneSource {
 public:
  // Names the same scenes as Names(); the two lists have to be kept in step.
  bool Exists(const std::string& name) const override { return name == "Next" || name == "Other"; }
  bool Populate(World& world, const std::string& name, int) override {
    // Creating the object is not the whole job: the loaded objects are handed over as a list to be
    // activated. The object's name tells the test which scene was really built.
    world.ActivateLoaded({&world.CreateGameObject("from " + name)});
    return true;
  }
  std::vector<std::string> Names() const override { return {"Next", "Other"}; }
};

// Covers a load from request to event: keeper was marked and survives, while other was not and
// goes when the frame ends.
TEST(SceneTest, LoadAtEndOfFrameKeepsSurvivorsAndRaisesLoaded) {
  World world;
  world.scenes().SetSource(std::make_unique<CodeSceneSource>());
  GameObject& keeper = world.CreateGameObject("keeper");
  world.DontDestroyOnLoad(keeper);
  Handle<GameObject> keeperHandle(keeper);
  Handle<GameObject> other(world.CreateGameObject("other"));
  GameObject& child = world.CreateGameObject("child");
  {
    LogCapture capture(true);
    child.transform().SetParent(&other->transform());
    // child now has a parent, and the call gives one warning. It does not save the parent either,
    // since other is gone after the load.
    world.DontDestroyOnLoad(child);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
  }
  std::vector<std::string> loaded;
  world.scenes().SceneLoaded.Add([&](const SceneInfo& scene) { loaded.push_back(scene.name); });

  // Both requests are accepted and return true, but only the later one is carried out: no object
  // from "Other" appears and the loaded event is raised once, for "Next".
  EXPECT_TRUE(world.scenes().LoadScene("Other"));
  EXPECT_TRUE(world.scenes().LoadScene("Next"));  // the last request of a frame wins
  EXPECT_TRUE(other) << "the load waits for the end of the frame";
  world.Tick(0.02f);
  EXPECT_TRUE(keeperHandle);
  EXPECT_FALSE(other);
  EXPECT_NE(world.Find("from Next"), nullptr);
  EXPECT_EQ(world.Find("from Other"), nullptr);
  EXPECT_EQ(world.scenes().activeScene().name, "Next");
  EXPECT_EQ(loaded, (std::vector<std::string>{"Next"}));
}

TEST(SceneTest, UnknownSceneIsRefusedWithItsName) {
  World world;
  world.scenes().SetSource(std::make_unique<CodeSceneSource>());
  LogCapture capture(true);
  // Refused in the call itself, without waiting for the end of the frame, so the caller learns of
  // it from the return value.
  EXPECT_FALSE(world.scenes().LoadScene("Nowhere"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Scene \"Nowhere\" cannot be loaded: there is no such scene."));
}

}  // namespace
}  // namespace engine
