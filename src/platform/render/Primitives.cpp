#include "platform/render/Primitives.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"

namespace engine {
namespace {

constexpr std::array<PrimitiveType, 4> kAllTypes{PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Plane,
                                                 PrimitiveType::Quad};

Primitives::ColliderFactory& Factory() {
  static Primitives::ColliderFactory factory;
  return factory;
}

/// Collects geometry, then hands it to a Mesh in the order the Mesh checks it.
struct MeshBuilder {
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<std::uint32_t> triangles;

  std::uint32_t Add(Vector3 position, Vector3 normal, Vector2 texture) {
    vertices.push_back(position);
    normals.push_back(normal);
    uv.push_back(texture);
    return static_cast<std::uint32_t>(vertices.size() - 1);
  }
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { triangles.insert(triangles.end(), {a, b, c}); }

  std::shared_ptr<const Mesh> Build(std::string_view name) {
    auto mesh = std::make_shared<Mesh>(std::string(name));
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUv(std::move(uv));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
  }
};

// A square of side `size` centred at centre, facing normal, with `up` along its v texture axis.
// With across = Cross(normal, up), Cross(up, across) == normal, so (a, a + up, a + across)
// runs clockwise seen from the front.
void AddSquare(MeshBuilder& builder, Vector3 centre, Vector3 normal, Vector3 up, float size) {
  const Vector3 across = Vector3::Cross(normal, up);
  const float half = size * 0.5f;
  const std::uint32_t first = builder.Add(centre - across * half - up * half, normal, {0, 0});
  const std::uint32_t right = builder.Add(centre + across * half - up * half, normal, {1, 0});
  const std::uint32_t top = builder.Add(centre - across * half + up * half, normal, {0, 1});
  const std::uint32_t opposite = builder.Add(centre + across * half + up * half, normal, {1, 1});
  builder.Triangle(first, top, right);
  builder.Triangle(top, opposite, right);
}

std::shared_ptr<const Mesh> BuildCube() {
  MeshBuilder builder;
  const std::array<Vector3, 4> sides{Vector3::Forward(), Vector3::Back(), Vector3::Right(), Vector3::Left()};
  for (const Vector3& normal : sides) {
    AddSquare(builder, normal * 0.5f, normal, Vector3::Up(), 1.0f);
  }
  AddSquare(builder, Vector3::Up() * 0.5f, Vector3::Up(), Vector3::Forward(), 1.0f);
  AddSquare(builder, Vector3::Down() * 0.5f, Vector3::Down(), Vector3::Forward(), 1.0f);
  return builder.Build("Cube");
}

std::shared_ptr<const Mesh> BuildSphere() {
  // Rings from the top pole (theta = 0) to the bottom one; each ring repeats its first
  // vertex at the seam so texture coordinates wrap cleanly.
  constexpr int kRings = 16;
  constexpr int kSegments = 24;
  constexpr float kRadius = 0.5f;
  MeshBuilder builder;
  for (int ring = 0; ring <= kRings; ++ring) {
    const float theta = kPi * static_cast<float>(ring) / kRings;
    for (int segment = 0; segment <= kSegments; ++segment) {
      const float phi = 2.0f * kPi * static_cast<float>(segment) / kSegments;
      const Vector3 normal{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
      builder.Add(normal * kRadius, normal,
                  {static_cast<float>(segment) / kSegments, 1.0f - static_cast<float>(ring) / kRings});
    }
  }
  // Growing the segment moves along d/dphi, growing the ring along d/dtheta; their cross
  // product points outwards, so (a, a + segment, a + ring) faces out.
  const auto at = [](int ring, int segment) { return static_cast<std::uint32_t>(ring * (kSegments + 1) + segment); };
  for (int ring = 0; ring < kRings; ++ring) {
    for (int segment = 0; segment < kSegments; ++segment) {
      const std::uint32_t a = at(ring, segment);
      const std::uint32_t b = at(ring, segment + 1);
      const std::uint32_t c = at(ring + 1, segment);
      const std::uint32_t d = at(ring + 1, segment + 1);
      if (ring != 0) {  // at the top pole a and b coincide
        builder.Triangle(a, b, c);
      }
      if (ring != kRings - 1) {  // at the bottom pole c and d coincide
        builder.Triangle(b, d, c);
      }
    }
  }
  return builder.Build("Sphere");
}

std::shared_ptr<const Mesh> BuildPlane() {
  constexpr int kCells = 10;
  constexpr float kSize = 10.0f;
  MeshBuilder builder;
  for (int ix = 0; ix <= kCells; ++ix) {
    for (int iz = 0; iz <= kCells; ++iz) {
      const float u = static_cast<float>(ix) / kCells;
      const float v = static_cast<float>(iz) / kCells;
      builder.Add({(u - 0.5f) * kSize, 0.0f, (v - 0.5f) * kSize}, Vector3::Up(), {u, v});
    }
  }
  const auto at = [](int ix, int iz) { return static_cast<std::uint32_t>(ix * (kCells + 1) + iz); };
  for (int ix = 0; ix < kCells; ++ix) {
    for (int iz = 0; iz < kCells; ++iz) {
      // Cross(+z, +x) == +y: (a, a + z, a + x) faces up.
      builder.Triangle(at(ix, iz), at(ix, iz + 1), at(ix + 1, iz));
      builder.Triangle(at(ix, iz + 1), at(ix + 1, iz + 1), at(ix + 1, iz));
    }
  }
  return builder.Build("Plane");
}

std::shared_ptr<const Mesh> BuildQuad() {
  MeshBuilder builder;
  AddSquare(builder, Vector3::Zero(), Vector3::Back(), Vector3::Up(), 1.0f);
  return builder.Build("Quad");
}

std::shared_ptr<const Mesh> Build(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Cube:
      return BuildCube();
    case PrimitiveType::Sphere:
      return BuildSphere();
    case PrimitiveType::Plane:
      return BuildPlane();
    case PrimitiveType::Quad:
      return BuildQuad();
  }
  return BuildCube();
}

}  // namespace

std::shared_ptr<const Mesh> Primitives::SharedMesh(PrimitiveType type) {
  static std::array<std::shared_ptr<const Mesh>, kAllTypes.size()> cache;
  const auto index = static_cast<size_t>(type);
  std::shared_ptr<const Mesh>& slot = cache[index < cache.size() ? index : 0];
  if (!slot) {
    slot = Build(type);
  }
  return slot;
}

std::string_view Primitives::Name(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Cube:
      return "Cube";
    case PrimitiveType::Sphere:
      return "Sphere";
    case PrimitiveType::Plane:
      return "Plane";
    case PrimitiveType::Quad:
      return "Quad";
  }
  return "Cube";
}

std::optional<PrimitiveType> Primitives::FromName(std::string_view name) {
  for (PrimitiveType type : kAllTypes) {
    if (Name(type) == name) {
      return type;
    }
  }
  return std::nullopt;
}

GameObject& Primitives::CreatePrimitive(World& world, PrimitiveType type, PrimitiveCollider collider) {
  GameObject& object = world.CreateGameObject(std::string(Name(type)));
  object.AddComponent<MeshFilter>()->mesh = SharedMesh(type);
  object.AddComponent<MeshRenderer>();
  if (collider == PrimitiveCollider::Default && Factory()) {
    Factory()(object, type);
  }
  return object;
}

void Primitives::SetColliderFactory(ColliderFactory factory) { Factory() = std::move(factory); }

}  // namespace engine
