/*
 * Owns the runtime navigation mesh and moves agents over it with Detour's crowd. New mesh data,
 * built or loaded, goes through one adoption step that drops the old mesh, creates mesh, query and
 * crowd, and places the listed agents again. Point lookups, paths, placement and destinations
 * share one nearest-point search. Each frame, moved or waiting agents are placed, the crowd is
 * stepped, and the results are written to Transforms and agent state. An agent's crowd index ties
 * it to the present crowd, so it must be -1 whenever that crowd goes away.
 */
#include "platform/navigation/NavMeshService.h"

// Section index
//   1. Impl: the Detour mesh, query and crowd
//   2. the mesh: build, load, save
//   3. queries: nearest point, path
//   4. agents: placement, destinations, the per-frame crowd step

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/core/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshFile.h"
#include "platform/navigation/NavMeshGeometryProviders.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/scene/World.h"

namespace engine {

// ---- 1. Impl ----

namespace {

constexpr int kQueryNodes = 2048;
// Limits both the polygons of a path and its corners, as it sizes the stack arrays in
// CalculatePath.
constexpr int kMaxPathPolygons = 256;
constexpr unsigned short kAllFlags = 0xffff;

// Keeps the low 16 bits: mask 5 allows areas 0 and 2, mask -1 becomes 0xffff and allows every
// area, and mask 0 leaves no flag, which Nearest refuses.
unsigned short FlagsOf(int areaMask) {
  return static_cast<unsigned short>(static_cast<unsigned>(areaMask) & kAllFlags);
}

Vector3 ToVector(const float* v) { return {v[0], v[1], v[2]}; }

std::string Describe(Vector3 p) {
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

/// Keeps the polygon whose closest point is nearest a position; first found wins ties, so the
/// answer does not depend on anything but the mesh.
class NearestPolygon final : public dtPolyQuery {
 public:
  NearestPolygon(const dtNavMeshQuery& query, const float* position) : query_(query) { dtVcopy(position_, position); }

  // Detour may hand over the polygons of one query in several batches, so the best match is kept
  // in members between calls.
  void process(const dtMeshTile* /*tile*/, dtPoly** /*polys*/, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      float closest[3];
      if (dtStatusFailed(query_.closestPointOnPoly(refs[i], position_, closest, nullptr))) {
        continue;
      }
      const float d = dtVdistSqr(position_, closest);
      // An unset ref_ lets the first polygon in whatever its distance; after that the strict
      // comparison keeps the earlier one on a tie.
      if (!ref_ || d < bestSquared_) {
        ref_ = refs[i];
        bestSquared_ = d;
        dtVcopy(point_, closest);
      }
    }
  }

  dtPolyRef ref() const { return ref_; }
  const float* point() const { return point_; }
  // Reads 0 when no polygon was found, so test ref() first.
  float distance() const { return std::sqrt(bestSquared_); }

 private:
  const dtNavMeshQuery& query_;
  float position_[3];
  float point_[3] = {0, 0, 0};
  float bestSquared_ = 0.0f;
  dtPolyRef ref_ = 0;
};

}  // namespace

struct NavMeshService::Impl {
  std::vector<std::uint8_t> data;  ///< what the mesh was made from (kept for Save)
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  int polygons = 0;
  float boundsMin[3] = {0, 0, 0};
  float boundsMax[3] = {0, 0, 0};
  /// Registration order: the crowd is filled and stepped in this order on every run.
  std::vector<Handle<NavMeshAgent>> agents;
  /// Include flags of the crowd's query filters; slot 0 accepts every area.
  std::vector<unsigned short> filterFlags;
  // Not reset by Release, so the warning appears once in the life of the service, not once per
  // mesh.
  bool warnedFilters = false;
  /// Scene the mesh was made for (0: any). While the next scene's objects are being created the
  /// old mesh is still here: agents of another scene wait for their own mesh instead of being
  /// placed on (or warned about) this one.
  int scene = 0;

