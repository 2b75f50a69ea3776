// The navigation mesh: what is walkable, the nearest-point query, paths, and
// stored meshes.

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/math/MathPrinters.h"
#include "platform/navigation/NavMeshGeometryProviders.h"
#include "platform/navigation/NavigationFixture.h"
#include "support/TempDirectory.h"

namespace engine::test_navigation {
namespace {

using NavMeshServiceTest = NavigationTest;

// Lays flat quads as source components in a world, bakes them with Build, then probes the mesh
// through SamplePosition or CalculatePath. The fixture gives each test its own world, service and
// log capture, so a mesh must be built in the test that queries it, after the sources and build
// settings are in place. Refusals are checked by the return value and often by the exact log text,
// so a reworded message fails here too. The stored-mesh test takes the same data through Save,
// OnSceneLoaded and Load.
struct SampleCase {
  const char* what;
  Vector3 source;
  float maxDistance;
  int areaMask;
  bool found;
  Vector3 expected;  ///< checked to 0.3 m when found
};

// The rows come in pairs that bracket the reach. From x = 12 the walkable edge near 9.35 is 2.65 m
// away, so 3 m finds it and 2 m does not; from 6 m up, 7 m reaches the floor and 5 m does not.
// Near 5e7 neighbouring floats are 4 m apart, so the huge-distance row also fails if the result is
// formed as an offset from the source.
TEST_F(NavMeshServiceTest, SamplePositionFindsTheNearestMeshPointWithinTheDistance) {
  BuildSquare();
  // The walkable edge stands about one agent radius (0.5 m, rounded to the 0.2 m cells) inside
  // the 10 m half-size of the floor.
  const SampleCase cases[] = {
      {"just above the floor", {3, 0.5f, -4}, 1.0f, kNavMeshAllAreas, true, {3, 0, -4}},
      {"high above, far enough", {3, 6, -4}, 7.0f, kNavMeshAllAreas, true, {3, 0, -4}},
      {"high above, not far enough", {3, 6, -4}, 5.0f, kNavMeshAllAreas, false, {}},
      {"beside the floor, within reach", {12, 0, 2}, 3.0f, kNavMeshAllAreas, true, {9.35f, 0, 2}},
      {"beside the floor, out of reach", {12, 0, 2}, 2.0f, kNavMeshAllAreas, false, {}},
      {"far away, huge distance", {-5e7f, 0, 0}, 1e8f, kNavMeshAllAreas, true, {-9.35f, 0, 0}},
      {"area not in the mask", {0, 0, 0}, 1.0f, 1 << 3, false, {}},
      {"area 0 in the mask", {0, 0, 0}, 1.0f, 1, true, {0, 0, 0}},
      {"negative distance", {0, 0, 0}, -1.0f, kNavMeshAllAreas, false, {}},
  };
  for (const SampleCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A value that no row expects, so a write to the output on a failed query shows up.
    Vector3 position{123, 456, 789};
    EXPECT_EQ(service_.SamplePosition(c.source, c.maxDistance, c.areaMask, position), c.found);
    if (c.found) {
      EXPECT_TRUE(Vector3::ApproxEqual(position, c.expected, 0.3f)) << ::testing::PrintToString(position);
    } else {
      EXPECT_EQ(position, (Vector3{123, 456, 789})) << "the output is untouched when nothing is found";
    }
  }
}

TEST_F(NavMeshServiceTest, WithoutAMeshNothingIsFound) {
  Vector3 position;
  EXPECT_FALSE(service_.hasMesh());
  // With a reach of 1e8 m, distance cannot be the reason for the refusal.
  EXPECT_FALSE(service_.SamplePosition({0, 0, 0}, 1e8f, kNavMeshAllAreas, position));
}

// The floors stand at least 100 m apart, so a probe with 1 m of reach can only hit the floor it is
// aimed at.
TEST_F(NavMeshServiceTest, SourcesAreGatheredInWorldSpaceAndOnlyWhenActiveAndEnabled) {
  NavMeshSource& moved = AddFloor(world_, "Raised", {100, 5, 0}, 10.0f, 10.0f);
  // Unrotated, the floor would end at x = 105 and its walkable part about 0.65 m earlier, beyond
  // the 0.3 m reach of the probe there. Turned by 45 degrees, its corner reaches about 7.07 m from
  // the centre, so that probe succeeds only if the rotation is applied.
  moved.transform().SetEulerAngles({0, 45, 0});
  AddFloor(world_, "Switched off", {-100, 0, 0}, 10.0f, 10.0f).SetEnabled(false);
  // This switches off the whole object, while the floor before it has only its component disabled;
  // either must keep the geometry out.
  AddFloor(world_, "Hidden", {0, 0, 100}, 10.0f, 10.0f).gameObject().SetActive(false);
  ASSERT_TRUE(service_.Build(world_));

  Vector3 position;
  ASSERT_TRUE(service_.SamplePosition({100, 5.5f, 0}, 1.0f, kNavMeshAllAreas, position));
  // The floor's own vertices are at y = 0, so a height of 5 has to come from the object's
  // position.
  EXPECT_NEAR(position.y, 5.0f, 0.02f);
  // Rotated 45 degrees, the corner of the square points along +x: 6 m out is still on it.
  EXPECT_TRUE(service_.SamplePosition({105, 5.0f, 0}, 0.3f, kNavMeshAllAreas, position));
  EXPECT_FALSE(service_.SamplePosition({-100, 0, 0}, 1.0f, kNavMeshAllAreas, position));
  EXPECT_FALSE(service_.SamplePosition({0, 0, 100}, 1.0f, kNavMeshAllAreas, position));
}

TEST_F(NavMeshServiceTest, RegisteredProvidersAddTheirGeometry) {
  NavMeshGeometryProviders::Register("TestGround", [](World&, NavMeshGeometry& geometry) {
    geometry.AddTriangles({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}}, {0, 1, 2, 0, 2, 3}, 2,
                          Matrix4x4::Identity());
  });
  const bool built = service_.Build(world_);
  // Registration is not tied to this fixture, so the provider is removed before the assertion: a
  // failed ASSERT returns at once and would leave it registered for later tests.
  NavMeshGeometryProviders::Unregister("TestGround");
  ASSERT_TRUE(built);
  Vector3 position;
  // Area n is selected by bit n of the mask, so area 2 needs 1 << 2. The world has no floor of its
  // own, which leaves the provider as the only source of this point.
  EXPECT_TRUE(service_.SamplePosition({5, 0, 5}, 0.5f, 1 << 2, position));
  EXPECT_FALSE(service_.SamplePosition({5, 0, 5}, 0.5f, 1 << 0, position)) << "the provider's area is kept";
}

TEST_F(NavMeshServiceTest, BadContentIsLoggedAndTheRestIsBuilt) {
  NavMeshSource& floor = AddFloor(world_, "Floor", Vector3::Zero(), 10.0f, 10.0f, 40);
  // The floor has vertices 0 to 3, so index 9 spoils this third triangle only; the two valid ones
  // must survive.
  floor.indices.insert(floor.indices.end(), {0, 1, 9});
  ASSERT_TRUE(service_.Build(world_));
  EXPECT_TRUE(
      log_.Contains(LogLevel::Warning, "NavMeshSource on \"Floor\" has area 40, outside 0..15; area 0 is used."));
  EXPECT_TRUE(log_.Contains(LogLevel::Error,
                            "NavMeshSource on \"Floor\" skipped 1 triangle(s) with indices outside its 4 vertices "
                            "or an incomplete last triangle."));
  Vector3 position;
  // Mask 1 admits area 0 alone, so a hit shows both the fallback from area 40 and the surviving
  // triangles.
  EXPECT_TRUE(service_.SamplePosition({0, 0, 0}, 0.5f, 1, position));
}

TEST_F(NavMeshServiceTest, SteepOrMissingGeometryBuildsNoMesh) {
  EXPECT_FALSE(service_.Build(world_));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "The navigation mesh could not be built: there is no walkable geometry."));

  NavMeshSource& ramp = AddFloor(world_, "Ramp", Vector3::Zero(), 10.0f, 10.0f);
  ramp.transform().SetEulerAngles({30, 0, 0});
  // The ramp is tilted by 30 degrees, so a limit of 25 rejects it and the later 35 accepts it.
  // Only the setting changes between the two builds.
  service_.buildSettings().agentSlope = 25.0f;
  EXPECT_FALSE(service_.Build(world_));
  EXPECT_FALSE(service_.hasMesh());

  service_.buildSettings().agentSlope = 35.0f;
  EXPECT_TRUE(service_.Build(world_));
}

