/*
 * Builds Bullet shapes from collider descriptions and estimates a body's centre of mass and
 * inertia from the same descriptions. WantedCenterOfMass is the way in to the mass side: it has
 * ComputeMassProperties combine the volume, inertia and centre of each child, then applies a
 * centre chosen on the body. Mass is shared out by volume, as if the body had one density. Scales
 * are taken as absolute values, so mirrored objects keep positive sizes.
 */
#include "platform/physics/detail/PhysicsWorldImpl.h"

// Bullet shapes from collider shapes (scale baked in) and a body's mass properties from its children.

#include "platform/core/Log.h"
#include "platform/physics/PhysicsMeshData.h"

namespace engine {

// Returns nullptr for a shape of kind None and for a triangle mesh without triangles. When meshOut
// is filled, the returned shape reads from it without owning it, so the caller must keep it at
// least as long as the shape.
std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::MakeShape(const ColliderShape& s, Vector3 scale,
                                                              bool allowTriangles,
                                                              std::unique_ptr<btTriangleMesh>& meshOut,
                                                              const std::string& owner, bool& warnedTriangles) const {
  scale = Abs(scale);
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      const Vector3 half = Abs(Vector3::Scale(s.size, scale)) * 0.5f;
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      const float smallest = std::min({half.x, half.y, half.z});
      // The margin is a fifth of the smallest half extent, held between 0.001 and 0.04: a half
      // extent of 0.05 gives 0.01, while 1 would give 0.2 and is cut to 0.04.
      box->setMargin(std::min(0.04f, std::max(0.001f, smallest * 0.2f)));
      return box;
    }
    case ColliderShape::Kind::Sphere:
      // A sphere cannot be stretched, so the largest scale counts: radius 0.5 at scale (1, 2, 3)
      // becomes 1.5.
      return std::make_unique<btSphereShape>(std::fabs(s.radius) * std::max({scale.x, scale.y, scale.z}));
    case ColliderShape::Kind::Capsule: {
      const int axis = s.direction;
      const float radialScale = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      const float r = std::fabs(s.radius) * radialScale;
      // Bullet's length leaves out the round caps. Height 2 with radius 0.5 gives 1; a height
      // below the diameter gives 0, which is a sphere.
      const float length = std::max(0.0f, std::fabs(s.height) * scale[axis] - 2.0f * r);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, length);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, length);
      return std::make_unique<btCapsuleShape>(r, length);
    }
    case ColliderShape::Kind::TriangleMesh:
      if (allowTriangles) {
        meshOut = std::make_unique<btTriangleMesh>(true, false);
        const auto& v = s.mesh->vertices;
        const auto& idx = s.mesh->indices;
        // An incomplete triangle at the end of the index list is dropped.
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
          meshOut->addTriangle(ToBt(Vector3::Scale(v[idx[i]], scale)), ToBt(Vector3::Scale(v[idx[i + 1]], scale)),
                               ToBt(Vector3::Scale(v[idx[i + 2]], scale)), false);
        }
        if (meshOut->getNumTriangles() > 0) {
          return std::make_unique<btBvhTriangleMeshShape>(meshOut.get(), true);
        }
        meshOut.reset();
        return nullptr;
      }
      // The flag lives in the collider's record, so rebuilding the body does not repeat the
      // warning.
      if (!warnedTriangles) {
        Log::Warning("MeshCollider on \"" + owner +
                     "\": a moving body cannot use a triangle mesh; its convex hull is used instead.");
        warnedTriangles = true;
      }
      [[fallthrough]];
    case ColliderShape::Kind::ConvexMesh: {
      auto hull = std::make_unique<btConvexHullShape>();
      for (const Vector3& v : s.mesh->vertices) {
        // Passing false puts off the bounding box, which is computed once after the last point.
        hull->addPoint(ToBt(Vector3::Scale(v, scale)), false);
      }
      hull->recalcLocalAabb();
      return hull;
    }
    case ColliderShape::Kind::None:
      break;
  }
  return nullptr;
}

