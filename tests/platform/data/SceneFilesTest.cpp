// Scene and template files: building objects with their fields and references,
// the logged errors for bad content, saving, templates and copies of live objects.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneFiles.h"
#include "platform/scene/World.h"
#include "support/TempDirectory.h"

namespace engine {
namespace {

/// A component with one field of most kinds and references to other objects.
class Probe : public Component {
 public:
  // The defaults differ from the values in the test scenes, so a field that was never read can be
  // told from one that was.
  int count = 1;
  float speed = 2.5f;
  std::string label = "none";
  Vector3 offset;
  bool flag = false;
  Handle<GameObject> target;
  Handle<Transform> anchor;
  std::vector<Handle<Transform>> waypoints;
  TemplateRef car;

  /// What the references held when the life cycle started.
  std::string targetSeenOnCreate;
  // Three outcomes can be told apart: the target's name, "(empty)" when the reference was unset,
  // and an empty string when OnCreate never ran.
  void OnCreate() override { targetSeenOnCreate = target ? target.Get()->name() : "(empty)"; }
};

// Holds a reference to a component rather than an object; the scene text still names the object,
// and the field's type decides which component is looked up on it.
class Marker : public Component {
 public:
  Handle<Probe> probe;
};

// Runs before every test of the fixture on the one global registry, so registering the same type
// names again has to be harmless. The field names given here are the keys used in the scene files.
void RegisterTestTypes() {
  ComponentRegistry& registry = ComponentRegistry::Global();
  registry.RegisterComponent<Probe>("Probe")
      .Field("count", &Probe::count)
      .Field("speed", &Probe::speed)
      .Field("label", &Probe::label)
      .Field("offset", &Probe::offset)
      .Field("flag", &Probe::flag)
      .Field("target", &Probe::target)
      .Field("anchor", &Probe::anchor)
      .Field("waypoints", &Probe::waypoints)
      .Field("car", &Probe::car);
  registry.RegisterComponent<Marker>("Marker").Field("probe", &Marker::probe);
}

// Creates missing parent folders first, since an output stream does not. The temporary stream
// closes at the end of the statement, so the text can be read back at once.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Manager refers to Track and its children, which come later in the text, so references can be
// resolved only after all objects exist. Finish is inactive and its Probe disabled, to show that
// such objects are built without being started.
constexpr const char* kTrackScene = R"({ "objects": [
  { "name": "Manager", "tag": "GameController", "layer": 3,
    "components": [ { "type": "Probe", "fields": {
        "count": 7, "speed": 12.5, "label": "main", "offset": [1, 2, 3], "flag": true,
        "target": { "ref": "Track/Start" }, "anchor": { "ref": "Track" },
        "waypoints": [ { "ref": "Track/Start" }, { "ref": "Track/Finish" } ],
        "car": "Cars/Blue" } } ] },
  { "name": "Track", "transform": { "position": [10, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2] },
    "children": [
      { "name": "Start", "transform": { "position": [0, 0, 1] } },
      { "name": "Finish", "active": false,
        "components": [ { "type": "Probe", "enabled": false } ] } ] },
  { "name": "Tagger", "components": [ { "type": "Marker", "fields": { "probe": { "ref": "Manager" } } } ] }
] })";

class SceneFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestTypes();
    Resources::SetRoot(dir.Path() / "resources");
  }
  void TearDown() override { Resources::UnloadUnused(); }

  // Writes the text as a scene file and returns its path, ready to pass to LoadSceneFile.
  std::filesystem::path Scene(const std::string& name, const std::string& text) {
    const auto file = dir.Path() / "scenes" / (name + ".json");
    WriteFile(file, text);
    return file;
  }

  // Declared before the world, so the folder is removed after the world's objects are gone.
  test::TempDirectory dir;
  World world;
};