TEST_F(NavMeshServiceTest, PathsGoRoundTheCornerOfAnLShapedFloor) {
  AddFloor(world_, "Arm A", {0, 0, 10}, 4.0f, 24.0f);  // along z from -2 to 22
  AddFloor(world_, "Arm B", {10, 0, 0}, 24.0f, 4.0f);  // along x from -2 to 22
  ASSERT_TRUE(service_.Build(world_));

  std::vector<Vector3> corners;
  // The straight line between these ends passes through (10, 0, 10), which is off the floor, so
  // the path needs a turn between its first and last corner.
  ASSERT_TRUE(service_.CalculatePath({0, 0, 20}, {20, 0, 0}, kNavMeshAllAreas, corners));
  ASSERT_GE(corners.size(), 3u);
  EXPECT_TRUE(Vector3::ApproxEqual(corners.front(), {0, 0, 20}, 0.2f));
  EXPECT_TRUE(Vector3::ApproxEqual(corners.back(), {20, 0, 0}, 0.2f));
  for (const Vector3& corner : corners) {
    // The arms meet in an inner corner at (2, 2). The walkable area stays an agent radius inside
    // the floor, so a valid corner has x or z strictly below 2.
    EXPECT_TRUE(corner.x < 2.0f || corner.z < 2.0f)
        << "every corner lies on the floor: " << corner.x << ", " << corner.z;
  }
  EXPECT_FALSE(service_.CalculatePath({0, 0, 20}, {20, 0, 20}, kNavMeshAllAreas, corners, 1.0f))
      << "the far corner of the L is not walkable";
}

