#pragma once
// Position, rotation and scale of a GameObject, and its place in the object tree.
// Children keep their order (sibling index). World values are computed from the
// parent chain on demand, so they are always current; the world position and rotation
// are kept until this transform or an ancestor changes (the change clock tells), so
// reading them again costs a walk up the chain comparing stamps, not the math.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace engine {

class Transform final : public Component {
 public:
  Transform() = default;
  ~Transform() override;


  // ---- local pose (relative to the parent) ----
  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Touch();
  }
  void SetLocalRotation(const Quaternion& q) {
    localRotation_ = q.Normalized();
    Touch();
  }
  void SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Touch();
  }
  Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

  // ---- world pose ----
  Vector3 position() const;
  Quaternion rotation() const;
  /// World scale, ignoring skew from rotated, non-uniformly scaled parents.
  Vector3 lossyScale() const;
  void SetPosition(const Vector3& worldPosition);
  void SetRotation(const Quaternion& worldRotation);
  void SetPositionAndRotation(const Vector3& worldPosition, const Quaternion& worldRotation);
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }

  /// Quaternion::Inverse(rotation()), kept like the world rotation (world to local turns).
  Quaternion InverseRotation() const;

  Vector3 forward() const;  ///< world +z of this object
  Vector3 right() const;    ///< world +x
  Vector3 up() const;       ///< world +y

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;

  // ---- conversions ----
  /// Local point (with scale) to world.
  Vector3 TransformPoint(const Vector3& localPoint) const;
  Vector3 InverseTransformPoint(const Vector3& worldPoint) const;
  /// Direction: rotation only, length kept.
  Vector3 TransformDirection(const Vector3& localDirection) const;
  Vector3 InverseTransformDirection(const Vector3& worldDirection) const;
  /// Vector: rotation and scale, no translation.
  Vector3 TransformVector(const Vector3& localVector) const;
  Vector3 InverseTransformVector(const Vector3& worldVector) const;

  // ---- motion helpers ----
  void Translate(const Vector3& delta, bool inWorldSpace = false);
  /// Rotates by Euler angles (degrees), in local space unless inWorldSpace.
  void Rotate(const Vector3& eulerDegrees, bool inWorldSpace = false);
  void RotateAround(const Vector3& worldPoint, const Vector3& axis, float degrees);
  void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3::Up());

  // ---- change tracking ----
  /// A clock that ticks on every change of any transform's local values or parent.
  static uint64_t ChangeClock() { return changeClock_; }
  /// True when neither this transform nor one of its ancestors below `stopAt` (exclusive; nullptr:
  /// up to the root) changed after ChangeClock() read `stamp`: its pose relative to stopAt is the same.
  bool UnchangedSince(uint64_t stamp, const Transform* stopAt = nullptr) const {
    for (const Transform* t = this; t && t != stopAt; t = t->parent_) {
      if (t->changedAt_ > stamp) return false;
    }
    return true;
  }

  // ---- hierarchy ----
  Transform* parent() const { return parent_; }
  /// Keeps the world pose when worldPositionStays, else keeps the local values.
  /// Refuses (with a logged error) a parent that is this transform or one of its descendants.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform& root();
  const Transform& root() const { return const_cast<Transform*>(this)->root(); }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  /// Direct child with this name, or a path "a/b/c" of names; nullptr when none.
  Transform* Find(std::string_view nameOrPath) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform& ancestor) const;

 protected:
  bool ReceivesLifeCycle() const override { return false; }

 private:
  friend class GameObject;
  friend class World;

  void RemoveChild(Transform* child);
  void Touch() { changedAt_ = ++changeClock_; }
  bool CachedSince(uint64_t stamp) const { return stamp != 0 && UnchangedSince(stamp); }
  /// Quaternion::Inverse(localRotation_), kept until the local values change.
  Quaternion InverseLocalRotation() const;
  /// Brings inverseLocal_ and identityLocal_ up to the local values.
  void RefreshLocalFacts() const;
  /// A point from the parent's space into this one's.
  Vector3 InverseFromParent(const Vector3& inParent) const;

  static inline uint64_t changeClock_ = 0;

  Vector3 localPosition_ = Vector3::Zero();
  Quaternion localRotation_ = Quaternion::Identity();
  Vector3 localScale_ = Vector3::One();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t changedAt_ = 0;  ///< ChangeClock() at the last change of the local values or the parent
  // The last world values computed, exactly as computed (the same operations in the same order),
  // valid while UnchangedSince(the stamp) holds. A stamp of 0 means none yet.
  mutable Vector3 worldPosition_;
  mutable Quaternion worldRotation_;
  mutable uint64_t worldPositionAt_ = 0;
  mutable uint64_t worldRotationAt_ = 0;
  mutable Matrix4x4 localToWorld_;  ///< localToWorldMatrix(), valid while CachedSince(localToWorldAt_)
  mutable uint64_t localToWorldAt_ = 0;
  mutable Quaternion inverseRotation_;  ///< Quaternion::Inverse(rotation())
  mutable uint64_t inverseRotationAt_ = 0;
  mutable Quaternion inverseLocal_ = Quaternion::Inverse(Quaternion::Identity());  ///< of localRotation_
  mutable uint64_t inverseLocalAt_ = 0;  ///< changedAt_ the inverse belongs to
  mutable bool identityLocal_ = true;    ///< local values are exactly the identity (position 0, scale 1)
};

}  // namespace engine