TEST_F(SceneFilesTest, BuildsObjectsFieldsHierarchyAndReferences) {
  ASSERT_TRUE(LoadSceneFile(world, Scene("Track", kTrackScene), world.scenes().activeScene().handle));

  GameObject* manager = world.Find("Manager");
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->tag(), "GameController");
  EXPECT_EQ(manager->layer(), 3);
  auto* probe = manager->GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->count, 7);
  EXPECT_FLOAT_EQ(probe->speed, 12.5f);
  EXPECT_EQ(probe->label, "main");
  EXPECT_EQ(probe->offset, (Vector3{1, 2, 3}));
  EXPECT_TRUE(probe->flag);
  EXPECT_EQ(probe->car.path, "Cars/Blue");

  GameObject* start = world.Find("Track/Start");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(probe->target.Get(), start);
  // The reference text names an object; because the field holds a Transform, it resolves to that
  // object's transform.
  EXPECT_EQ(probe->anchor.Get(), &world.Find("Track")->transform());
  ASSERT_EQ(probe->waypoints.size(), 2u);
  EXPECT_EQ(probe->waypoints[0].Get(), &start->transform());
  // Must hold before the handle is dereferenced on the next line. It also shows that a reference
  // can point to an inactive object.
  ASSERT_TRUE(probe->waypoints[1]);
  EXPECT_EQ(probe->waypoints[1].Get()->gameObject().name(), "Finish");
  // References are resolved before any object's life cycle starts.
  EXPECT_EQ(probe->targetSeenOnCreate, "Start");
  EXPECT_EQ(world.Find("Tagger")->GetComponent<Marker>()->probe.Get(), probe);

  // The child's world pose combines the parent's position, yaw and scale.
  const Vector3 startWorld = start->transform().position();
  // The local position (0, 0, 1) is scaled by 2 to (0, 0, 2), turned by the 90 degree yaw to (2,
  // 0, 0) and moved by the parent's (10, 0, 0), which gives (12, 0, 0).
  EXPECT_NEAR(startWorld.x, 12.0f, 1e-4f);
  EXPECT_NEAR(startWorld.z, 0.0f, 1e-4f);

  // The inactive child exists, its disabled component never started its life cycle.
  EXPECT_EQ(world.Find("Track/Finish"), nullptr);  // Find sees active objects only
  // Reached through the waypoint handle because Find does not return inactive objects.
  GameObject& finish = probe->waypoints[1].Get()->gameObject();
  EXPECT_FALSE(finish.activeSelf());
  auto* dormant = finish.GetComponent<Probe>();
  ASSERT_NE(dormant, nullptr);
  EXPECT_FALSE(dormant->enabled());
  // Empty rather than "(empty)", which means that OnCreate was not called at all.
  EXPECT_EQ(dormant->targetSeenOnCreate, "");
}

// One file carries six separate mistakes: an unknown component type, a value of the wrong kind, an
// unknown field, a layer out of range, a reference to no object, and a reference to an object
// without the needed component. Loading still succeeds, because bad content costs only the part it
// stands in.
TEST_F(SceneFilesTest, EachContentErrorIsOneLineNamingFileAndObjectAndLoadingGoesOn) {
  const auto file = Scene("Broken", R"({ "objects": [
    { "name": "Car", "components": [
        { "type": "Hovercraft" },
        { "type": "Probe", "fields": { "count": "many", "wings": 2, "speed": 9,
                                       "target": { "ref": "Nowhere/Else" } } } ] },
    { "name": "Pit", "layer": 40, "components": [ { "type": "Marker", "fields": { "probe": { "ref": "Pit" } } } ] }
  ] })");
  const std::string label = file.string();
  LogCapture log(/*silenceConsole=*/true);
  ASSERT_TRUE(LoadSceneFile(world, file, world.scenes().activeScene().handle));

  const std::vector<std::string> expected = {
      "In \"" + label + "\", object \"Car\": there is no component type \"Hovercraft\"; the component is skipped.",
      "In \"" + label + "\", object \"Car\", component \"Probe\", field \"count\": expects a whole number, found text",
      "In \"" + label + "\", object \"Car\", component \"Probe\": there is no field \"wings\"; it is skipped.",
      "In \"" + label + "\", object \"Pit\", field \"layer\": a layer is 0 to 31, found 40",
      "In \"" + label +
          "\", object \"Car\", component \"Probe\", field \"target\": the reference \"Nowhere/Else\" names no object "
          "in the file; the field stays empty.",
      "In \"" + label +
          "\", object \"Pit\", component \"Marker\", field \"probe\": the object \"Pit\" has no component of the "
          "kind the field holds; the field stays empty.",
  };
  // Only the presence of each line is checked, not the order in which the lines were logged.
  for (const std::string& line : expected) {
    EXPECT_TRUE(log.Contains(LogLevel::Error, line)) << line;
  }
  // The exact count rules out follow-up errors, such as a second message for the same field.
  EXPECT_EQ(log.Count(LogLevel::Error), static_cast<int>(expected.size()));

  // What could be read was read.
  auto* probe = world.Find("Car")->GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  // "many" is not a number, so the field keeps its default of 1.
  EXPECT_EQ(probe->count, 1);
  // Speed comes after two bad fields in the text, so reading it shows that the rest of the
  // component was not given up.
  EXPECT_FLOAT_EQ(probe->speed, 9.0f);
  EXPECT_FALSE(probe->target);
  EXPECT_NE(world.Find("Pit"), nullptr);
}