TEST_F(NavMeshServiceTest, StoredMeshesLoadBackAndDamagedOnesAreRefused) {
  ::test::TempDirectory folder;
  BuildSquare();
  // The file takes the name of the scene created below and lies in the folder handed to the second
  // service; that is how OnSceneLoaded finds it.
  const std::filesystem::path file = folder.Path() / "Town.navmesh";
  ASSERT_TRUE(service_.Save(file));

  // A stored mesh beside the scene wins over the scene's geometry.
  World other;
  auto& loading = other.AddService<NavMeshService>(folder.Path());
  // This world has no NavMeshSource, so its mesh can only come from the file.
  other.scenes().CreateScene("Town");
  loading.OnSceneLoaded(other);
  ASSERT_TRUE(loading.hasMesh());
  EXPECT_EQ(loading.polygonCount(), service_.polygonCount());
  Vector3 a;
  Vector3 b;
  ASSERT_TRUE(service_.SamplePosition({12, 0, 2}, 3.0f, kNavMeshAllAreas, a));
  ASSERT_TRUE(loading.SamplePosition({12, 0, 2}, 3.0f, kNavMeshAllAreas, b));
  EXPECT_EQ(a, b);

  // One flipped byte of mesh data.
  {
    // Opening for input as well as output keeps the existing contents, where output alone would
    // truncate the file. The enclosing block closes the stream, so the changed byte is on disk
    // before Load reads it.
    std::fstream damage(file, std::ios::in | std::ios::out | std::ios::binary);
    damage.seekp(100);
    damage.put('\x5a');
  }
  EXPECT_FALSE(loading.Load(file));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "The navigation mesh file \"" + file.string() +
                                                 "\" cannot be used: the file is damaged (checksum mismatch)."));
  EXPECT_TRUE(loading.hasMesh()) << "a refused file leaves the mesh as it was";

  std::filesystem::resize_file(file, 40);
  EXPECT_FALSE(loading.Load(file));
  EXPECT_FALSE(loading.Load(folder.Path() / "Nowhere.navmesh"));
}

TEST_F(NavMeshServiceTest, ASceneWithoutWalkableGeometryHasNoMeshAndLogsNothing) {
  BuildSquare();
  // The mesh built from this floor still exists here, so the scene load below has to drop it
  // rather than merely fail to make one.
  world_.DestroyImmediate(*world_.Find("Floor"));
  // Removes whatever the first build logged. Unlike a direct Build without geometry, which logs an
  // error, the scene load must stay silent.
  log_.Clear();
  world_.scenes().CreateScene("Menu");
  service_.OnSceneLoaded(world_);
  EXPECT_FALSE(service_.hasMesh());
  EXPECT_TRUE(log_.Entries().empty());
}

}  // namespace
}  // namespace engine::test_navigation
