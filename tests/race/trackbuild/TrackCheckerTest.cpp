// The checker passes a freshly built track and catches each broken invariant of a damaged one.

#include <gtest/gtest.h>

#include "GameTypes.h"
#include "platform/data/ComponentRegistry.h"

#include <functional>

#include "TrackFixtures.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Resources.h"
#include "platform/scene/World.h"
#include "race/hud/RaceHudTypes.h"
#include "race/player/RacePlayerTypes.h"
#include "race/track/VornCheckPoints.h"
#include "race/track/VornManager.h"
#include "race/track/VornWPManager.h"
#include "race/trackbuild/TrackBuilder.h"
#include "race/trackbuild/TrackChecker.h"
#include "results/ResultsTypes.h"

namespace vorn {
namespace {

using engine::Vector3;

// Builds the oval test track in memory, breaks one thing at a time and expects the checker's
// message to name that break. Undamaged scenes are checked too and must give no problems, so a
// reported problem can be traced to its damage. For CheckTrack the damage is done to live
// components after LoadTrackRoots has filled a world. For CheckSceneReferences it is done to the
// scene data before a world sees it, since those faults belong to the file. Messages are mostly
// matched by substring, so rewording a checker message means changing the tables here.
class TrackCheckerTest : public ::testing::Test {
 protected:
  // A fatal failure here makes the test framework skip the test body, so the tests may count on a
  // loaded oval and two non-null pointers.
  void SetUp() override {
    std::vector<std::string> errors;
    const engine::DataValue scene = BuildTrackScene(test::Describe(test::Oval(true)), nullptr, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_TRUE(LoadTrackRoots(world_, scene, "oval", errors));
    main_ = world_.FindObjectOfType<VornWPManager>();
    manager_ = world_.FindObjectOfType<VornManager>();
    ASSERT_TRUE(main_ && manager_);
  }
  void TearDown() override { world_.Shutdown(); }

  // Looks for a part of a message, so the tables can leave out measured numbers and prefixes. An
  // empty list gives false, which makes an unnoticed damage fail its test.
  static bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
    for (const std::string& problem : problems) {
      if (problem.find(text) != std::string::npos) return true;
    }
    return false;
  }