TEST_F(SceneFilesTest, UnreadableFilesFailWithALoggedErrorAndNoObjects) {
  LogCapture log(true);
  // Three kinds of failure: text cut off in the middle, a file that does not exist, and valid JSON
  // whose top level is a list instead of an object. Each returns false with exactly one error
  // between them per call.
  EXPECT_FALSE(LoadSceneFile(world, Scene("Cut", R"({ "objects": [ { "name": )"), 0));
  EXPECT_FALSE(LoadSceneFile(world, dir.Path() / "scenes" / "Missing.json", 0));
  EXPECT_FALSE(LoadSceneFile(world, Scene("List", "[1, 2]"), 0));
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  // A failed load must leave no half-built objects in the world.
  EXPECT_TRUE(world.AllObjects().empty());
}

// Loads a scene, saves it, builds it in a second world and saves that again. Comparing the two
// saved values covers every saved field without naming them one by one, though something lost in
// both saves would go unnoticed.
TEST_F(SceneFilesTest, SavedTreesLoadBackTheSame) {
  ASSERT_TRUE(LoadSceneFile(world, Scene("Track", kTrackScene), world.scenes().activeScene().handle));
  std::vector<const GameObject*> roots;
  for (GameObject* root : world.RootObjects()) {
    roots.push_back(root);
  }
  const DataValue saved = SaveObjects(roots);

  World other;
  LogCapture log(true);
  // Building and starting are separate steps: BuildObjects creates the objects, and ActivateLoaded
  // then starts them.
  other.ActivateLoaded(BuildObjects(other, saved, "saved", other.scenes().activeScene().handle));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  std::vector<const GameObject*> otherRoots;
  for (GameObject* root : other.RootObjects()) {
    otherRoots.push_back(root);
  }
  ASSERT_EQ(otherRoots.size(), 3u);
  EXPECT_EQ(SaveObjects(otherRoots), saved);
  ASSERT_NE(other.Find("Manager"), nullptr);
  // The saved reference must lead to the Start object of the new world, not back to the one it was
  // saved from.
  EXPECT_EQ(other.Find("Manager")->GetComponent<Probe>()->target.Get(), other.Find("Track/Start"));
}

TEST_F(SceneFilesTest, TemplatesInstantiateAsNamedCopiesAtAPose) {
  WriteFile(dir.Path() / "resources" / "Cars" / "Blue.json", R"({ "objects": [
    { "name": "Blue", "components": [ { "type": "Probe", "fields": { "target": { "ref": "Blue/Body" } } } ],
      "children": [ { "name": "Body", "transform": { "position": [0, 1, 0] } } ] } ] })");
  // A template file may also hold a single object directly, without the "objects" list.
  WriteFile(dir.Path() / "resources" / "Cars" / "Amber.json", R"({ "name": "Amber" })");
  GameObject& grid = world.CreateGameObject("Grid");
  // The parent stands away from the origin so that a world position can be told from a local one.
  grid.transform().SetPosition({0, 0, 100});

  // The pose is given in world space even with a parent: the z checked below is 0, while a local
  // reading would give 100.
  GameObject* car = Instantiate(world, TemplateRef{"Cars/Blue"}, Vector3{5, 0, 0}, Quaternion::Euler({0, 90, 0}),
                                &grid.transform());
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->name(), "Blue(Clone)");
  EXPECT_EQ(car->transform().parent(), &grid.transform());
  EXPECT_NEAR(car->transform().position().x, 5.0f, 1e-5f);
  EXPECT_NEAR(car->transform().position().z, 0.0f, 1e-5f);
  auto* probe = car->GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  // The file refers to "Blue/Body", yet the copy is named "Blue(Clone)". The reference still finds
  // the copy's own Body, and does so before OnCreate runs.
  EXPECT_EQ(probe->targetSeenOnCreate, "Body");
  // Two copies never share a reference target.
  GameObject* second = Instantiate(world, TemplateRef{"Cars/Blue"});
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->GetComponent<Probe>()->target.Get(), probe->target.Get());

  // A folder loads in name order; the cache lets go of templates nobody holds.
  const auto all = Resources::LoadAllTemplates("Cars");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->name(), "Amber");
  EXPECT_EQ(all[1]->name(), "Blue");
  EXPECT_EQ(Resources::CachedCount(), 2);
  // A second holder of the first template; `all` already keeps both of them in use when the unload
  // runs.
  const auto held = all[0];
  Resources::UnloadUnused();
  EXPECT_EQ(Resources::CachedCount(), 2);  // `all` still holds both
}

