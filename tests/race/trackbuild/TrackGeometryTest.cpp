// The builder's waypoint data on small tracks: a circle's radius and lap, a crest's radius, a
// banked turn's bank, and the pit lane and branch data of an oval.

#include <gtest/gtest.h>

#include <cmath>

#include "TrackFixtures.h"
#include "race/trackbuild/TrackLayout.h"

namespace vorn {
namespace {

using engine::Vector3;

TEST(TrackGeometryTest, CircleHasItsRadiusEverywhereAndItsCircumferenceAsLap) {
  std::vector<std::string> errors;
  const TrackLayout layout = BuildTrackLayout(test::Describe(test::Circle(50.0f, 36)), errors);
  EXPECT_TRUE(errors.empty());
  const PathData& path = layout.main;
  ASSERT_GT(path.size(), 60u);
  for (size_t i = 0; i < path.size(); ++i) {
    EXPECT_NEAR(path.radius[i], 50.0f, 1.5f) << "waypoint " << i;
    EXPECT_TRUE(std::isinf(path.radiusHill[i])) << "waypoint " << i;
  }
  EXPECT_NEAR(path.length(), 2.0 * 3.14159265 * 50.0, 0.005 * 2.0 * 3.14159265 * 50.0);
  EXPECT_EQ(path.distance.front(), 0.0f);
  // Waypoints face the driving direction: the next waypoint is ahead, the centre to the right.
  const Vector3 ahead = path.centre[0].rotation * Vector3::Forward();
  EXPECT_GT(Vector3::Dot(ahead, (path.centre[1].position - path.centre[0].position).Normalized()), 0.99f);
  EXPECT_GT(Vector3::Dot(path.centre[0].rotation * Vector3::Right(), (Vector3{} - path.centre[0].position).Normalized()), 0.99f);
  // The inside edge is shorter, so the right limit list (inside) has fewer waypoints.
  EXPECT_LT(path.right.size(), path.left.size());
}

TEST(TrackGeometryTest, CrestHasAFiniteCrestRadiusThereOnly) {
  // A straight open road over a hill top at z = 300; past its flanks the road is level again.
  engine::DataValue d = engine::DataValue::MakeObject();
  d.Set("scene", "Hill");
  d.Set("closed", false);
  d.Set("startLine", 40.0f);
  d.Set("gridSlots", 1);
  d.Set("runout", 20.0f);
  engine::DataValue points = engine::DataValue::MakeArray();
  for (float z = 0.0f; z <= 800.0f; z += 10.0f) {
    const float y = 12.0f * std::exp(-std::pow((z - 300.0f) / 70.0f, 2.0f));
    points.Push(test::Point(0.0f, y, z));
  }
  d.Set("points", std::move(points));
  std::vector<std::string> errors;
  const TrackLayout layout = BuildTrackLayout(test::Describe(d), errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  const PathData& path = layout.main;
  int finite = 0;
  float smallest = INFINITY;
  for (size_t i = 0; i < path.size(); ++i) {
    const float z = path.centre[i].position.z;
    EXPECT_TRUE(std::isinf(path.radius[i])) << "a straight road has no curve radius, waypoint " << i;
    if (std::isfinite(path.radiusHill[i])) {
      ++finite;
      smallest = std::min(smallest, path.radiusHill[i]);
      EXPECT_LT(std::fabs(z - 300.0f), 60.0f) << "crest radius away from the crest, at z = " << z;
    }
  }
  EXPECT_GT(finite, 5);
  // y = 12 exp(-(dz/70)^2) has curvature 2 * 12 / 70^2 at its top: a crest radius of about 204 m.
  EXPECT_NEAR(smallest, 204.0f, 25.0f);
}

TEST(TrackGeometryTest, BankedTurnCarriesItsBankAndTiltsTheRoad) {
  std::vector<std::string> errors;
  const TrackLayout layout = BuildTrackLayout(test::Describe(test::Circle(80.0f, 36, 12.0f)), errors);
  const PathData& path = layout.main;
  for (size_t i = 0; i < path.size(); ++i) {
    EXPECT_NEAR(path.bank[i], 12.0f, 1e-3f);
  }
  // Positive bank lowers the right edge (the inside of this right-hand circle) by sin(12) of the half width.
  const size_t i = 10;
  const float drop = path.left[static_cast<size_t>(path.leftMap[i])].position.y -
                     path.right[static_cast<size_t>(path.rightMap[i])].position.y;
  EXPECT_NEAR(drop, 10.0f * std::sin(12.0f * 3.14159265f / 180.0f), 0.1f);
}

TEST(TrackGeometryTest, OvalPitLaneAndBranchData) {
  std::vector<std::string> errors;
  const TrackLayout layout = BuildTrackLayout(test::Describe(test::Oval(true)), errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  const int n = static_cast<int>(layout.main.size());
  EXPECT_NEAR(layout.main.length(), 977.0f, 8.0f);
  ASSERT_TRUE(layout.pit);
  const PitLaneLayout& pit = *layout.pit;
  EXPECT_LT(pit.exit, pit.entrance) << "the lane crosses the start/finish line";
  EXPECT_EQ(pit.lastBox - pit.firstBox + 1, 6);
  // Pit waypoint k lies beside the main waypoint the navigator maps it to.
  const int count = static_cast<int>(pit.waypoints.size());
  const double a = n - 1 - pit.entrance;
  const double f = a / (pit.exit + a);
  const int c = static_cast<int>(std::nearbyint(f * count));
  for (int k : {c / 2, c + (count - c) / 2}) {
    const int mainIndex = k < c ? static_cast<int>(std::nearbyint(pit.entrance + a * k / (f * count)))
                                : static_cast<int>(std::nearbyint(pit.exit * (k - c) / ((1.0 - f) * count)));
    const float gap = Vector3::Distance(pit.waypoints[static_cast<size_t>(k)].position,
                                        layout.main.centre[static_cast<size_t>(mainIndex)].position);
    EXPECT_NEAR(gap, 16.0f, 3.0f) << "pit waypoint " << k << " against main waypoint " << mainIndex;
  }

  ASSERT_EQ(layout.subTracks.size(), 1u);
  const SubTrackLayout& branch = layout.subTracks[0];
  EXPECT_LT(branch.initialWaypoint, branch.endWaypoint);
  EXPECT_EQ(branch.realInitialWaypoint, branch.initialWaypoint);
  // The bulge is longer than the straight it replaces, so a lap through it is longer.
  EXPECT_GT(branch.totalDistance, layout.main.length());
  EXPECT_GT(branch.entranceWaypoint, 0);
  ASSERT_EQ(layout.checkpoints.size(), 3u);
  EXPECT_EQ(layout.checkpoints[1].gate.name, "CheckPoint_01_SpeedTrap");
}

}  // namespace
}  // namespace vorn
