#include "platform/physics/detail/PhysicsWorldImpl.h"

// The wheels' ground cache: the static colliders and road triangles around a suspension ray,
// gathered once and kept while the ray stays among them, and the bodies near the ray (listed per
// step during the wheels, looked up in a grid of body boxes outside the step).

namespace engine {

namespace {

constexpr float kGroundCacheReach = 4.0f;    // m the cache box reaches beyond the ray, sideways and along
constexpr float kGroundCacheHeight = 1.5f;   // m it reaches above and below the ray
constexpr float kGroundCacheLookAhead = 0.3f;  // s of the body's motion the box also covers
constexpr float kGroundCacheMaxAhead = 20.0f;  // m; a body flung faster gets no longer box
constexpr float kGroundCacheMargin = 0.25f;  // m the ray keeps from the box's faces (edge tolerance of the triangle test)

bool Inside(const btVector3& p, const btVector3 box[2]) {
  return p.x() >= box[0].x() && p.y() >= box[0].y() && p.z() >= box[0].z() && p.x() <= box[1].x() &&
         p.y() <= box[1].y() && p.z() <= box[1].z();
}

}  // namespace

void PhysicsWorld::Impl::BuildBodyGrid() {
  bodyGrid.entries.clear();
  for (size_t i = 0; i < bodies.size(); ++i) {
    const PhysicsBodyRecord& record = *bodies[i];
    if (!record.inWorld || !record.rigid->getBroadphaseHandle()) continue;
    const btBroadphaseProxy* proxy = record.rigid->getBroadphaseHandle();
    for (int x = BodyGrid::CellOf(proxy->m_aabbMin.x()); x <= BodyGrid::CellOf(proxy->m_aabbMax.x()); ++x) {
      for (int z = BodyGrid::CellOf(proxy->m_aabbMin.z()); z <= BodyGrid::CellOf(proxy->m_aabbMax.z()); ++z) {
        bodyGrid.entries.push_back({BodyGrid::Key(x, z), static_cast<int>(i)});
      }
    }
  }
  std::sort(bodyGrid.entries.begin(), bodyGrid.entries.end());
  bodyGrid.valid = true;
}

WheelGroundCache& PhysicsWorld::Impl::GroundCacheFor(const WheelCollider& wheel, const Rigidbody* ignored) {
  PhysicsBodyRecord* bodyRecord = ignored ? ignored->record_ : nullptr;
  if (bodyRecord && !bodyRecord->groundCache) {
    bodyRecord->groundCache = &groundCaches[ignored];  // map nodes stay put
  }
  return bodyRecord ? *bodyRecord->groundCache : groundCaches[ignored ? static_cast<const void*>(ignored) : &wheel];
}

void PhysicsWorld::Impl::RefreshGroundCache(WheelGroundCache& cache, const btVector3& from, const btVector3& to,
                                            int layerMask, const Rigidbody* ignored) {
  if (cache.staticVersion == staticVersion && cache.layerMask == layerMask && Inside(from, cache.inner) &&
      Inside(to, cache.inner)) {
    return;
  }
  // Gather the static geometry of a box around the ray and where the body is heading, reaching
  // out far enough for the body's other wheels.
  btVector3 low = from, high = from;
  low.setMin(to);
  high.setMax(to);
  if (ignored) {
    btVector3 ahead = ToBt(ignored->velocity_ * kGroundCacheLookAhead);
    if (ahead.length2() > kGroundCacheMaxAhead * kGroundCacheMaxAhead) {
      ahead *= kGroundCacheMaxAhead / ahead.length();
    }
    low.setMin(low + ahead);
    high.setMax(high + ahead);
  }
  const btVector3 reach(kGroundCacheReach, kGroundCacheHeight, kGroundCacheReach);
  const btVector3 margin(kGroundCacheMargin, kGroundCacheMargin, kGroundCacheMargin);
  const btVector3 outer[2] = {low - reach - margin, high + reach + margin};
  cache.inner[0] = low - reach;
  cache.inner[1] = high + reach;
  cache.staticVersion = staticVersion;
  cache.layerMask = layerMask;
  cache.meshCount = 0;
  cache.others.clear();
  cache.bodiesForStep = -1;
  StaticGatherer& statics = staticGatherer;
  statics.found.clear();
  statics.filter.layerMask = layerMask;
  dynamics->getBroadphase()->aabbTest(outer[0], outer[1], statics);
  for (btCollisionObject* object : statics.found) {
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) {
      cache.others.push_back(object);
      continue;
    }
    btVector3 localMin, localMax;
    btTransformAabb(outer[0], outer[1], 0.0f, object->getWorldTransform().inverse(), localMin, localMax);
    if (cache.meshCount == cache.meshes.size()) {
      cache.meshes.emplace_back();
    }
    WheelGroundCache::Mesh& mesh = cache.meshes[cache.meshCount];
    mesh.object = object;
    mesh.toLocal = object->getWorldTransform().inverse();
    mesh.vertices.clear();
    mesh.parts.clear();
    mesh.indices.clear();
    TriangleGatherer gather;
    gather.vertices = &mesh.vertices;
    gather.parts = &mesh.parts;
    gather.indices = &mesh.indices;
    static_cast<const btBvhTriangleMeshShape*>(shape)->processAllTriangles(&gather, localMin, localMax);
    if (!mesh.parts.empty()) {
      mesh.boxes.resize(2 * mesh.parts.size());
      for (size_t i = 0; i < mesh.parts.size(); ++i) {
        btVector3 min = mesh.vertices[3 * i], max = min;
        min.setMin(mesh.vertices[3 * i + 1]);
        min.setMin(mesh.vertices[3 * i + 2]);
        max.setMax(mesh.vertices[3 * i + 1]);
        max.setMax(mesh.vertices[3 * i + 2]);
        const btScalar pad = 1e-3f * (max - min).length() + 1e-3f;
        mesh.boxes[2 * i] = min - btVector3(pad, pad, pad);
        mesh.boxes[2 * i + 1] = max + btVector3(pad, pad, pad);
      }
      mesh.BuildGrid(localMin, localMax);
      ++cache.meshCount;
    }
  }
}

