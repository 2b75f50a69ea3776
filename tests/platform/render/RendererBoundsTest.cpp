// World-space renderer boxes under the object's transform, and the mesh data behind them.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Log.h"
#include "platform/math/MathPrinters.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/World.h"

namespace engine {
namespace {

// Compares the centre and the full edge lengths, not half extents, within 1e-4, because turned
// boxes carry float rounding. Both checks are EXPECT, so a wrong centre and a wrong size are
// reported together and the test goes on. The real box is printed with each failure, which tells
// repeated calls in one test apart.
void ExpectBox(const Bounds& box, Vector3 center, Vector3 size) {
  EXPECT_TRUE(Vector3::ApproxEqual(box.center, center, 1e-4f)) << "centre " << ::testing::PrintToString(box.center);
  EXPECT_TRUE(Vector3::ApproxEqual(box.Size(), size, 1e-4f)) << "size " << ::testing::PrintToString(box.Size());
}

// No frame is ticked between a change and the next read, so bounds() has to reflect the transform
// at the moment it is called.
TEST(RendererBoundsTest, FollowsPositionScaleAndRotation) {
  World world;
  GameObject& cube = Primitives::CreatePrimitive(world, PrimitiveType::Cube);
  auto* renderer = cube.GetComponent<Renderer>();
  ASSERT_NE(renderer, nullptr);
  ExpectBox(renderer->bounds(), {0, 0, 0}, {1, 1, 1});

  cube.transform().SetPosition({1, 2, 3});
  cube.transform().SetLocalScale({2, 1, 1});
  ExpectBox(renderer->bounds(), {1, 2, 3}, {2, 1, 1});

  // A 2 x 1 footprint turned 45 degrees spans (2 + 1) * cos 45 on both x and z.
  cube.transform().SetRotation(Quaternion::Euler(0, 45, 0));
  // About 2.1213. The height stays 1 because the turn is about y.
  const float diagonal = 3.0f * std::sqrt(0.5f);
  ExpectBox(renderer->bounds(), {1, 2, 3}, {diagonal, 1, diagonal});
}

// The local box has centre (1.5, 0.5, 0.5) and edge 1. Scaling by 3 gives centre (4.5, 1.5, 1.5),
// the quarter turn sends it to (1.5, 1.5, -4.5), and the parent's position adds 10 on x. The size
// is 3 on each axis, since a quarter turn only swaps x and z.
TEST(RendererBoundsTest, UsesTheWholeParentChainAndAnOffCentreMesh) {
  World world;
  GameObject& parent = world.CreateGameObject("parent");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetRotation(Quaternion::Euler(0, 90, 0));  // local +x becomes world -z
  parent.transform().SetLocalScale({3, 3, 3});

  auto mesh = std::make_shared<Mesh>("offset");
  // No triangles are set: the box comes from the vertices alone.
  ASSERT_TRUE(mesh->SetVertices({{1, 0, 0}, {2, 1, 0}, {1, 0, 1}}));
  GameObject& child = world.CreateGameObject("child");
  child.AddComponent<MeshFilter>()->mesh = mesh;
  auto* renderer = child.AddComponent<MeshRenderer>();
  // Passing false keeps the child's local values, so it takes on the parent's position, turn and
  // scale. Keeping the world pose instead would leave the box at the mesh's own place.
  child.transform().SetParent(&parent.transform(), false);

  // Local box x [1, 2], y [0, 1], z [0, 1]; scaled by 3 and turned: world x from z, world z from -x.
  ExpectBox(renderer->bounds(), {10 + 1.5f, 1.5f, -4.5f}, {3, 3, 3});
}

TEST(RendererBoundsTest, RendererWithoutMeshIsAPointAtTheObject) {
  World world;
  GameObject& object = world.CreateGameObject("empty");
  object.transform().SetPosition({4, 5, 6});
  auto* renderer = object.AddComponent<MeshRenderer>();
  ExpectBox(renderer->bounds(), {4, 5, 6}, {0, 0, 0});
  object.AddComponent<MeshFilter>();  // a filter with no mesh changes nothing
  ExpectBox(renderer->bounds(), {4, 5, 6}, {0, 0, 0});
}

// One renderer lives through every step and no frame is ticked, so each expectation checks that
// the box is not a stale one from the step before.
TEST(RendererBoundsTest, FollowTheMeshTheFilterAndTheParentAfterEachChange) {
  World world;
  GameObject& parent = world.CreateGameObject("parent");
  GameObject& object = world.CreateGameObject("object");
  object.transform().SetParent(&parent.transform(), false);
  auto near = std::make_shared<Mesh>("near");
  // Spans (-1, 0, -1) to (1, 2, 1), hence centre (0, 1, 0) and size 2 on each axis.
  ASSERT_TRUE(near->SetVertices({{-1, 0, -1}, {1, 2, 1}, {1, 0, -1}}));
  auto far = std::make_shared<Mesh>("far");
  ASSERT_TRUE(far->SetVertices({{0, 0, 0}, {4, 1, 0}, {0, 0, 2}}));
  auto* filter = object.AddComponent<MeshFilter>();
  filter->mesh = near;
  auto* renderer = object.AddComponent<MeshRenderer>();
  // Needed only because GeometryFor takes a camera.
  const Camera& camera = *world.CreateGameObject("eye").AddComponent<Camera>();
  ExpectBox(renderer->bounds(), {0, 1, 0}, {2, 2, 2});

  filter->mesh = far;  // a level of detail swapped in
  ExpectBox(renderer->bounds(), {2, 0.5f, 1}, {4, 1, 2});
  EXPECT_EQ(renderer->GeometryFor(camera).mesh, far);

  // The filter still holds the same mesh pointer, so comparing pointers alone would miss this
  // change; the box must follow the mesh's contents.
  ASSERT_TRUE(far->SetVertices({{0, 0, 0}, {2, 2, 0}, {0, 0, 2}}));  // edited in place
  ExpectBox(renderer->bounds(), {1, 1, 1}, {2, 2, 2});

  parent.transform().SetPosition({0, 10, 0});  // only an ancestor moves
  ExpectBox(renderer->bounds(), {1, 11, 1}, {2, 2, 2});

  // The renderer outlives the filter it read from, so it must not go on using the destroyed
  // component.
  world.DestroyImmediate(*filter);  // the filter goes: nothing to draw, a point at the object
  ExpectBox(renderer->bounds(), {0, 10, 0}, {0, 0, 0});
  EXPECT_EQ(renderer->GeometryFor(camera).mesh, nullptr);

  object.AddComponent<MeshFilter>()->mesh = near;  // and a new one comes
  ExpectBox(renderer->bounds(), {0, 11, 0}, {2, 2, 2});
  EXPECT_EQ(renderer->mesh(), near.get());
}

// The vertices span (-1, -2, 2) to (3, 4, 6), which gives centre (1, 1, 4) and size (4, 6, 4). An
// empty mesh, new or cleared, has a zero box at the origin.
TEST(MeshTest, BoundsFollowVerticesAndEditsBumpTheRevision) {
  Mesh mesh("triangle");
  ExpectBox(mesh.bounds(), {0, 0, 0}, {0, 0, 0});
  const auto start = mesh.revision();
  ASSERT_TRUE(mesh.SetVertices({{-1, 0, 2}, {3, 4, 2}, {1, -2, 6}}));
  ExpectBox(mesh.bounds(), {1, 1, 4}, {4, 6, 4});
  ASSERT_TRUE(mesh.SetTriangles({0, 1, 2}));
  // Only growth is checked, so an edit may raise the revision by more than one.
  EXPECT_GT(mesh.revision(), start);
  mesh.Clear();
  EXPECT_EQ(mesh.vertexCount(), 0);
  EXPECT_EQ(mesh.triangleCount(), 0);
  ExpectBox(mesh.bounds(), {0, 0, 0}, {0, 0, 0});
}

// A refused setter returns false, logs one error and leaves the mesh as it was. The five refusals
// below account for the five errors counted at the end.
TEST(MeshTest, RefusesInconsistentDataAndKeepsWhatItHad) {
  Mesh mesh("strip");
  ASSERT_TRUE(mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}));
  ASSERT_TRUE(mesh.SetTriangles({0, 1, 2}));
  LogCapture capture(true);

  EXPECT_FALSE(mesh.SetTriangles({0, 1, 3}));
  EXPECT_TRUE(capture.Contains(LogLevel::Error,
                               "Refused the triangles of mesh \"strip\": index 3 is past its 3 vertices."));
  // Two indices do not make a whole triangle.
  EXPECT_FALSE(mesh.SetTriangles({0, 1}));
  EXPECT_FALSE(mesh.SetVertices({{0, 0, 0}, {1, 1, 1}}));  // triangle 0 uses vertex 2
  EXPECT_TRUE(capture.Contains(LogLevel::Error,
                               "Refused 2 vertices for mesh \"strip\": its triangles use vertex 2."));
  // One normal, and then two texture coordinates, for three vertices: the counts do not match.
  EXPECT_FALSE(mesh.SetNormals({{0, 0, -1}}));
  EXPECT_FALSE(mesh.SetUv({{0, 0}, {1, 1}}));
  EXPECT_EQ(capture.Count(LogLevel::Error), 5);

  EXPECT_EQ(mesh.vertexCount(), 3);
  EXPECT_EQ(mesh.triangles(), (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_FALSE(mesh.HasNormals());
  EXPECT_FALSE(mesh.HasUv());
}

}  // namespace
}  // namespace engine
