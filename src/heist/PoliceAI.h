#pragma once
// A patrolling police car that drives its own four wheels (rear-wheel drive, front-wheel
// steering). It follows the traffic waypoint chain from the waypoint nearest to it; once the
// player's car (tag "Player") touches any police car, every PoliceAI chases the player for good.
// While chasing, an obstacle ahead for more than stuckThreshold seconds makes it cut the drive
// and turn to full left lock until the way is clear.
//
// The rear brakes are let go again whenever the car drives on (patrol past a wait, or a chase),
// unless isBraking holds them: a car stopped once would otherwise never move again.

#include <string_view>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/World.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class Rigidbody;
class TrafficWaypoint;
class Transform;
class WheelCollider;
}  // namespace engine

namespace vorn {

class PoliceAI : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  engine::Handle<engine::WheelCollider> wheelFR, wheelFL, wheelBR, wheelBL;
  /// The visible wheel models (FR, FL, BR, BL).
  engine::Handle<engine::GameObject> wheelFRg, wheelFLg, wheelBRg, wheelBLg;
  float maxTorque = 1500.0f;       ///< N·m at full throttle, on each rear wheel
  float maxSteerAngle = 30.0f;     ///< degrees of the front wheels at full steer
  float maxBrakeTorque = 3000.0f;  ///< N·m on each rear wheel
  float downforce = 100.0f;        ///< N per m/s, pressing the car down
  engine::Handle<engine::Rigidbody> rb;
  engine::Vector3 centerOfMassOffset;  ///< m, car frame
  float maxSpeed = 200.0f;             ///< km/h
  float detectionDistance = 10.0f;     ///< m of the obstacle ray
  float stuckTime = 0.0f;              ///< s the ray has been blocked
  float stuckThreshold = 2.0f;         ///< s blocked before backing off
  float currentSpeed = 0.0f;           ///< km/h
  bool isBraking = false;              ///< brakes held every physics step
  bool isFollowingPlayer = false;
  bool isReversing = false;
  engine::Handle<engine::Transform> player;
  engine::Handle<engine::TrafficWaypoint> currentWaypoint, nextWaypoint, pastWaypoint;
  bool stopNow = false;
  float waitingAtWaypoint = 0.0f;  ///< s left to wait at the current waypoint
  float desiredSpeed = 0.0f;       ///< kept for scene wiring
  bool interconnecting = false, willTurnLeft = false, willTurnRight = false;
  float lookAhead = 0.125f;

  /// Every police car of `world`, in creation order (one list per world).
  static std::vector<engine::Handle<PoliceAI>>& AllPoliceCars(const engine::World& world) {
    return world.State<PoliceRoster>().cars;
  }

  /// steerInput -1..1: both front wheels at maxSteerAngle times it.
  void Steer(float steerInput);
  void ApplyThrottle(float intensity);
  void ApplyBrakes();
  /// Lets go of the rear brakes.
  void ReleaseBrakes();
  void FollowPlayer();
  void NavigateWaypoints();
  void PassWaypoint();
  void AdjustSpeedForWaypoint();
  void CheckForObstacles();
  void StartReversing();
  void StopReversing();
  void StartFollowingPlayer(engine::Transform& playerTransform);
  void FindClosestWaypoint();
  void UpdateWheelPositions();
  static void UpdateSingleWheel(engine::WheelCollider* wheel, engine::GameObject* model);

  void OnStart() override;
  void OnFrame() override;
  void OnFixedStep() override;
  void OnDestroy() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  struct PoliceRoster {
    std::vector<engine::Handle<PoliceAI>> cars;
  };
  void SetRearTorque(float torque);
};

}  // namespace vorn
