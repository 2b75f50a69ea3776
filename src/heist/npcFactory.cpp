/*
 * Builds pedestrians from randomly drawn templates at random spots on the navigation mesh.
 * CreateNpc drives the work: it asks for a free spot, draws a model and a facing, instantiates it
 * under npcParent, then copies this component's settings to the walker and agent. The spot search
 * depends on navMeshBounds and navMeshRange, so the bounds must be assigned and RefreshRanges
 * called before the first pedestrian is made. Failures are logged, and the point methods then
 * return the origin.
 */
#include "heist/npcFactory.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/TextFormat.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneFiles.h"
#include "platform/math/Quaternion.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshService.h"
#include "platform/navigation/PedestrianWalker.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace vorn {

void npcFactory::Register(engine::ComponentRegistry& registry) {
  using F = npcFactory;
  registry.RegisterComponent<npcFactory>("npcFactory")
      .Field("npcModels", &F::npcModels)
      .Field("animatorController", &F::animatorController)
      .Field("waypointParent", &F::waypointParent)
      .Field("navMeshBounds", &F::navMeshBounds)
      .Field("navMeshRange", &F::navMeshRange)
      .Field("navMeshMask", &F::navMeshMask)
      .Field("npcParent", &F::npcParent)
      .Field("usualSpeed", &F::usualSpeed)
      .Field("usualSpeedVariation", &F::usualSpeedVariation)
      .Field("agentStoppingDistance", &F::agentStoppingDistance)
      .Field("npcRadius", &F::npcRadius)
      .Field("stoppingDistance", &F::stoppingDistance)
      .Field("minFramesToWait", &F::minFramesToWait)
      .Field("maxFramesToWait", &F::maxFramesToWait)
      .Field("range", &F::range)
      .Field("limitRange", &F::limitRange)
      .Field("numberToCreate", &F::numberToCreate)
      .Field("disableLights", &F::disableLights);
}

engine::NavMeshService* npcFactory::NavMesh() const { return world().GetService<engine::NavMeshService>(); }

void npcFactory::AddNpcModel() { npcModels.emplace_back(); }

void npcFactory::RemoveNpcModel(int index) {
  // An index outside the list is logged and ignored, as erasing there would be undefined
  // behaviour.
  if (index < 0 || index >= static_cast<int>(npcModels.size())) {
    engine::Log::Warning("npcFactory on \"" + name() + "\" has no model slot " + std::to_string(index) + " to remove.");
    return;
  }
  npcModels.erase(npcModels.begin() + index);
}

// Samples the mesh from four points far out on the x and z axes; the hit nearest each one serves
// as the mesh's edge on that side. Left at x = -40 and right at x = 60 give centre 10 and extent
// 50. The field navMeshBounds is emptied and the box only returned, so the caller has to store it.
// One failed probe gives an empty box.
engine::Bounds npcFactory::CalculateBoundsOfNavMesh() {
  navMeshBounds = engine::Bounds{};
  constexpr float kFar = 5e7f;
  constexpr float kSearch = 1e8f;
  const engine::Vector3 probes[4] = {{-kFar, 0, 0}, {0, 0, -kFar}, {kFar, 0, 0}, {0, 0, kFar}};
  engine::Vector3 hits[4];
  const engine::NavMeshService* mesh = NavMesh();
  for (int i = 0; i < 4; ++i) {
    if (!mesh || !mesh->SamplePosition(probes[i], kSearch, -1, hits[i])) {
      engine::Log::Error("Error getting NavMesh bounds.");
      return engine::Bounds{};
    }
  }
  const engine::Vector3 &left = hits[0], &back = hits[1], &right = hits[2], &front = hits[3];
  const float minY = std::min(left.y, back.y);
  const float maxY = std::max(right.y, front.y);
  const engine::Vector3 centre{(left.x + right.x) * 0.5f, (minY + maxY) * 0.5f, (back.z + front.z) * 0.5f};
  engine::Bounds box;
  box.center = centre;
  box.extents = {(right.x - left.x) * 0.5f, (maxY - minY) * 0.5f, (front.z - back.z) * 0.5f};
  return box;
}

engine::Bounds npcFactory::ClearNavMeshBounds() { return engine::Bounds{}; }

// Derives both distances from the flat half-diagonal of the bounds: extents of 30 and 40 give 50,
// so navMeshRange becomes 100 and range 50. Call it again whenever navMeshBounds changes, or
// sampling works with the old radius.
void npcFactory::RefreshRanges() {
  const engine::Vector3 e = navMeshBounds.extents;
  const float flat = std::sqrt(e.x * e.x + e.z * e.z);
  navMeshRange = 2.0f * flat;
  range = static_cast<float>(engine::text::RoundHalfEven(flat));
}