// Gives the volume and the inertia for 1 kg, about the shape's own centre and axes; the caller
// scales it by the child's share of the mass.
void PhysicsWorld::Impl::ChildMassProperties(const CompoundChild& child, float& volume, Vector3& inertiaPerKg) {
  const Vector3 scale = Abs(child.scale);
  Vector3 size;  // box the inertia is taken from
  switch (child.shape.kind) {
    case ColliderShape::Kind::Box:
      size = Abs(Vector3::Scale(child.shape.size, scale));
      volume = size.x * size.y * size.z;
      break;
    case ColliderShape::Kind::Sphere: {
      const float r = std::fabs(child.shape.radius) * std::max({scale.x, scale.y, scale.z});
      volume = 4.0f / 3.0f * 3.14159265f * r * r * r;
      inertiaPerKg = Vector3::One() * (0.4f * r * r);
      return;
    }
    case ColliderShape::Kind::Capsule: {
      const int axis = child.shape.direction;
      const float r = std::fabs(child.shape.radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      // Full length, at least the diameter, matching the clamp in MakeShape. Radius 0.5 and height
      // 2 give a cylinder of 0.785 plus a ball of 0.524, about 1.309 in volume.
      const float h = std::max(std::fabs(child.shape.height) * scale[axis], 2.0f * r);
      volume = 3.14159265f * r * r * (h - 2.0f * r) + 4.0f / 3.0f * 3.14159265f * r * r * r;
      // Solid cylinder of the full length: close enough for a capsule.
      inertiaPerKg = Vector3::One() * ((3.0f * r * r + h * h) / 12.0f);
      inertiaPerKg[axis] = 0.5f * r * r;
      return;
    }
    case ColliderShape::Kind::ConvexMesh:
    case ColliderShape::Kind::TriangleMesh: {
      // A mesh counts as its scaled bounding box. Without vertices the box and so the volume stay
      // 0, and the child carries no mass.
      Vector3 min = Vector3::Zero(), max = Vector3::Zero();
      if (child.shape.mesh && !child.shape.mesh->vertices.empty()) {
        min = max = Vector3::Scale(child.shape.mesh->vertices.front(), scale);
        for (const Vector3& v : child.shape.mesh->vertices) {
          min = Vector3::Min(min, Vector3::Scale(v, scale));
          max = Vector3::Max(max, Vector3::Scale(v, scale));
        }
      }
      size = max - min;
      volume = size.x * size.y * size.z;
      break;
    }
    case ColliderShape::Kind::None:
      volume = 0.0f;
      return;
  }
  // Solid box: each axis uses the other two sides. A size of (2, 1, 1) gives 0.167 about x and
  // 0.417 about y and z.
  inertiaPerKg = {(size.y * size.y + size.z * size.z) / 12.0f, (size.x * size.x + size.z * size.z) / 12.0f,
                  (size.x * size.x + size.y * size.y) / 12.0f};
}

// Mesh vertices need not be centred on the child's origin, so the middle of their scaled box is
// turned into the body's frame. Other shapes are centred on their placement.
Vector3 PhysicsWorld::Impl::ChildCenter(const CompoundChild& child) {
  if ((child.shape.kind == ColliderShape::Kind::ConvexMesh || child.shape.kind == ColliderShape::Kind::TriangleMesh) &&
      child.shape.mesh && !child.shape.mesh->vertices.empty()) {
    Vector3 min = Vector3::Scale(child.shape.mesh->vertices.front(), Abs(child.scale)), max = min;
    for (const Vector3& v : child.shape.mesh->vertices) {
      min = Vector3::Min(min, Vector3::Scale(v, Abs(child.scale)));
      max = Vector3::Max(max, Vector3::Scale(v, Abs(child.scale)));
    }
    return child.localPosition + child.localRotation * ((min + max) * 0.5f);
  }
  return child.localPosition;
}

// Weights each child by volume. Volumes 1 and 3 at x = 0 and x = 4 with a mass of 8 get 2 and 6,
// and the centre lies at x = 3.
void PhysicsWorld::Impl::ComputeMassProperties(const std::vector<CompoundChild>& children, float mass, Vector3& center,
                                             Vector3& inertia) {
  // A body has a few children: their figures stay on the stack.
  constexpr size_t kOnStack = 8;
  float volumesOnStack[kOnStack] = {};
  Vector3 perKgOnStack[kOnStack] = {};
  std::vector<float> volumesOnHeap;
  std::vector<Vector3> perKgOnHeap;
  float* volumes = volumesOnStack;
  Vector3* perKg = perKgOnStack;
  if (children.size() > kOnStack) {
    volumesOnHeap.resize(children.size());
    perKgOnHeap.resize(children.size());
    volumes = volumesOnHeap.data();
    perKg = perKgOnHeap.data();
  }
  float total = 0.0f;
  Vector3 weighted;
  for (size_t i = 0; i < children.size(); ++i) {
    ChildMassProperties(children[i], volumes[i], perKg[i]);
    total += volumes[i];
    weighted += ChildCenter(children[i]) * volumes[i];
  }
  // Reached without children or when their volumes are all 0; dividing by the total would fail
  // below.
  if (total <= 0.0f) {
    center = Vector3::Zero();
    inertia = Vector3::One() * (0.4f * mass);  // a solid ball of 1 m radius
    return;
  }
  center = weighted / total;
  inertia = Vector3::Zero();
  for (size_t i = 0; i < children.size(); ++i) {
    const float m = mass * volumes[i] / total;
    // Diagonal of R·D·Rᵀ: products of inertia are left out.
    for (int k = 0; k < 3; ++k) {
      Vector3 axis;
      axis[k] = 1.0f;
      // The child's axis k seen from the body. Squaring its components spreads the inertia over
      // the body's axes: after a 90 degree turn about Z, the child's x value counts for y.
      const Vector3 column = children[i].localRotation * axis;
      inertia += Vector3{column.x * column.x, column.y * column.y, column.z * column.z} * (perKg[i][k] * m);
    }
    const Vector3 d = ChildCenter(children[i]) - center;
    const float d2 = d.SqrMagnitude();
    // Parallel-axis shift to the common centre: an offset of (3, 0, 0) adds nothing about x and 9
    // times the mass about y and z.
    inertia += Vector3{d2 - d.x * d.x, d2 - d.y * d.y, d2 - d.z * d.z} * m;
  }
}

// Returns the chosen centre if the body has one, else the computed one, and fills inertia to match
// the centre returned.
Vector3 PhysicsWorld::Impl::WantedCenterOfMass(const PhysicsBodyRecord& record, float mass, Vector3& inertia) const {
  Vector3 center;
  ComputeMassProperties(record.wanted, mass, center, inertia);
  const Rigidbody& body = *record.body;
  if (body.hasCenterOfMass_) {
    // Inertia about a chosen centre: shift the computed one (parallel axes).
    const Vector3 d = body.centerOfMass_ - center;
    const float d2 = d.SqrMagnitude();
    // For a mass of 1000 and a centre lowered by 0.5 this adds 250 about x and z and nothing about
    // y.
    inertia += Vector3{d2 - d.x * d.x, d2 - d.y * d.y, d2 - d.z * d.z} * mass;
    center = body.centerOfMass_;
  }
  return center;
}

}  // namespace engine