  engine::World world_;
  // Both pointers are borrowed from world_ and must not be used after TearDown shuts it down.
  VornWPManager* main_ = nullptr;
  VornManager* manager_ = nullptr;
};

TEST_F(TrackCheckerTest, FreshTrackPasses) {
  const std::vector<std::string> problems = CheckTrack(world_);
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(TrackCheckerTest, CatchesEachBrokenInvariant) {
  // The text in what only labels a failure, while reported must appear in some problem. Each
  // lambda takes all three arguments and marks the ones it ignores as auto&.
  struct Damage {
    const char* what;
    std::function<void(engine::World&, VornWPManager&, VornManager&)> apply;
    const char* reported;
  };
  // Other problems may turn up beside the expected one, as a single damage can break several
  // rules. The first entry makes two distances equal, which shows that they must strictly
  // increase. The second adds 10 m to the last distance only: the order still holds, so it takes
  // the comparison with the measured centre line to notice it.
  const std::vector<Damage> damages = {
      {"distance stands still", [](auto&, VornWPManager& m, auto&) { m.SegmentDistanceFromStart1[5] = m.SegmentDistanceFromStart1[4]; },
       "distances do not increase at waypoint 5"},
      {"lap too long", [](auto&, VornWPManager& m, auto&) { m.SegmentDistanceFromStart1.back() += 10.0f; },
       "differs from the measured centre line"},
      {"left limit on the right",
       [](auto&, VornWPManager& m, auto&) {
         const auto& centre = *m.waypointsSerialized[10];
         // The map gives the index of the left limit that belongs to centre waypoint 10. Moving it
         // 3 m to the right keeps it within the 6 m half width of the oval's road, so what is
         // wrong is its side and not its distance.
         m.waypointsLeftSerialized[static_cast<size_t>(m.currentWaypointLeft1[10])]->SetPosition(
             centre.position() + centre.right() * 3.0f);
       },
       "is not on its left"},
      {"negative radius", [](auto&, VornWPManager& m, auto&) { m.radius1[3] = -1.0f; }, "both must be positive"},
      {"map out of range", [](auto&, VornWPManager& m, auto&) { m.currentWaypointRight1[2] = 9999; },
       "names limit waypoint 9999"},
      {"pit entrance off the track", [](auto&, VornWPManager& m, auto&) { m.pitEntrance1 = 9999; }, "pit lane: entrance 9999"},
      {"pit boxes beyond the lane", [](auto&, VornWPManager& m, auto&) { m.finalPitNumber = 500; }, "are not pit-lane waypoints"},
      {"branch rejoins nowhere", [](auto&, auto&, VornManager& r) { r.mainManager[0].mainTrackEndWaypoint = 99999; },
       "sub-track 1: its junction waypoints"},
      {"branch of a later branch", [](auto&, auto&, VornManager& r) { r.mainManager[0].myMainTrackInitial = 1; },
       "both must be the main track or an earlier sub-track"},
      {"gate off the road",
       [](engine::World& w, auto&, auto&) {
         auto& gate = w.Find("Track/CheckPoints/CheckPoint_02")->transform();
         // The oval and its branch span less than 200 m in x, so a shift of 500 m cannot land the
         // gate on another stretch of road.
         gate.SetPosition(gate.position() + Vector3{500.0f, 0.0f, 0.0f});
       },
       "gate \"CheckPoint_02\" is off the road"},
      {"checkpoint out of order",
       [](auto&, VornWPManager& m, auto&) { m.checkPoints[1]->myCheckPointNumber = 2; }, "checkpoint 1 has number 2"},
      {"grid slot ahead of the line",
       [](engine::World& w, VornWPManager& m, auto&) {
         // Waypoint 20 lies on the centre line, so the slot stays on the road and its place along
         // the lap is what breaks the rule.
         w.Find("Track/Grid/GridPositionsCars/Slot_0000")->transform().SetPosition(m.waypointsSerialized[20]->position());
       },
       "slot GridPositionsCars/Slot_0000 is not behind the start line"},
      {"grid slot off the road",
       [](engine::World& w, auto&, auto&) {
         auto& slot = w.Find("Track/Grid/GridPositionsCarsRollingStart/Slot_0003")->transform();
         // The start line is on the straight at x = -60, where the road reaches 6 m to each side.
         // Going 25 m towards negative x leaves the road on the outside, away from the pit lane on
         // the right.
         slot.SetPosition(slot.position() + Vector3{-25.0f, 0.0f, 0.0f});
       },
       "slot GridPositionsCarsRollingStart/Slot_0003 is off the road"},
      // Roads no car takes at 54 km/h: a hollow 1.5 m deep and 16 m long (a dip of about 21 m
      // radius), and a bank that rolls 30 degrees between two waypoints.
      {"kink: a sharp hollow in the road",
       [](auto&, VornWPManager& m, auto&) {
         // Waypoints 29 and 33 keep their height, so the bottom at 31 lies 1.5 m below points 8 m
         // away on either side: 8 * 8 / (2 * 1.5) gives the radius of about 21 m.
         const float depth[] = {0.75f, 1.5f, 0.75f};
         for (size_t i = 30; i < 33; ++i) {
           auto& w = *m.waypointsSerialized[i];
           w.SetPosition(w.position() - Vector3{0.0f, depth[i - 30], 0.0f});
         }
       },
       "the road bends up through a dip of radius"},
      {"kink: a bank that twists at once", [](auto&, VornWPManager& m, auto&) { m.bankedAngle1[12] = 30.0f; },
       "degrees per metre, faster than a car rolls"},
      {"never prepared", [](auto&, VornWPManager& m, auto&) { m.trackDataPrepared = false; },
       "Track Waypoints Data has not been pre-processed!"},
  };
  for (const Damage& damage : damages) {
    // Every damage gets a freshly built track, so one break can neither hide nor cause the message
    // expected for the next. The fixture's world_ stays as SetUp left it.
    engine::World world;
    std::vector<std::string> errors;
    const engine::DataValue scene = BuildTrackScene(test::Describe(test::Oval(true)), nullptr, errors);
    ASSERT_TRUE(LoadTrackRoots(world, scene, "oval", errors));
    // The pointers are dereferenced unchecked because SetUp has already found both components in a
    // track built from the same description.
    damage.apply(world, *world.FindObjectOfType<VornWPManager>(), *world.FindObjectOfType<VornManager>());
    const std::vector<std::string> problems = CheckTrack(world);
    EXPECT_TRUE(Mentions(problems, damage.reported))
        << damage.what << ": got " << (problems.empty() ? std::string("no problem") : problems.front());
    world.Shutdown();
  }
}

TEST_F(TrackCheckerTest, SceneWithoutTrackRootsIsNotATrack) {
  // A separate world is needed because world_ already holds the oval's root objects.
  engine::World world;
  std::vector<std::string> problems;
  auto scene = engine::DataValue::Parse(R"({ "objects": [ { "name": "Turntable" } ] })");
  EXPECT_FALSE(LoadTrackRoots(world, *scene, "Demo", problems));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "Demo: the scene has no \"VornManager\" and \"Track\" root objects; it is not a built track");
}

/// The fields of the first component of `type` in a scene file, to damage them.
engine::DataValue* FieldsOf(engine::DataValue& object, const std::string& type) {
  // An object's own components are searched before its children, so the match nearest the root of
  // a branch wins. The result points into the value passed in and is valid only while that value
  // lives unchanged.
  if (engine::DataValue* components = object.Find("components"); components && components->IsArray()) {
    for (engine::DataValue& component : components->AsArray()) {
      // A match without "fields" returns null, which the calling level takes as not found before
      // it moves on to the next sibling.
      if (component.StringOr("type", "") == type) return component.Find("fields");
    }
  }
  // A scene keeps its roots under "objects" and an object keeps its own under "children". Trying
  // both lets the same function start from the whole scene and recurse into any object.
  for (const char* list : {"objects", "children"}) {
    if (engine::DataValue* items = object.Find(list); items && items->IsArray()) {
      for (engine::DataValue& item : items->AsArray()) {
        if (engine::DataValue* found = FieldsOf(item, type)) return found;
      }
    }
  }
  return nullptr;
}

TEST(SceneReferenceCheckTest, EveryMissingReferenceIsNamed) {
  RegisterRacePlayerTypes(engine::ComponentRegistry::Global());  // the race-scene base's camera keys and sounds
  RegisterResultsTypes(engine::ComponentRegistry::Global());     // its HUD and finish screen
  RegisterRaceHudTypes(engine::ComponentRegistry::Global());
  engine::Resources::SetRoot(std::filesystem::path(VORN_DATA_DIR) / "resources");
  const std::optional<engine::DataValue> base =
      engine::ReadJsonFile(std::filesystem::path(VORN_DATA_DIR) / "scenes" / "base" / "RaceBase.json");
  ASSERT_TRUE(base);
  std::vector<std::string> errors;
  const engine::DataValue built = BuildTrackScene(test::Describe(test::Oval(true)), &*base, errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  // In scene data a reference is an object with a single "ref" key that holds the slash-separated
  // path of the target.
  const auto ref = [](const char* path) {
    engine::DataValue reference = engine::DataValue::MakeObject();
    reference.Set("ref", path);
    return reference;
  };
  struct Damage {
    const char* type;
    const char* field;
    engine::DataValue value;
    const char* reported;
  };
  // One field, gridPositionsCars, is broken in three ways: a path that leads nowhere, no reference
  // at all, and a path to a real object that has no slots. The last one shows that finding the
  // target is not enough.
  const Damage damages[] = {
      {"VornPlaceCars", "gridPositionsCars", ref("Track/Grid/Nowhere"),
       "field \"gridPositionsCars\": the reference \"Track/Grid/Nowhere\" names no object in the file"},
      {"VornPlaceCars", "gridPositionsCars", engine::DataValue(), "the car set-up's \"gridPositionsCars\" names no grid container"},
      {"VornPlaceCars", "gridPositionsCars", ref("Track/StartFinishLine"),
       "the car set-up's \"gridPositionsCars\" container \"Track/StartFinishLine\" has no slots"},
      {"VornLevelLoadVariables", "flag", engine::DataValue("Flags/None"),
       "component \"VornLevelLoadVariables\", field \"flag\": the template \"Flags/None\" does not exist"},
      {"VornWPManager", "waypointsPitsSerialized", [&] {
         // The list is built in a lambda called on the spot because entries must be pushed one by
         // one. It shows that references inside arrays are followed too.
         engine::DataValue list = engine::DataValue::MakeArray();
         list.Push(ref("VornManager/Pits/Gone"));
         return list;
       }(), "field \"waypointsPitsSerialized\": the reference \"VornManager/Pits/Gone\" names no object in the file"},
      {"VornLevelLoadVariables", "laps", engine::DataValue(0), "field \"laps\": expects from 1 to 1000, found 0"},
  };
  // The race-scene base carries components of every game layer (the player's camera and aids too).
  RegisterGameTypes(engine::ComponentRegistry::Global());
  {
    engine::World world;
    const std::vector<std::string> problems = CheckSceneReferences(world, built, "oval");
    EXPECT_TRUE(problems.empty()) << problems.front();
    world.Shutdown();
  }
  for (const Damage& damage : damages) {
    // Each round damages its own copy, so built stays valid for the next. The copy must come
    // before FieldsOf, whose result points into it.
    engine::DataValue scene = built;
    engine::DataValue* fields = FieldsOf(scene, damage.type);
    // Null here means that the scene has no such component with fields, so the table entry would
    // test nothing.
    ASSERT_NE(fields, nullptr) << damage.type;
    fields->Set(damage.field, damage.value);
    engine::World world;
    const std::vector<std::string> problems = CheckSceneReferences(world, scene, "oval");
    bool found = false;
    for (const std::string& problem : problems) found = found || problem.find(damage.reported) != std::string::npos;
    EXPECT_TRUE(found) << damage.reported << " not in " << (problems.empty() ? "nothing" : problems.front());
    world.Shutdown();
  }
}

}  // namespace
}  // namespace vorn
