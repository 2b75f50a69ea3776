#pragma once
// A walker moved over the navigation mesh by the NavMeshService's crowd. Set a
// destination; every frame the crowd steers the agent along its path around
// other agents and the agent's Transform follows (height from the mesh).
// Moving the Transform by code places the agent there on the next frame.
// Needs a NavMeshService in the world; without one, or off the mesh, the
// agent stays where it is and says so once in the log.

#include <limits>
#include <string_view>

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace engine {

class ComponentRegistry;
class NavMeshService;

class NavMeshAgent final : public Component {
 public:
  float speed = 3.5f;             ///< top speed, m/s
  float acceleration = 8.0f;      ///< m/s²
  float angularSpeed = 120.0f;    ///< how fast it turns to face its motion, degrees/s
  float stoppingDistance = 0.0f;  ///< stops when this close to the destination along the path, metres
  float radius = 0.5f;            ///< metres
  float height = 2.0f;            ///< metres
  int avoidancePriority = 50;     ///< 0 most important .. 99 least: less important agents give way more
  int areaMask = -1;              ///< navigation areas it may walk on (bit i: area i); -1 all
  bool updateRotation = true;     ///< turn the Transform to face the motion

  static void Register(ComponentRegistry& registry);

  /// Asks for a path to the mesh point nearest `point`. False (logged) when the agent is not on a
  /// mesh or no mesh point is near enough; the path itself is found during the next frames.
  bool SetDestination(Vector3 point);
  /// Forgets the destination; the agent slows to a stop.
  void ResetPath();
  /// Moves the agent at once to the mesh point nearest `position`, dropping its path. False when
  /// there is no mesh point near it.
  bool Warp(Vector3 position);

  /// Distance left along the path to the destination, metres; infinity with no destination.
  float remainingDistance() const { return state_.remainingDistance; }
  /// A destination was accepted and a path to it exists (it stays after arrival).
  bool hasPath() const { return state_.hasPath; }
  /// A destination was accepted and its path is still being searched.
  bool pathPending() const { return state_.pathPending; }
  /// The path ends short of the destination (unreachable destination).
  bool isPathPartial() const { return state_.pathPartial; }
  bool isStopped() const { return state_.isStopped; }
  /// Stopped agents keep their path and brake; unstopping resumes it.
  void SetIsStopped(bool stopped);
  /// Current velocity, m/s.
  Vector3 velocity() const { return state_.velocity; }
  /// Mesh point it is heading for (where it stands with no destination).
  Vector3 destination() const { return state_.destination; }
  /// True once the crowd holds the agent (it stands on the mesh).
  bool isOnNavMesh() const { return state_.crowdIndex >= 0; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavMeshService;

  /// Run-time state, written by the NavMeshService.
  struct State {
    int crowdIndex = -1;
    bool hasDestination = false;
    bool arrived = false;
    bool hasPath = false;
    bool pathPending = false;
    bool pathPartial = false;
    bool isStopped = false;
    bool warnedOffMesh = false;
    float remainingDistance = std::numeric_limits<float>::infinity();
    Vector3 destination;
    Vector3 pathEnd;  ///< where the path ends (short of the destination when partial)
    Vector3 velocity;
    Vector3 lastWrittenPosition;  ///< where the crowd last put the Transform
  };
  NavMeshService* Service() const;

  State state_;
};

}  // namespace engine
