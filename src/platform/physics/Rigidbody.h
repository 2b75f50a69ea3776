#pragma once
// A body moved by the physics service. Its colliders (on this object and its
// children, down to the next body) form one compound shape. The body follows
// its Transform when code moves it and writes its pose back after every step.
// Velocities and forces are buffered here and handed to the simulation at the
// next step, so the component works the same between steps and inside hooks.

#include <string_view>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/RigidbodyConstraints.h"
#include "platform/scene/Component.h"

namespace engine {

class ComponentRegistry;
class PhysicsWorld;
struct PhysicsBodyRecord;

class Rigidbody final : public Component {
 public:
  Rigidbody() = default;
  ~Rigidbody() override;

  static void Register(ComponentRegistry& registry);

  // ---- serialised settings ----
  float mass = 1.0f;           ///< kg, > 0
  float drag = 0.0f;           ///< linear damping (1/s): velocity loses drag·dt of itself per step
  float angularDrag = 0.05f;   ///< angular damping (1/s)
  /// Air drag area Cd·A (m²): force 0.5·ρ·Cd·A·|v|² against the motion at sea-level air density.
  float airDrag = 0.0f;
  bool useGravity = true;
  bool isKinematic = false;    ///< moved only by code (Transform or MovePosition); pushes dynamic bodies
  RigidbodyConstraints constraints = RigidbodyConstraints::None;

  // ---- state ----
  Vector3 velocity() const { return velocity_; }  ///< m/s, world
  void SetVelocity(Vector3 velocity);
  Vector3 angularVelocity() const { return angularVelocity_; }  ///< rad/s, world
  void SetAngularVelocity(Vector3 angularVelocity);

  /// Centre of mass in the body's local frame (m); computed from the colliders until set.
  Vector3 centerOfMass() const;
  void SetCenterOfMass(Vector3 localCenter);
  Vector3 worldCenterOfMass() const;

  /// Diagonal of the inertia tensor about the centre of mass, body axes (kg·m²); from the colliders until set.
  Vector3 inertiaTensor() const;
  void SetInertiaTensor(Vector3 inertia);

  Vector3 position() const;
  Quaternion rotation() const;
  /// Moves the body to a pose at the next step (a kinematic body sweeps there and pushes others).
  void MovePosition(Vector3 worldPosition);
  void MoveRotation(Quaternion worldRotation);

  // ---- forces ----
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  /// Force acting at a world point: also turns the body about its centre of mass.
  void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);

  /// Velocity of a world point moving with the body (m/s).
  Vector3 GetPointVelocity(Vector3 worldPoint) const;

  // ---- sleeping ----
  /// Bodies carrying wheels never sleep; others sleep after resting for a while.
  bool IsSleeping() const { return sleeping_; }
  void Sleep();
  void WakeUp();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  friend class WheelCollider;

  /// Inertia about the centre of mass applied to a world-space vector (kg·m² times its unit).
  Vector3 ApplyWorldInertia(Vector3 v) const;
  /// AddForceAtPosition and GetPointVelocity with the world centre of mass already at hand (the
  /// wheels of a body share the one taken before they run: the body does not move meanwhile).
  void AddForceAtPositionAbout(Vector3 force, Vector3 worldPoint, Vector3 worldCenter,
                               ForceMode mode = ForceMode::Force);
  Vector3 PointVelocityAbout(Vector3 worldPoint, Vector3 worldCenter) const {
    return velocity_ + Vector3::Cross(angularVelocity_, worldPoint - worldCenter);
  }

  PhysicsWorld* physics_ = nullptr;
  PhysicsBodyRecord* record_ = nullptr;  ///< owned by physics_

  Vector3 velocity_;
  Vector3 angularVelocity_;
  bool velocityChanged_ = false;  ///< set by code since the last step
  bool angularVelocityChanged_ = false;

  // Buffered until the next step (world frame).
  Vector3 pendingForce_;         ///< N
  Vector3 pendingTorque_;        ///< N·m
  Vector3 pendingImpulse_;       ///< N·s, through the centre of mass
  Vector3 pendingTorqueImpulse_; ///< N·m·s

  bool hasCenterOfMass_ = false;
  Vector3 centerOfMass_;          ///< set by code when hasCenterOfMass_, else computed
  bool hasInertiaTensor_ = false;
  Vector3 inertiaTensor_{1.0f, 1.0f, 1.0f};  ///< set by code when hasInertiaTensor_, else computed

  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  Vector3 movePosition_;
  Quaternion moveRotation_;

  bool sleeping_ = false;
  bool sleepRequested_ = false;
  bool wakeRequested_ = false;
};

}  // namespace engine