// Compares centre distances with two radii, so at npcRadius 0.5 anything nearer than 1 m blocks
// the spot. Only children of npcParent count; without a parent every spot is free.
bool npcFactory::OccupiedPoint(engine::Vector3 candidatePos) const {
  const engine::Transform* parent = npcParent.Get();
  if (!parent) {
    return false;
  }
  for (const engine::Transform* child : parent->children()) {
    if (engine::Vector3::Distance(child->position(), candidatePos) < 2.0f * npcRadius) {
      return true;
    }
  }
  return false;
}

engine::Vector3 npcFactory::RandomPointOnNavMesh() {
  const engine::Vector3 c = navMeshBounds.center;
  const engine::Vector3 e = navMeshBounds.extents;
  // Empty bounds would put every draw on the same point, so this is reported and the origin
  // returned. Callers cannot tell that from a real hit at the origin.
  if (e.Magnitude() < 1e-5f) {
    engine::Log::Error("ERROR:  Bounds on NavMesh is zero.");
    return engine::Vector3::Zero();
  }
  engine::Random& random = world().random();
  const float x = random.Range(c.x - e.x, c.x + e.x);
  const float z = random.Range(c.z - e.z, c.z + e.z);
  engine::Vector3 hit;
  const engine::NavMeshService* mesh = NavMesh();
  // The draw fixes only x and z; the probe starts at height 0, so navMeshRange must also span the
  // mesh's height above or below that.
  if (!mesh || !mesh->SamplePosition({x, 0.0f, z}, navMeshRange, navMeshMask, hit)) {
    engine::Log::Error("ERROR: RandomPointOnNavMesh() was not able to return a position.");
    return engine::Vector3::Zero();
  }
  return hit;
}

engine::Vector3 npcFactory::RandomUnoccupiedPointOnNavMesh() {
  engine::Vector3 point;
  // The limit keeps a crowded mesh from looping forever; when every draw is occupied, the last one
  // is returned.
  for (int draw = 0; draw < kSpotDraws; ++draw) {
    point = RandomPointOnNavMesh();
    if (!OccupiedPoint(point)) {
      break;
    }
  }
  return point;
}

engine::GameObject* npcFactory::CreateNpc() {
  if (npcModels.empty()) {
    engine::Log::Error("npcFactory on \"" + name() + "\" has no pedestrian models; no pedestrian was created.");
    return nullptr;
  }
  engine::Random& random = world().random();
  // The draws share the world's random source in a fixed order: spot, model, facing, priority,
  // speed. Reordering them changes which value each one gets.
  const engine::Vector3 position = RandomUnoccupiedPointOnNavMesh();
  const int index = random.Range(0, static_cast<int>(npcModels.size()));
  const engine::TemplateRef& model = npcModels[static_cast<size_t>(index)];
  const engine::Quaternion facing = engine::Quaternion::Euler(0.0f, 360.0f * random.Value(), 0.0f);
  // Slots added by AddNpcModel start out empty, so one may be drawn here; the call then gives up
  // instead of drawing again.
  if (model.path.empty()) {
    engine::Log::Error("npcFactory on \"" + name() + "\" drew the empty model slot " + std::to_string(index) +
                       "; no pedestrian was created.");
    return nullptr;
  }
  engine::GameObject* npc = engine::Instantiate(world(), model, position, facing, npcParent.Get());
  if (!npc) {
    engine::Log::Error("npcFactory on \"" + name() + "\" could not create a pedestrian from \"" + model.path + "\".");
    return nullptr;
  }
  auto* walker = npc->AddComponent<engine::PedestrianWalker>();
  walker->animatorController = animatorController;
  walker->waypointParent = waypointParent;
  walker->minFramesToWait = minFramesToWait;
  walker->maxFramesToWait = maxFramesToWait;
  walker->range = range;
  walker->limitRange = limitRange;
  walker->stoppingDistance = stoppingDistance;
  if (auto* agent = npc->GetComponent<engine::NavMeshAgent>()) {
    // Floored to a whole number, so a draw of 42.7 becomes priority 42.
    agent->avoidancePriority = static_cast<int>(std::floor(random.Range(0.0f, 99.0f)));
    agent->stoppingDistance = agentStoppingDistance;
    agent->radius = npcRadius;
  } else {
    engine::Log::Error("The new pedestrian \"" + npc->name() + "\" has no NavMeshAgent; it cannot walk.");
  }
  // With the defaults 1.0 and 0.2 the speed falls between 0.8 and 1.2 m/s. This runs even when the
  // agent is missing, and that pedestrian is still returned.
  walker->usualSpeed = usualSpeed + random.Range(-usualSpeedVariation, usualSpeedVariation);
  if (disableLights) {
    if (engine::Transform* lights = npc->transform().Find("Lights")) {
      lights->gameObject().SetActive(false);
    }
  }
  return npc;
}

}  // namespace vorn