void PhysicsWorld::Impl::CastAgainstCachedStatics(WheelGroundCache& cache, const btVector3& from, const btVector3& to,
                                                  RayCollector& collector) {
  for (size_t m = 0; m < cache.meshCount; ++m) {
    WheelGroundCache::Mesh& mesh = cache.meshes[m];
    const btVector3 localFrom = mesh.toLocal * from;
    const btVector3 localTo = mesh.toLocal * to;
    btVector3 rayMin = localFrom, rayMax = localFrom;
    rayMin.setMin(localTo);
    rayMax.setMax(localTo);
    // Only the triangles of the cells the ray's box covers can meet that box; they are tested in
    // gathering order, as a walk over all of them would, so ties between triangles go the same way.
    const int x0 = mesh.CellX(rayMin.x()), x1 = mesh.CellX(rayMax.x());
    const int z0 = mesh.CellZ(rayMin.z()), z1 = mesh.CellZ(rayMax.z());
    const int* first;
    const int* last;
    if (x0 == x1 && z0 == z1) {
      const size_t cell = static_cast<size_t>(x0 * mesh.cellsZ + z0);
      first = mesh.cellTriangles.data() + mesh.cellStart[cell];
      last = mesh.cellTriangles.data() + mesh.cellStart[cell + 1];
    } else {
      mesh.scratch.clear();
      for (int x = x0; x <= x1; ++x) {
        for (int z = z0; z <= z1; ++z) {
          const size_t cell = static_cast<size_t>(x * mesh.cellsZ + z);
          mesh.scratch.insert(mesh.scratch.end(), mesh.cellTriangles.begin() + mesh.cellStart[cell],
                              mesh.cellTriangles.begin() + mesh.cellStart[cell + 1]);
        }
      }
      std::sort(mesh.scratch.begin(), mesh.scratch.end());
      mesh.scratch.erase(std::unique(mesh.scratch.begin(), mesh.scratch.end()), mesh.scratch.end());
      first = mesh.scratch.data();
      last = first + mesh.scratch.size();
    }
    if (first == last) {
      continue;
    }
    CachedTriangleRay ray(localFrom, localTo, &collector, mesh.object);
    ray.m_hitFraction = collector.m_closestHitFraction;
    for (const int* at = first; at != last; ++at) {
      const size_t i = static_cast<size_t>(*at);
      // A triangle whose box the ray's box misses cannot be hit: skip the exact test.
      if (TestAabbAgainstAabb2(rayMin, rayMax, mesh.boxes[2 * i], mesh.boxes[2 * i + 1])) {
        ray.processTriangle(&mesh.vertices[3 * i], mesh.parts[i], mesh.indices[i]);
      }
    }
  }
  const btTransform fromTransform = FrameAt(from);
  const btTransform toTransform = FrameAt(to);
  for (btCollisionObject* object : cache.others) {
    btCollisionWorld::rayTestSingle(fromTransform, toTransform, object, object->getCollisionShape(),
                                    object->getWorldTransform(), collector);
  }
}

const std::vector<int>& PhysicsWorld::Impl::BodiesNearRay(WheelGroundCache& cache, const btVector3& low,
                                                          const btVector3& high, long long step) {
  if (wheelsRunning) {
    if (cache.bodiesForStep != step) {
      cache.bodies.clear();
      for (size_t i = 0; i < bodies.size(); ++i) {
        const PhysicsBodyRecord& record = *bodies[i];
        const btBroadphaseProxy* proxy = record.inWorld ? record.rigid->getBroadphaseHandle() : nullptr;
        if (proxy && TestAabbAgainstAabb2(cache.inner[0], cache.inner[1], proxy->m_aabbMin, proxy->m_aabbMax)) {
          cache.bodies.push_back(static_cast<int>(i));
        }
      }
      cache.bodiesForStep = step;
    }
    return cache.bodies;
  }
  if (!bodyGrid.valid) {
    BuildBodyGrid();  // a ray outside the step: the boxes are those of the last refresh
  }
  return bodyGrid.Near(low, high);
}

}  // namespace engine
