// Built-in shapes: their objects, meshes, the collider hook and the scene-file field.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/math/MathPrinters.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/World.h"

namespace engine {
namespace {

// Checks the built-in shapes from creation to saving. One table of expected names and sizes drives
// the tests that run once per shape, on the created object and on the mesh geometry. Objects and
// scene fields are compared with the mesh that SharedMesh returns, by pointer, because one mesh
// serves every object of a shape. The later tests cover the static collider factory, which must be
// cleared after use, and the "mesh" field, which is read and written through the component
// registry without a scene file.
struct ShapeCase {
  PrimitiveType type;
  const char* name;
  Vector3 size;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShapeCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ShapeCase& shape, std::ostream* os) { *os << shape.name; }

// Sizes are the full extents of the bounds, so the flat shapes have a zero on one axis. The name
// is also expected on the object and the mesh, and becomes part of the test's name, so it must be
// unique and made of letters, digits or underscores.
const ShapeCase kShapes[] = {
    {PrimitiveType::Cube, "Cube", {1, 1, 1}},
    {PrimitiveType::Sphere, "Sphere", {1, 1, 1}},
    {PrimitiveType::Plane, "Plane", {10, 0, 10}},
    {PrimitiveType::Quad, "Quad", {1, 1, 0}},
};

class PrimitiveShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveShapeTest, ObjectDrawsTheSharedCentredMesh) {
  const ShapeCase& shape = GetParam();
  World world;
  GameObject& object = Primitives::CreatePrimitive(world, shape.type);
  EXPECT_EQ(object.name(), shape.name);
  EXPECT_EQ(object.transform().parent(), nullptr);
  EXPECT_TRUE(object.activeInHierarchy());
  auto* filter = object.GetComponent<MeshFilter>();
  auto* renderer = object.GetComponent<MeshRenderer>();
  ASSERT_NE(filter, nullptr);
  ASSERT_NE(renderer, nullptr);
  EXPECT_TRUE(renderer->enabled());
  EXPECT_EQ(filter->mesh, Primitives::SharedMesh(shape.type));
  // The renderer must report the very mesh held by the filter beside it.
  EXPECT_EQ(renderer->mesh(), filter->mesh.get());
  EXPECT_EQ(filter->mesh->name(), shape.name);
  EXPECT_TRUE(Vector3::ApproxEqual(filter->mesh->bounds().center, Vector3::Zero(), 1e-5f));
  EXPECT_TRUE(Vector3::ApproxEqual(filter->mesh->bounds().Size(), shape.size, 1e-5f))
      << ::testing::PrintToString(filter->mesh->bounds().Size());
  EXPECT_EQ(Primitives::Name(shape.type), shape.name);
  EXPECT_EQ(Primitives::FromName(shape.name), shape.type);
}

// Every triangle is non-degenerate, its corners run clockwise seen from the side its
// normals face (Cross(b - a, c - a) along the normal), and normals are unit length.
TEST_P(PrimitiveShapeTest, TrianglesFaceAlongTheirNormals) {
  const Mesh& mesh = *Primitives::SharedMesh(GetParam().type);
  ASSERT_TRUE(mesh.HasNormals());
  ASSERT_TRUE(mesh.HasUv());
  ASSERT_GT(mesh.triangleCount(), 0);
  for (const Vector3& normal : mesh.normals()) {
    EXPECT_NEAR(normal.Magnitude(), 1.0f, 1e-5f);
  }
  const auto& v = mesh.vertices();
  const auto& t = mesh.triangles();
  for (size_t i = 0; i < t.size(); i += 3) {
    // With corners (0,0,0), (0,1,0) and (1,1,0) the cross product is (0,0,-1), towards a viewer
    // looking along +z, who sees them run clockwise. Swapping two corners would flip the sign.
    const Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
    const Vector3 normal = mesh.normals()[t[i]] + mesh.normals()[t[i + 1]] + mesh.normals()[t[i + 2]];
    // The length is twice the triangle's area. The test stops here on a degenerate one, as a zero
    // vector has no direction to normalize below.
    ASSERT_GT(face.Magnitude(), 1e-7f) << "triangle " << i / 3 << " is degenerate";
    // A dot product above 0.5 means less than 60 degrees apart. That leaves room for corner
    // normals that differ on a curved surface, while reversed winding gives a negative value.
    EXPECT_GT(Vector3::Dot(face.Normalized(), normal.Normalized()), 0.5f) << "triangle " << i / 3;
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveShapeTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrimitivesTest, QuadFacesACameraLookingAlongForward) {
  const Mesh& quad = *Primitives::SharedMesh(PrimitiveType::Quad);
  for (const Vector3& normal : quad.normals()) {
    EXPECT_EQ(normal, Vector3::Back());
  }
  for (const Vector3& normal : Primitives::SharedMesh(PrimitiveType::Plane)->normals()) {
    EXPECT_EQ(normal, Vector3::Up());
  }
  // Names are matched by exact case, and an unknown one gives no type.
  EXPECT_EQ(Primitives::FromName("cube"), std::nullopt);
}

// The factory is static and outlives a test. Clearing it in TearDown, which runs even after a
// failed ASSERT, keeps later tests from calling a lambda whose captured vector is gone.
class ColliderFactoryTest : public ::testing::Test {
 protected:
  void TearDown() override { Primitives::SetColliderFactory({}); }
};

TEST_F(ColliderFactoryTest, FactoryRunsForEachNewPrimitiveUnlessAskedNotTo) {
  World world;
  Primitives::CreatePrimitive(world, PrimitiveType::Cube);  // no factory yet: nothing to call

  std::vector<std::pair<std::string, PrimitiveType>> calls;
  Primitives::SetColliderFactory([&calls](GameObject& object, PrimitiveType type) {
    // The object is complete when the factory sees it.
    EXPECT_NE(object.GetComponent<MeshRenderer>(), nullptr);
    calls.emplace_back(object.name(), type);
  });
  Primitives::CreatePrimitive(world, PrimitiveType::Sphere);
  Primitives::CreatePrimitive(world, PrimitiveType::Cube, PrimitiveCollider::None);
  Primitives::CreatePrimitive(world, PrimitiveType::Plane);
  // Three primitives were made but the cube asked for no collider, leaving Sphere and Plane. The
  // size is asserted first because the next lines index the vector.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], std::make_pair(std::string("Sphere"), PrimitiveType::Sphere));
  EXPECT_EQ(calls[1], std::make_pair(std::string("Plane"), PrimitiveType::Plane));

  Primitives::SetColliderFactory({});
  Primitives::CreatePrimitive(world, PrimitiveType::Quad);
  EXPECT_EQ(calls.size(), 2u);
}

/// Records field errors the way a scene loader would report them.
class RecordingLoadContext final : public LoadContext {
 public:
  void FieldError(std::string_view what) override { errors.emplace_back(what); }
  // Drops the callback without running it, so a reference deferred here is never resolved.
  void DeferReference(const DataValue&, std::function<bool(GameObject&)>) override {}
  std::vector<std::string> errors;
};

class NoReferencesSaveContext final : public SaveContext {
 public:
  DataValue ReferenceTo(const GameObject&) override { return DataValue(); }
};

TEST(RenderRegistrationTest, MeshFilterReadsAndWritesBuiltInMeshNames) {
  ComponentRegistry registry;
  RegisterPlatformTypes(registry);
  const TypeInfo* filterType = registry.Find("MeshFilter");
  ASSERT_NE(filterType, nullptr);
  ASSERT_NE(registry.Find("MeshRenderer"), nullptr);
  // The cast checks the real type behind the pointer that create() returns, and a null pointer
  // would fail it too.
  EXPECT_NE(dynamic_cast<MeshRenderer*>(registry.Find("MeshRenderer")->create().get()), nullptr);
  const FieldInfo* meshField = filterType->FindField("mesh");
  ASSERT_NE(meshField, nullptr);

  // The field is read into and written from a bare component, with no world or object behind it.
  MeshFilter filter;
  RecordingLoadContext load;
  EXPECT_TRUE(meshField->read(&filter, DataValue("Sphere"), load));
  EXPECT_EQ(filter.mesh, Primitives::SharedMesh(PrimitiveType::Sphere));
  NoReferencesSaveContext save;
  EXPECT_EQ(meshField->write(&filter, save).AsString(), "Sphere");

  // An unknown name and a value that is not text both return false, and each adds exactly one
  // error.
  EXPECT_FALSE(meshField->read(&filter, DataValue("Teapot"), load));
  EXPECT_FALSE(meshField->read(&filter, DataValue(3), load));
  ASSERT_EQ(load.errors.size(), 2u);
  EXPECT_EQ(load.errors[0], "names no built-in mesh \"Teapot\" (Cube, Sphere, Plane or Quad)");
  EXPECT_EQ(filter.mesh, Primitives::SharedMesh(PrimitiveType::Sphere));  // kept on error

  // A null value is valid and clears the mesh, unlike a bad name, which leaves the old mesh in
  // place.
  EXPECT_TRUE(meshField->read(&filter, DataValue(), load));
  EXPECT_EQ(filter.mesh, nullptr);
  // A mesh of the game's own cannot be named in a file, even under a built-in name.
  filter.mesh = std::make_shared<Mesh>("Cube");
  // Null is written here, so a load of that value would leave the filter without a mesh rather
  // than with the built-in cube.
  EXPECT_TRUE(meshField->write(&filter, save).IsNull());
}

}  // namespace
}  // namespace engine