// Covers a template that does not exist, two paths that climb out of the resources folder, and a
// folder that is missing. Each call returns an empty result rather than throwing.
TEST_F(SceneFilesTest, MissingTemplatesAndPathsOutsideTheFolderAreLoggedErrors) {
  LogCapture log(true);
  EXPECT_EQ(Instantiate(world, TemplateRef{"Cars/Ghost"}), nullptr);
  EXPECT_EQ(Resources::LoadTemplate("../secrets"), nullptr);
  std::string bytes;
  EXPECT_FALSE(Resources::ReadFile("../../etc/passwd", bytes));
  EXPECT_TRUE(Resources::LoadAllTemplates("Nothing").empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "The template \"Cars/Ghost\" cannot be instantiated."));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "The resource path \"../secrets\" is not inside the resources folder."));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  // The failed Instantiate must not leave an empty object behind.
  EXPECT_TRUE(world.AllObjects().empty());
}

// The source has one reference to its own child and one to an unrelated object. In the copy, the
// first must lead to the copied child and the second must stay on the same beacon.
TEST_F(SceneFilesTest, CopiesOfLiveObjectsRemapInnerReferencesAndKeepOuterOnes) {
  GameObject& beacon = world.CreateGameObject("Beacon");
  GameObject& car = world.CreateGameObject("Car");
  car.transform().SetPosition({3, 0, 4});
  GameObject& body = world.CreateGameObject("Body");
  body.transform().SetParent(&car.transform(), false);
  auto* probe = car.AddComponent<Probe>();
  probe->target = Handle<GameObject>(&body);
  probe->anchor = Handle<Transform>(&beacon.transform());
  probe->count = 42;

  GameObject* copy = Instantiate(car);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Car(Clone)");
  EXPECT_EQ(copy->transform().position(), (Vector3{3, 0, 4}));
  auto* copied = copy->GetComponent<Probe>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->count, 42);
  ASSERT_TRUE(copied->target);
  // Not the original's Body; the next line shows that the target is a child of the copy instead.
  EXPECT_NE(copied->target.Get(), &body);
  EXPECT_EQ(copied->target.Get()->transform().parent(), &copy->transform());
  EXPECT_EQ(copied->anchor.Get(), &beacon.transform());
}

TEST(FileSceneSourceTest, SceneNamesAreFilesOfTheFolderOnly) {
  test::TempDirectory dir;
  WriteFile(dir.Path() / "scenes" / "Green Lands.json", R"({ "objects": [] })");
  // Really exists one level above the scenes folder, so refusing "../secret" cannot be explained
  // by a missing file.
  WriteFile(dir.Path() / "secret.json", R"({ "objects": [] })");
  FileSceneSource source(dir.Path() / "scenes");
  EXPECT_TRUE(source.Exists("Green Lands"));
  EXPECT_FALSE(source.Exists("Blue Lands"));
  EXPECT_FALSE(source.Exists("../secret"));
  // Names come without the .json extension, in the same form that Exists takes.
  EXPECT_EQ(source.Names(), std::vector<std::string>{"Green Lands"});
}

}  // namespace
}  // namespace engine
