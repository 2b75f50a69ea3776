// Two close banked sections: a return leg 35 m beside an earlier straight, banked so its outer
// apron tilts up towards the other road. Without the apron cut the apron rises over the other
// road's surface and the check names the place; the builder's cut keeps it clear.

#include <gtest/gtest.h>

#include "TrackFixtures.h"
#include "platform/scene/World.h"
#include "race/track/TrackSurface.h"
#include "race/trackbuild/TrackBuilder.h"
#include "race/trackbuild/TrackChecker.h"

namespace vorn {
namespace {

/// A long narrow loop: up x = 0, round a 17.5 m hairpin, back down x = 35 banked `bank` degrees
/// (negative: the left edge is lower, so the apron on the right, towards the first straight, rises).
engine::DataValue CloseBankedSections(float bank) {
  engine::DataValue d = engine::DataValue::MakeObject();
  d.Set("scene", "Close banked sections");
  d.Set("gridSlots", 4);
  d.Set("startLine", 100);
  engine::DataValue list = engine::DataValue::MakeArray();
  for (float z = 0.0f; z <= 400.0f; z += 40.0f) list.Push(test::Point(0.0f, 0.0f, z));
  for (int k = 1; k < 8; ++k) {  // the far hairpin, clockwise seen from above
    const float a = 3.14159265f * static_cast<float>(k) / 8.0f;
    list.Push(test::Point(17.5f - 17.5f * std::cos(a), 0.0f, 400.0f + 17.5f * std::sin(a)));
  }
  for (float z = 400.0f; z >= 0.0f; z -= 40.0f) list.Push(test::Point(35.0f, 0.0f, z, 12.0f, bank));
  for (int k = 1; k < 8; ++k) {
    const float a = 3.14159265f * static_cast<float>(k) / 8.0f;
    list.Push(test::Point(17.5f + 17.5f * std::cos(a), 0.0f, -17.5f * std::sin(a)));
  }
  d.Set("points", std::move(list));
  return d;
}

std::vector<std::string> Clearance(engine::World& world) {
  std::vector<std::string> problems;
  CheckRoadClearance(world.FindObjectsOfType<TrackSurface>(), problems);
  return problems;
}

TEST(RoadClearanceTest, CloseBankedSectionsFailWithoutTheApronCutAndPassWithIt) {
  RegisterTrackTypes();
  struct Case {
    float bank;
    bool oldGeometryFails;
  };
  // Level legs never rise over each other; a bank towards the other road does.
  for (const Case c : {Case{0.0f, false}, Case{-2.5f, true}, Case{-6.0f, true}}) {
    std::vector<std::string> errors;
    const std::optional<TrackDescription> description =
        ParseTrackDescription(CloseBankedSections(c.bank), "close", errors);
    ASSERT_TRUE(description) << errors.front();
    const engine::DataValue scene = BuildTrackScene(*description, nullptr, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    engine::World world;
    ASSERT_TRUE(LoadTrackRoots(world, scene, "close", errors));
    const std::vector<std::string> now = CheckTrack(world);
    EXPECT_TRUE(now.empty()) << c.bank << ": " << now.front();
    // The old geometry: every apron at its full width.
    for (TrackSurface* road : world.FindObjectsOfType<TrackSurface>()) {
      road->reachLeft.clear();
      road->reachRight.clear();
    }
    const std::vector<std::string> before = Clearance(world);
    EXPECT_EQ(!before.empty(), c.oldGeometryFails) << c.bank;
    if (!before.empty()) {
      EXPECT_NE(before.front().find("road \"MainRoad\" sample"), std::string::npos) << before.front();
      EXPECT_NE(before.front().find("terrain of \"MainRoad\""), std::string::npos) << before.front();
      EXPECT_NE(before.front().find("m over the driving surface"), std::string::npos) << before.front();
    }
    world.Shutdown();
  }
}

}  // namespace
}  // namespace vorn