  ~Impl() { Release(); }

  // Frees the crowd and the query before the mesh they point into. The agent list is kept so that
  // the next mesh can place the same agents, but their crowd indices are not touched here: callers
  // reset them first, as Clear does. The bounds keep their old values, so check for a mesh before
  // reading them.
  void Release() {
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    crowd = nullptr;
    query = nullptr;
    mesh = nullptr;
    polygons = 0;
    data.clear();
    filterFlags.clear();
    scene = 0;
  }

  /// Nearest mesh point within maxDistance; the search box is clipped to the mesh first, so a
  /// far-away probe with a huge distance costs no more than one over the mesh.
  bool Nearest(Vector3 source, float maxDistance, unsigned short flags, dtPolyRef& ref, float* point) const {
    // The negated comparison also turns away a NaN distance. The test on the query makes this
    // search return false while there is no mesh, which its callers rely on.
    if (!query || !std::isfinite(source.x) || !std::isfinite(source.y) || !std::isfinite(source.z) ||
        !(maxDistance >= 0.0f) || flags == 0) {
      return false;
    }
    const float src[3] = {source.x, source.y, source.z};
    float lo[3];
    float hi[3];
    constexpr float kMargin = 1.0f;  // metres: the detail mesh may stand a little outside the tile box
    for (int axis = 0; axis < 3; ++axis) {
      // With the source at x = 100, a distance of 5 and a mesh from 0 to 50, lo is 95 and hi is
      // 51: the ranges do not meet and the search ends without a query.
      lo[axis] = std::max(src[axis] - maxDistance, boundsMin[axis] - kMargin);
      hi[axis] = std::min(src[axis] + maxDistance, boundsMax[axis] + kMargin);
      if (lo[axis] > hi[axis]) {
        return false;
      }
    }
    float center[3];
    float half[3];
    for (int axis = 0; axis < 3; ++axis) {
      center[axis] = (lo[axis] + hi[axis]) * 0.5f;
      // The small addition keeps the box from being flat when the distance is 0.
      half[axis] = (hi[axis] - lo[axis]) * 0.5f + 1e-4f;
    }
    dtQueryFilter filter;
    filter.setIncludeFlags(flags);
    NearestPolygon nearest(*query, src);
    query->queryPolygons(center, half, &filter, &nearest);
    // The box reaches further at its corners than the distance allows: for a distance of 5, a
    // point 4 away on both x and z lies in the box but is about 5.66 away.
    if (!nearest.ref() || nearest.distance() > maxDistance) {
      return false;
    }
    ref = nearest.ref();
    dtVcopy(point, nearest.point());
    return true;
  }

  /// Crowd query filter slot for an area mask (slots are shared by agents with the same mask).
  unsigned char FilterSlot(int areaMask) {
    const unsigned short flags = FlagsOf(areaMask);
    for (size_t slot = 0; slot < filterFlags.size(); ++slot) {
      if (filterFlags[slot] == flags) {
        return static_cast<unsigned char>(slot);
      }
    }
    // A slot stays taken until Release, even when no agent uses its mask any more, so masks
    // changed at run time count towards this limit too.
    if (filterFlags.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
      if (!warnedFilters) {
        warnedFilters = true;
        Log::Warning("More than " + std::to_string(DT_CROWD_MAX_QUERY_FILTER_TYPE) +
                     " different agent area masks; further agents walk on every area.");
      }
      return 0;
    }
    const auto slot = static_cast<unsigned char>(filterFlags.size());
    filterFlags.push_back(flags);
    crowd->getEditableFilter(slot)->setIncludeFlags(flags);
    return slot;
  }

