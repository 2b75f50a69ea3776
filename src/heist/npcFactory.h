#pragma once
// Places pedestrians on the navigation mesh: finds the mesh's extent, picks random free spots on
// it and creates pedestrians from the model templates with a walker, a random facing, a random
// avoidance priority and a walking speed around usualSpeed. The city builder runs it while
// building the scene; the game never calls it, so the pedestrians are part of the saved scene.

#include <string_view>
#include <vector>

#include "platform/data/FieldCodec.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class NavMeshService;
class Transform;
}  // namespace engine

namespace vorn {

class npcFactory : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  std::vector<engine::TemplateRef> npcModels;  ///< pedestrian templates (each with a NavMeshAgent)
  engine::TemplateRef animatorController;      ///< handed to every pedestrian's walker
  engine::Handle<engine::Transform> waypointParent;
  engine::Bounds navMeshBounds;
  float navMeshRange = 0.0f;  ///< m, search radius when sampling the mesh
  int navMeshMask = -1;
  engine::Handle<engine::Transform> npcParent;
  float usualSpeed = 1.0f;             ///< m/s
  float usualSpeedVariation = 0.2f;    ///< ± m/s
  float agentStoppingDistance = 0.75f; ///< m
  float npcRadius = 0.5f;              ///< m; spots closer than twice this are occupied
  float stoppingDistance = 1.0f;       ///< m, the walker's
  int minFramesToWait = 0;
  int maxFramesToWait = 30;
  float range = 1000.0f;  ///< m
  bool limitRange = true;
  int numberToCreate = 2;
  bool disableLights = true;

  /// Random spots drawn before an occupied one is taken anyway.
  static constexpr int kSpotDraws = 10;

  void AddNpcModel();
  void RemoveNpcModel(int index);
  engine::Bounds CalculateBoundsOfNavMesh();
  engine::Bounds ClearNavMeshBounds();
  void RefreshRanges();
  bool OccupiedPoint(engine::Vector3 candidatePos) const;
  engine::Vector3 RandomPointOnNavMesh();
  engine::Vector3 RandomUnoccupiedPointOnNavMesh();
  /// The new pedestrian, or nullptr (logged) when there is no model to make it from.
  engine::GameObject* CreateNpc();

 private:
  engine::NavMeshService* NavMesh() const;
};

}  // namespace vorn
