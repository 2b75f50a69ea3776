// Solid scenery and the run-off: a car that runs wide out of a hairpin (or straight-lines it)
// carries on well past the verge. A rock there stops it dead; the builder keeps solid props out
// of that ground and the check names one that stands in it.

#include <gtest/gtest.h>

#include <memory>

#include "TrackFixtures.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "race/track/TrackProp.h"
#include "race/track/TrackSurface.h"
#include "race/trackbuild/RunOffRoom.h"
#include "race/trackbuild/TrackBuilder.h"
#include "race/trackbuild/TrackChecker.h"

namespace vorn {
namespace {

/// Up x = 0, round a 17.5 m hairpin to the right, down x = 35 and round another; 12 m wide, no
/// barriers, mountain scenery (a 1 m kerb and 3 m of verge outside each edge).
engine::DataValue Hairpins() {
  engine::DataValue d = engine::DataValue::MakeObject();
  d.Set("scene", "Hairpins");
  d.Set("gridSlots", 4);
  d.Set("startLine", 100);
  d.Set("style", "mountain");
  d.Set("barriers", "none");
  engine::DataValue list = engine::DataValue::MakeArray();
  for (float z = 0.0f; z <= 400.0f; z += 40.0f) list.Push(test::Point(0.0f, 0.0f, z));
  for (int k = 1; k < 8; ++k) {
    const float a = 3.14159265f * static_cast<float>(k) / 8.0f;
    list.Push(test::Point(17.5f - 17.5f * std::cos(a), 0.0f, 400.0f + 17.5f * std::sin(a)));
  }
  for (float z = 400.0f; z >= 0.0f; z -= 40.0f) list.Push(test::Point(35.0f, 0.0f, z));
  for (int k = 1; k < 8; ++k) {
    const float a = 3.14159265f * static_cast<float>(k) / 8.0f;
    list.Push(test::Point(17.5f + 17.5f * std::cos(a), 0.0f, -17.5f * std::sin(a)));
  }
  d.Set("points", std::move(list));
  return d;
}

TEST(RunOffTest, SolidPropsStayOutOfTheRunOffOfTightBends) {
  RegisterTrackTypes();
  std::vector<std::string> errors;
  const std::optional<TrackDescription> description = ParseTrackDescription(Hairpins(), "hairpins", errors);
  ASSERT_TRUE(description) << errors.front();
  const engine::DataValue scene = BuildTrackScene(*description, nullptr, errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  engine::World world;
  ASSERT_TRUE(LoadTrackRoots(world, scene, "hairpins", errors));
  // The builder's own scenery keeps the rule.
  const std::vector<std::string> built = CheckTrack(world);
  EXPECT_TRUE(built.empty()) << built.front();

  TrackSurface* road = nullptr;
  for (TrackSurface* surface : world.FindObjectsOfType<TrackSurface>()) {
    if (surface->gameObject().name() == "MainRoad") road = surface;
  }
  ASSERT_NE(road, nullptr);
  // The return leg runs down x = 35 with its left edge at x = 41; the left is the outside of the
  // hairpin it leaves at z = 400.
  struct Case {
    const char* what;
    float clearOfEdge;  ///< m from the road edge to the rock's near face
    float z;
    bool solid;
    bool barrier;
    bool reported;
  };
  const Case cases[] = {
      {"30 m past the hairpin, 8 m out", 8.0f, 370.0f, true, false, true},
      {"30 m past the hairpin, just inside the run-off", kHairpinRunOff - 0.5f, 370.0f, true, false, true},
      {"30 m past the hairpin, beyond the run-off", kHairpinRunOff + 1.0f, 370.0f, true, false, false},
      {"mid-straight, 8 m out", 8.0f, 200.0f, true, false, false},
      {"30 m past the hairpin, 8 m out, not solid", 8.0f, 370.0f, false, false, false},
      {"30 m past the hairpin, 8 m out, behind a barrier", 8.0f, 370.0f, true, true, false},
  };
  for (const Case& c : cases) {
    road->barrierLeft = c.barrier;
    engine::GameObject& object = world.CreateGameObject("Rock");
    auto prop = std::make_unique<TrackProp>();
    prop->kind = "rock";
    prop->size = {5.0f, 3.0f, 4.0f};  // 2.5 m from its centre to the face towards the road
    prop->solid = c.solid;
    TrackProp* rock = static_cast<TrackProp*>(object.AddComponentInstance(std::move(prop), /*runLifeCycle=*/false));
    object.transform().SetPosition({41.0f + c.clearOfEdge + 2.5f, 0.0f, c.z});
    std::vector<std::string> problems;
    CheckRunOff({road}, {rock}, problems);
    EXPECT_EQ(!problems.empty(), c.reported) << c.what << (problems.empty() ? "" : ": " + problems.front());
    if (!problems.empty()) {
      EXPECT_NE(problems.front().find("solid rock \"Rock\""), std::string::npos) << problems.front();
      EXPECT_NE(problems.front().find("left edge of \"MainRoad\""), std::string::npos) << problems.front();
      EXPECT_NE(problems.front().find("run-off"), std::string::npos) << problems.front();
    }
    world.DestroyImmediate(object);
  }
  world.Shutdown();
}

}  // namespace
}  // namespace vorn