  // Turns the agent's public settings into crowd parameters, clamping values the crowd cannot use.
  // It needs a live crowd, because FilterSlot may have to set up a new filter there.
  dtCrowdAgentParams ParamsOf(const NavMeshAgent& agent) {
    dtCrowdAgentParams params;
    std::memset(&params, 0, sizeof(params));
    params.radius = std::max(0.0f, agent.radius);
    params.height = std::max(0.01f, agent.height);
    params.maxAcceleration = std::max(0.0f, agent.acceleration);
    params.maxSpeed = std::max(0.0f, agent.speed);
    // A radius of 0.5 looks for neighbours within 6 and shortens paths within 15.
    params.collisionQueryRange = params.radius * 12.0f;
    params.pathOptimizationRange = params.radius * 30.0f;
    // Detour has no priorities: a less important agent (higher number) keeps more distance from
    // its neighbours, so it steps aside for the important ones.
    const int priority = std::clamp(agent.avoidancePriority, 0, 99);
    // Priority 0 gives a weight of 0.5, 50 about 1.26 and 99 gives 2.
    params.separationWeight = 0.5f + 1.5f * static_cast<float>(priority) / 99.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                         DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = FilterSlot(agent.areaMask);
    return params;
  }
};

NavMeshService::NavMeshService(std::filesystem::path prebuiltFolder)
    : prebuiltFolder_(std::move(prebuiltFolder)), impl_(std::make_unique<Impl>()) {}

// Agents can outlive the service, so none may keep an index into a crowd that is about to be
// freed.
NavMeshService::~NavMeshService() {
  for (const Handle<NavMeshAgent>& agent : impl_->agents) {
    if (agent) {
      agent->state_.crowdIndex = -1;
    }
  }
}

// ---- 2. the mesh ----

bool NavMeshService::Build(World& world) {
  if (!Build(CollectNavMeshGeometry(world))) {
    return false;
  }
  // Set after the build, since adopting the mesh passes through Release, which puts the scene back
  // to 0. A mesh built straight from geometry stays at 0 and so fits any scene.
  impl_->scene = world.scenes().activeScene().handle;
  return true;
}

bool NavMeshService::Build(const NavMeshGeometry& geometry) {
  NavMeshBuildResult result = BuildNavMeshData(geometry, settings_);
  // Empty data is the builder's sign of failure. The previous mesh is dropped as well, unlike in
  // Load, where an unreadable file leaves it in use.
  if (result.data.empty()) {
    Clear();
    Log::Error("The navigation mesh could not be built: " + result.error + ".");
    return false;
  }
  return Adopt(std::move(result.data));
}

bool NavMeshService::Load(const std::filesystem::path& file) {
  std::vector<std::uint8_t> data;
  std::string error;
  if (!ReadNavMeshFile(file, data, error)) {
    Log::Error("The navigation mesh file \"" + file.string() + "\" cannot be used: " + error + ".");
    return false;
  }
  return Adopt(std::move(data));
}

bool NavMeshService::Save(const std::filesystem::path& file) const {
  if (!hasMesh()) {
    Log::Error("There is no navigation mesh to save to \"" + file.string() + "\".");
    return false;
  }
  std::string error;
  if (!WriteNavMeshFile(file, impl_->data, error)) {
    Log::Error("The navigation mesh could not be saved to \"" + file.string() + "\": " + error + ".");
    return false;
  }
  return true;
}

// Resets the indices before the crowd is freed. The agents stay listed and keep their
// destinations, so PlaceAgent can resume them on the next mesh.
void NavMeshService::Clear() {
  for (const Handle<NavMeshAgent>& agent : impl_->agents) {
    if (agent) {
      agent->state_.crowdIndex = -1;
    }
  }
  impl_->Release();
}

bool NavMeshService::hasMesh() const { return impl_->mesh != nullptr; }
int NavMeshService::polygonCount() const { return impl_->polygons; }

Bounds NavMeshService::bounds() const {
  if (!hasMesh()) {
    return Bounds();
  }
  Bounds box;
  box.SetMinMax(ToVector(impl_->boundsMin), ToVector(impl_->boundsMax));
  return box;
}

// Makes the data the current mesh. The check comes before Clear, so malformed data leaves the old
// mesh working; after Clear there is no way back, and a later failure leaves the service without a
// mesh.
bool NavMeshService::Adopt(std::vector<std::uint8_t> data) {
  std::string error;
  if (!IsValidNavMeshData(data, error)) {
    Log::Error("The navigation mesh data cannot be used: " + error + ".");
    return false;
  }
  Clear();
  Impl& impl = *impl_;
  // The mesh owns a copy made with the library's allocator; `data` stays for Save.
  auto* tile = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
  std::memcpy(tile, data.data(), data.size());
  impl.mesh = dtAllocNavMesh();
  if (!impl.mesh || dtStatusFailed(impl.mesh->init(tile, static_cast<int>(data.size()), DT_TILE_FREE_DATA))) {
    // A failed init has not taken over the tile, so it is freed here. After a successful one
    // DT_TILE_FREE_DATA makes the mesh its owner, and Release is enough.
    dtFree(tile);
    impl.Release();
    Log::Error("The navigation mesh data was refused by the navigation library.");
    return false;
  }
  impl.query = dtAllocNavMeshQuery();
  impl.crowd = dtAllocCrowd();
  // The crowd's capacity and largest radius are fixed here, so changes to these settings take
  // effect with the next mesh.
  if (!impl.query || dtStatusFailed(impl.query->init(impl.mesh, kQueryNodes)) || !impl.crowd ||
      !impl.crowd->init(std::max(1, settings_.maxAgents), settings_.maxAgentRadius, impl.mesh)) {
    impl.Release();
    Log::Error("The navigation queries or the crowd could not be set up (out of memory?).");
    return false;
  }
  // The cast selects the const overload of getTile, the public one. A mesh initialised from a
  // single tile holds it at index 0.
  const dtMeshHeader* header = static_cast<const dtNavMesh*>(impl.mesh)->getTile(0)->header;
  impl.polygons = header->polyCount;
  dtVcopy(impl.boundsMin, header->bmin);
  dtVcopy(impl.boundsMax, header->bmax);
  impl.data = std::move(data);
  // Fills slot 0 before any agent is placed: FilterSlot falls back to it when the slots run out,
  // and agents that accept every area find it by its flags.
  impl.filterFlags.push_back(kAllFlags);
  impl.crowd->getEditableFilter(0)->setIncludeFlags(kAllFlags);
  PlaceAgents();
  return true;
}

// Prefers the stored mesh named after the scene and builds one from the scene's geometry when
// there is no such file or it is refused. The scene handle is set after either succeeds, because
// adoption clears it.
void NavMeshService::OnSceneLoaded(World& world) {
  const std::string scene = world.scenes().activeScene().name;
  if (!prebuiltFolder_.empty()) {
    const std::filesystem::path file = prebuiltFolder_ / (scene + ".navmesh");
    std::error_code ignored;
    // The error_code overload does not throw; a path that cannot be examined counts as having no
    // stored mesh.
    if (std::filesystem::exists(file, ignored)) {
      if (Load(file)) {
        impl_->scene = world.scenes().activeScene().handle;
        Log::Message("Navigation mesh of scene \"" + scene + "\" loaded from \"" + file.string() + "\" (" +
                     std::to_string(polygonCount()) + " polygons).");
        return;
      }
      Log::Warning("Navigation mesh of scene \"" + scene + "\": the stored mesh was refused; building one.");
    }
  }
  const NavMeshGeometry geometry = CollectNavMeshGeometry(world);
  if (geometry.empty()) {
    Clear();  // a scene nobody walks in (menus, race tracks)
    return;
  }
  if (Build(geometry)) {
    impl_->scene = world.scenes().activeScene().handle;
    Log::Message("Navigation mesh of scene \"" + scene + "\" built: " + std::to_string(polygonCount()) +
                 " polygons from " + std::to_string(geometry.triangleCount()) + " walkable triangles.");
  }
}

// ---- 3. queries ----

bool NavMeshService::SamplePosition(Vector3 source, float maxDistance, int areaMask, Vector3& position) const {
  dtPolyRef ref = 0;
  float point[3];
  if (!impl_->Nearest(source, maxDistance, FlagsOf(areaMask), ref, point)) {
    return false;
  }
  position = ToVector(point);
  return true;
}

bool NavMeshService::CalculatePath(Vector3 from, Vector3 to, int areaMask, std::vector<Vector3>& corners,
                                   float searchDistance) const {
  // Emptied first, so a failed call does not leave corners of an earlier path.
  corners.clear();
  const unsigned short flags = FlagsOf(areaMask);
  dtPolyRef startRef = 0;
  dtPolyRef endRef = 0;
  float start[3];
  float end[3];
  // Both ends are moved onto the mesh. Without a mesh the first search already fails, so the query
  // used below exists.
  if (!impl_->Nearest(from, searchDistance, flags, startRef, start) ||
      !impl_->Nearest(to, searchDistance, flags, endRef, end)) {
    return false;
  }
  dtQueryFilter filter;
  filter.setIncludeFlags(flags);
  dtPolyRef path[kMaxPathPolygons];
  int pathCount = 0;
  const dtStatus status =
      impl_->query->findPath(startRef, endRef, start, end, &filter, path, &pathCount, kMaxPathPolygons);
  // A partial result is not a failure: the method then returns true with corners that lead to the
  // reachable point nearest the goal.
  if (dtStatusFailed(status) || pathCount == 0) {
    return false;
  }
  // A partial path ends on the last polygon reached: aim at its point nearest the goal.
  float goal[3];
  dtVcopy(goal, end);
  if (path[pathCount - 1] != endRef) {
    impl_->query->closestPointOnPoly(path[pathCount - 1], end, goal, nullptr);
  }
  float straight[kMaxPathPolygons * 3];
  int straightCount = 0;
  // Pulls the polygon corridor tight into corner points, the start and the goal included.
  if (dtStatusFailed(impl_->query->findStraightPath(start, goal, path, pathCount, straight, nullptr, nullptr,
                                                    &straightCount, kMaxPathPolygons))) {
    return false;
  }
  for (int i = 0; i < straightCount; ++i) {
    corners.push_back(ToVector(&straight[i * 3]));
  }
  return !corners.empty();
}

// ---- 4. agents ----

void NavMeshService::AddAgent(NavMeshAgent& agent) {
  auto& agents = impl_->agents;
  // Adding an agent twice leaves one entry, and its place in the list does not change.
  if (std::find(agents.begin(), agents.end(), Handle<NavMeshAgent>(agent)) == agents.end()) {
    agents.emplace_back(agent);
  }
  const int agentScene = agent.gameObject().sceneHandle();
  const bool meshFitsScene =
      impl_->scene == 0 || agentScene == impl_->scene || agentScene == agent.world().scenes().persistentScene().handle;
  // Without a crowd the agent is just listed; Adopt or a later OnFrame places it.
  if (impl_->crowd && agent.state_.crowdIndex < 0 && meshFitsScene) {
    PlaceAgent(agent, agent.transform().position());
  }
}

void NavMeshService::RemoveAgent(NavMeshAgent& agent) {
  if (impl_->crowd && agent.state_.crowdIndex >= 0) {
    impl_->crowd->removeAgent(agent.state_.crowdIndex);
  }
  // The destination is left alone, so an agent added again takes up its way to it in PlaceAgent.
  agent.state_.crowdIndex = -1;
  agent.state_.velocity = Vector3::Zero();
  auto& agents = impl_->agents;
  // Drops handles of destroyed agents in the same pass.
  agents.erase(std::remove_if(agents.begin(), agents.end(),
                              [&](const Handle<NavMeshAgent>& h) { return !h || h.Get() == &agent; }),
               agents.end());
}

void NavMeshService::PlaceAgents() {
  for (const Handle<NavMeshAgent>& agent : impl_->agents) {
    if (agent && agent->state_.crowdIndex < 0) {
      PlaceAgent(*agent, agent->transform().position());
    }
  }
}

// Puts an agent into the crowd at the nearest mesh point and moves its Transform there. The crowd
// must exist and the agent must not be in it, or its old crowd entry would be left behind.
bool NavMeshService::PlaceAgent(NavMeshAgent& agent, Vector3 position) {
  NavMeshAgent::State& state = agent.state_;
  dtPolyRef ref = 0;
  float point[3];
  // A height of 1.8 searches 2 metres around, a height of 3 searches 3.
  const float searchDistance = std::max(2.0f, agent.height);
  if (!impl_->Nearest(position, searchDistance, FlagsOf(agent.areaMask), ref, point)) {
    // OnFrame tries again every frame, so the flag holds the warning to one until a placement
    // succeeds.
    if (!state.warnedOffMesh) {
      state.warnedOffMesh = true;
      Log::Warning("NavMeshAgent on \"" + agent.name() + "\" is not close enough to the navigation mesh at " +
                   Describe(position) + "; it stays where it is.");
    }
    return false;
  }
  const dtCrowdAgentParams params = impl_->ParamsOf(agent);
  const int index = impl_->crowd->addAgent(point, &params);
  if (index < 0) {
    if (!state.warnedOffMesh) {
      state.warnedOffMesh = true;
      Log::Warning("NavMeshAgent on \"" + agent.name() + "\" does not fit in the crowd (" +
                   std::to_string(settings_.maxAgents) + " agents at most); it stays where it is.");
    }
    return false;
  }
  state.crowdIndex = index;
  state.warnedOffMesh = false;
  agent.transform().SetPosition(ToVector(point));
  // Read back from the Transform instead of copied from the point, because OnFrame compares
  // against what the Transform returns; a rounding difference must not look like a move made by
  // code.
  state.lastWrittenPosition = agent.transform().position();
  state.velocity = Vector3::Zero();
  if (state.hasDestination && !state.arrived && !state.isStopped) {
    // The crowd was rebuilt or the agent moved: ask again for the destination it had.
    dtPolyRef targetRef = 0;
    float target[3];
    if (impl_->Nearest(state.destination, kDestinationSearchDistance, FlagsOf(agent.areaMask), targetRef, target)) {
      impl_->crowd->requestMoveTarget(index, targetRef, target);
      state.pathPending = true;
    }
  }
  return true;
}

bool NavMeshService::SetAgentDestination(NavMeshAgent& agent, Vector3 point) {
  NavMeshAgent::State& state = agent.state_;
  if (!impl_->crowd || state.crowdIndex < 0) {
    Log::Warning("NavMeshAgent on \"" + agent.name() +
                 "\" cannot take a destination: it has not been placed on a navigation mesh.");
    return false;
  }
  dtPolyRef ref = 0;
  float target[3];
  if (!impl_->Nearest(point, kDestinationSearchDistance, FlagsOf(agent.areaMask), ref, target)) {
    Log::Warning("NavMeshAgent on \"" + agent.name() + "\": no navigation mesh point near the destination " +
                 Describe(point) + ".");
    return false;
  }
  // Keeps the point found on the mesh, not the one asked for, so distances are measured to
  // somewhere the agent can stand.
  state.destination = ToVector(target);
  state.pathEnd = state.destination;
  state.hasDestination = true;
  state.arrived = false;
  state.pathPartial = false;
  // Infinity stands for not known yet; OnFrame replaces it once the crowd has a path.
  state.remainingDistance = std::numeric_limits<float>::infinity();
  // A stopped agent just remembers the destination; SetAgentStopped sends it to the crowd on
  // release.
  if (state.isStopped) {
    state.pathPending = false;
    return true;
  }
  state.pathPending = impl_->crowd->requestMoveTarget(state.crowdIndex, ref, target);
  return true;
}

void NavMeshService::ResetAgentPath(NavMeshAgent& agent) {
  NavMeshAgent::State& state = agent.state_;
  state.hasDestination = false;
  state.hasPath = false;
  state.pathPending = false;
  state.pathPartial = false;
  state.arrived = false;
  state.remainingDistance = std::numeric_limits<float>::infinity();
  if (impl_->crowd && state.crowdIndex >= 0) {
    const float zero[3] = {0, 0, 0};
    // A zero velocity request replaces the move target, so the crowd lets the agent brake instead
    // of walking on. An unplaced agent just has its state cleared.
    impl_->crowd->requestMoveVelocity(state.crowdIndex, zero);
  }
}

bool NavMeshService::WarpAgent(NavMeshAgent& agent, Vector3 position) {
  if (!impl_->crowd) {
    Log::Warning("NavMeshAgent on \"" + agent.name() + "\" cannot be warped: there is no navigation mesh.");
    return false;
  }
  dtPolyRef ref = 0;
  float point[3];
  // Searched before the agent leaves the crowd, so a refused warp leaves it where it was with its
  // path intact.
  if (!impl_->Nearest(position, std::max(2.0f, agent.height), FlagsOf(agent.areaMask), ref, point)) {
    Log::Warning("NavMeshAgent on \"" + agent.name() + "\" cannot be warped to " + Describe(position) +
                 ": no navigation mesh point near it.");
    return false;
  }
  if (agent.state_.crowdIndex >= 0) {
    impl_->crowd->removeAgent(agent.state_.crowdIndex);
    agent.state_.crowdIndex = -1;
  }
  // Must precede PlaceAgent, which would otherwise ask for the old destination again from the new
  // position.
  ResetAgentPath(agent);
  return PlaceAgent(agent, ToVector(point));
}

void NavMeshService::SetAgentStopped(NavMeshAgent& agent, bool stopped) {
  NavMeshAgent::State& state = agent.state_;
  if (state.isStopped == stopped) {
    return;
  }
  state.isStopped = stopped;
  // For an unplaced agent the flag is enough, as PlaceAgent reads it before it requests a target.
  if (!impl_->crowd || state.crowdIndex < 0) {
    return;
  }
  if (stopped) {
    const float zero[3] = {0, 0, 0};
    impl_->crowd->requestMoveVelocity(state.crowdIndex, zero);
  } else if (state.hasDestination && !state.arrived) {
    // Works because isStopped is already false here; otherwise the call would store the
    // destination without a request.
    SetAgentDestination(agent, state.destination);
  }
}

namespace {

/// Length of the rest of the path: through the crowd's next corners, then straight to the end.
float RemainingAlongCorners(const dtCrowdAgent& crowdAgent, const float* pathEnd) {
  float distance = 0.0f;
  const float* previous = crowdAgent.npos;
  for (int i = 0; i < crowdAgent.ncorners; ++i) {
    distance += dtVdist(previous, &crowdAgent.cornerVerts[i * 3]);
    previous = &crowdAgent.cornerVerts[i * 3];
  }
  const bool endsHere =
      crowdAgent.ncorners > 0 && (crowdAgent.cornerFlags[crowdAgent.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
  // The crowd knows a few corners ahead. With legs of 3 and 4 to the known corners and 10 from the
  // last one to the end, the result is 17; bends beyond that corner are not counted, so the true
  // way may be longer.
  if (!endsHere) {
    distance += dtVdist(previous, pathEnd);
  }
  return distance;
}

}  // namespace

void NavMeshService::OnFrame(World& /*world*/, float deltaSeconds) {
  dtCrowd* crowd = impl_->crowd;
  if (!crowd) {
    return;
  }
  auto& agents = impl_->agents;
  // Dead handles go first, since both loops below dereference every handle unchecked.
  agents.erase(std::remove_if(agents.begin(), agents.end(), [](const Handle<NavMeshAgent>& h) { return !h; }),
               agents.end());

  // Before the step: place waiting agents, follow Transforms moved by code, take new settings.
  for (const Handle<NavMeshAgent>& handle : agents) {
    NavMeshAgent& agent = *handle;
    NavMeshAgent::State& state = agent.state_;
    const Vector3 position = agent.transform().position();
    // The limit is a squared length, so a shift of more than 0.0001 since the last write counts as
    // a move by code. The agent is then taken out and placed anew, keeping its destination.
    if (state.crowdIndex >= 0 && (position - state.lastWrittenPosition).SqrMagnitude() > 1e-8f) {
      crowd->removeAgent(state.crowdIndex);
      state.crowdIndex = -1;
    }
    if (state.crowdIndex < 0) {
      PlaceAgent(agent, position);
      continue;
    }
    const dtCrowdAgentParams params = impl_->ParamsOf(agent);
    // Sent every frame, so changed speed, radius, priority or area mask apply from the coming
    // step.
    crowd->updateAgentParameters(state.crowdIndex, &params);
  }

  // A paused frame skips the step, but placement before it and the state updates after it still
  // run.
  if (deltaSeconds > 0.0f) {
    crowd->update(deltaSeconds, nullptr);
  }

  // After the step: Transforms follow the crowd; path state and arrival.
  for (const Handle<NavMeshAgent>& handle : agents) {
    NavMeshAgent& agent = *handle;
    NavMeshAgent::State& state = agent.state_;
    if (state.crowdIndex < 0) {
      continue;
    }
    const dtCrowdAgent* crowdAgent = crowd->getAgent(state.crowdIndex);
    Transform& transform = agent.transform();
    transform.SetPosition(ToVector(crowdAgent->npos));
    state.lastWrittenPosition = transform.position();
    state.velocity = ToVector(crowdAgent->vel);
    // Dropping the vertical part keeps the agent upright on slopes. Below a speed of 0.01 it holds
    // its heading, as the direction of so small a velocity is mostly noise.
    const Vector3 flat{state.velocity.x, 0.0f, state.velocity.z};
    if (agent.updateRotation && flat.SqrMagnitude() > 1e-4f && deltaSeconds > 0.0f) {
      transform.SetRotation(Quaternion::RotateTowards(transform.rotation(), Quaternion::LookRotation(flat),
                                                      std::max(0.0f, agent.angularSpeed) * deltaSeconds));
    }
    if (!state.hasDestination) {
      continue;
    }
    switch (crowdAgent->targetState) {
      case DT_CROWDAGENT_TARGET_REQUESTING:
      case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
      case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
        state.pathPending = true;
        break;
      case DT_CROWDAGENT_TARGET_FAILED:
        Log::Warning("NavMeshAgent on \"" + agent.name() + "\" found no path to " + Describe(state.destination) + ".");
        // Clears the destination, so the same failure is not reported again next frame.
        ResetAgentPath(agent);
        break;
      case DT_CROWDAGENT_TARGET_VALID: {
        state.pathPending = false;
        state.hasPath = true;
        state.pathPartial = crowdAgent->partial;
        state.pathEnd = ToVector(crowdAgent->corridor.getTarget());
        state.remainingDistance = RemainingAlongCorners(*crowdAgent, crowdAgent->corridor.getTarget());
        // The tolerance is the least distance used, so a stoppingDistance of 0 can still be met.
        // The end of a partial path counts as arrival too.
        if (state.remainingDistance <= std::max(agent.stoppingDistance, kArrivalTolerance)) {
          state.arrived = true;
          const float zero[3] = {0, 0, 0};
          // The zero velocity takes the target out of the valid state, so later frames reach the
          // default case below while arrived stays set.
          crowd->requestMoveVelocity(state.crowdIndex, zero);
        }
        break;
      }
      default:
        // Arrived or stopped: the path is kept, the distance is straight to its end.
        state.pathPending = false;
        state.remainingDistance = Vector3::Distance(ToVector(crowdAgent->npos), state.pathEnd);
        break;
    }
  }
}

}  // namespace engine
