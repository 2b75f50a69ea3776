// A bank that rolls in between two control points 20 m apart: the edges of a 16 m road rise and
// fall with the bank, so rolled in over those 20 m they bend through a dip of about 35 m radius
// (the centre line stays level). The checker names the place on such a surface; the builder
// spreads the roll over more road, so the track it builds passes and still carries its bank.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "TrackFixtures.h"
#include "platform/scene/World.h"
#include "race/track/TrackSurface.h"
#include "race/trackbuild/TrackBuilder.h"
#include "race/trackbuild/TrackChecker.h"
#include "race/trackbuild/TrackLayout.h"

namespace vorn {
namespace {

using engine::Vector3;

constexpr float kRadius = 200.0f;  // m
constexpr int kPoints = 64;        // control points round the circle, about 20 m apart
constexpr float kBank = 14.0f;     // degrees, on the second half of the lap

/// A 16 m wide level circle, driven clockwise (right-hand turns), flat on its first half and
/// banked kBank into the turn on its second: the bank changes between two neighbouring points.
engine::DataValue HalfBankedCircle() {
  engine::DataValue d = engine::DataValue::MakeObject();
  d.Set("scene", "Half banked circle");
  d.Set("gridSlots", 4);
  engine::DataValue list = engine::DataValue::MakeArray();
  for (int i = 0; i < kPoints; ++i) {
    const float a = 2.0f * 3.14159265f * static_cast<float>(i) / kPoints;
    list.Push(test::Point(kRadius * std::sin(a), 0.0f, kRadius * std::cos(a), 16.0f, i < kPoints / 2 ? 0.0f : kBank));
  }
  d.Set("points", std::move(list));
  return d;
}

float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

TEST(BankRollTest, ABankRolledInBetweenTwoPointsFailsTheCheckAndTheBuilderSpreadsIt) {
  RegisterTrackTypes();
  std::vector<std::string> errors;
  const std::optional<TrackDescription> description = ParseTrackDescription(HalfBankedCircle(), "roll", errors);
  ASSERT_TRUE(description) << errors.front();

  // The built track carries its bank: none on the flat half, all of it on the banked half, and
  // the roll between takes some 50 m of road.
  const TrackLayout layout = BuildTrackLayout(*description, errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  const PathData& path = layout.main;
  const float lap = path.length();
  const auto bankAt = [&](float lineDistance) {  // the waypoints start at the start line (0 here)
    const size_t i = static_cast<size_t>(std::lround(lineDistance / lap * static_cast<float>(path.size()))) % path.size();
    return path.bank[i];
  };
  const float step = lap / kPoints;
  const float rollStart = (kPoints / 2 - 1) * step;  // the last flat point
  EXPECT_NEAR(bankAt(0.25f * lap), 0.0f, 0.01f);
  EXPECT_NEAR(bankAt(0.75f * lap), kBank, 0.01f);
  float firstBanked = -1.0f, fullyBanked = -1.0f;
  for (float s = rollStart - 60.0f; s < rollStart + 80.0f; s += 1.0f) {
    if (firstBanked < 0.0f && bankAt(s) > 0.05f * kBank) firstBanked = s;
    if (fullyBanked < 0.0f && bankAt(s) > 0.95f * kBank) fullyBanked = s;
  }
  EXPECT_GT(fullyBanked - firstBanked, 35.0f) << "the roll is spread over more than the 20 m between the points";

  const engine::DataValue scene = BuildTrackScene(*description, nullptr, errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  engine::World world;
  ASSERT_TRUE(LoadTrackRoots(world, scene, "roll", errors));
  const std::vector<std::string> now = CheckTrack(world);
  EXPECT_TRUE(now.empty()) << now.front();

  // The old surface: the same road with its bank rolled in between the two points (a smoothstep
  // over those 20 m, and back out between the last point and the first).
  TrackSurface* road = world.FindObjectOfType<TrackSurface>();
  ASSERT_NE(road, nullptr);
  float along = 0.0f;
  for (size_t i = 0; i < road->centre.size(); ++i) {
    if (i > 0) along += Vector3::Distance(road->centre[i - 1], road->centre[i]);
    const float share = Smooth((along - rollStart) / step) - Smooth((along - (kPoints - 1) * step) / step);
    const float bank = kBank * share * 3.14159265f / 180.0f;
    const Vector3 flat = Vector3{road->right[i].x, 0.0f, road->right[i].z}.Normalized();
    road->right[i] = flat * std::cos(bank) - Vector3::Up() * std::sin(bank);
  }
  const std::vector<std::string> before = CheckTrack(world);
  ASSERT_FALSE(before.empty());
  // Positive bank lowers the right edge (the inside): the left edge rises into the roll.
  EXPECT_NE(before.front().find("road \"MainRoad\": at "), std::string::npos) << before.front();
  EXPECT_NE(before.front().find("edge bends up through a dip of radius"), std::string::npos) << before.front();
  EXPECT_NE(before.front().find("where the bank changes, too sharp at 90 km/h"), std::string::npos) << before.front();
  // Rolling 14 degrees within 20 m also twists each 2 m lane of the surface into a ridge.
  EXPECT_TRUE(std::any_of(before.begin(), before.end(), [](const std::string& line) {
    return line.find("its surface folds 0.0") != std::string::npos && line.find("a ridge across the road") != std::string::npos;
  })) << before.back();
  world.Shutdown();
}

}  // namespace
}  // namespace vorn
