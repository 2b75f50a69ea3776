/*
 * Derives world poses from local values along the parent chain and converts points, directions and
 * vectors both ways. Only local values are authoritative: world-space setters first convert into
 * the parent's space. Changing a pose or parent calls Touch, which stamps the transform from a
 * clock shared by all transforms, and a cached world value is reused while no stamp on its chain
 * is newer than its own. Reparenting keeps parent_ and the parent's child list in step, while the
 * order of root objects is left to the World.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace engine {

Transform::~Transform() = default;

Vector3 Transform::position() const {
  if (!parent_) {
    return localPosition_;
  }
  if (!CachedSince(worldPositionAt_)) {
    worldPosition_ = parent_->TransformPoint(localPosition_);
    // Stamped with the shared clock, not with changedAt_: if it reads 7 now, a later move of the
    // parent is stamped 8 or more, and 8 > 7 makes this value stale.
    worldPositionAt_ = changeClock_;
  }
  return worldPosition_;
}

Quaternion Transform::rotation() const {
  if (!parent_) {
    return localRotation_;
  }
  if (!CachedSince(worldRotationAt_)) {
    worldRotation_ = parent_->rotation() * localRotation_;
    worldRotationAt_ = changeClock_;
  }
  return worldRotation_;
}

Quaternion Transform::InverseRotation() const {
  // While the clock still reads 0 the stored stamp stays 0, which counts as no cache, so the
  // inverse is computed again on each call.
  if (!CachedSince(inverseRotationAt_)) {
    inverseRotation_ = Quaternion::Inverse(rotation());
    inverseRotationAt_ = changeClock_;
  }
  return inverseRotation_;
}

// Both stamps start at 0, so the header's defaults (identity inverse, identityLocal_ true) count
// as current until the first Touch.
void Transform::RefreshLocalFacts() const {
  // Local values change only with a stamp of their own: no walk up the chain needed.
  if (inverseLocalAt_ != changedAt_) {
    inverseLocal_ = Quaternion::Inverse(localRotation_);
    identityLocal_ = localPosition_ == Vector3::Zero() && localRotation_ == Quaternion::Identity() &&
                     localScale_ == Vector3::One();
    inverseLocalAt_ = changedAt_;
  }
}

Quaternion Transform::InverseLocalRotation() const {
  RefreshLocalFacts();
  return inverseLocal_;
}

Vector3 Transform::lossyScale() const {
  if (!parent_) {
    return localScale_;
  }
  // Not cached. Scales multiply per axis up to the root: a local x of 3 under a parent x of 2
  // gives 6.
  return Vector3::Scale(parent_->lossyScale(), localScale_);
}

void Transform::SetPosition(const Vector3& worldPosition) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
  Touch();
}

void Transform::SetRotation(const Quaternion& worldRotation) {
  // Solves world = parent * local for the local part. Normalizing keeps repeated products from
  // drifting away from unit length.
  localRotation_ = (parent_ ? parent_->InverseRotation() * worldRotation : worldRotation).Normalized();
  Touch();
}

void Transform::SetPositionAndRotation(const Vector3& worldPosition, const Quaternion& worldRotation) {
  // The local position depends on the parent alone, so setting it before the rotation gives the
  // same pose as the other order.
  SetPosition(worldPosition);
  SetRotation(worldRotation);
}

Vector3 Transform::forward() const { return rotation() * Vector3::Forward(); }
Vector3 Transform::right() const { return rotation() * Vector3::Right(); }
Vector3 Transform::up() const { return rotation() * Vector3::Up(); }

Matrix4x4 Transform::localToWorldMatrix() const {
  // Kept: the drawing asks for it several times a frame for each of thousands of still objects.
  if (!CachedSince(localToWorldAt_)) {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    localToWorld_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    localToWorldAt_ = changeClock_;
  }
  return localToWorld_;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }

Vector3 Transform::TransformPoint(const Vector3& localPoint) const {
  // A grouping object at the identity (the folders of a track: waypoints, gates) passes points
  // through unchanged; the math would give the same numbers (up to the sign of an exact zero).
  RefreshLocalFacts();
  // Scale, then turn, then offset: point x 1 with scale 2, no rotation and position x 5 becomes 7.
  const Vector3 inParent =
      identityLocal_ ? localPoint : localPosition_ + localRotation_ * Vector3::Scale(localScale_, localPoint);
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

namespace {
// Divides component-wise, treating a zero scale as "no scale" so a collapsed
// object does not turn points into infinities.
Vector3 DivideScale(const Vector3& v, const Vector3& scale) {
  if (scale.x == 1.0f && scale.y == 1.0f && scale.z == 1.0f) {
    return v;  // the usual case; dividing by one changes nothing
  }
  // Each axis is judged alone: 6 divided by scale 2 gives 3, while 6 with scale 0 stays 6.
  return Vector3{scale.x != 0.0f ? v.x / scale.x : v.x, scale.y != 0.0f ? v.y / scale.y : v.y,
                 scale.z != 0.0f ? v.z / scale.z : v.z};
}
}  // namespace

Vector3 Transform::InverseTransformPoint(const Vector3& worldPoint) const {
  // From the root down, one level at a time (a loop, not a call per level: the navigator asks
  // several of these per car and step of waypoints three levels deep).
  constexpr int kDeepest = 16;
  const Transform* chain[kDeepest];
  int depth = 0;
  for (const Transform* t = this; t; t = t->parent_) {
    if (depth == kDeepest) {
      // parent_ cannot be null here, as sixteen levels were already followed. The parent starts
      // over with its own array, and this level's step is applied to its result.
      return InverseFromParent(parent_->InverseTransformPoint(worldPoint));  // a very deep tree
    }
    chain[depth++] = t;
  }
  Vector3 point = worldPoint;
  while (depth > 0) {
    point = chain[--depth]->InverseFromParent(point);
  }
  return point;
}

Vector3 Transform::InverseFromParent(const Vector3& inParent) const {
  RefreshLocalFacts();
  if (identityLocal_) {
    return inParent;  // as in TransformPoint
  }
  // Undoes TransformPoint's steps in reverse order: x 7 with position 5, no rotation and scale 2
  // gives (7 - 5) / 2 = 1.
  return DivideScale(inverseLocal_ * (inParent - localPosition_), localScale_);
}

Vector3 Transform::TransformDirection(const Vector3& localDirection) const { return rotation() * localDirection; }

Vector3 Transform::InverseTransformDirection(const Vector3& worldDirection) const {
  return InverseRotation() * worldDirection;
}

Vector3 Transform::TransformVector(const Vector3& localVector) const {
  const Vector3 inParent = localRotation_ * Vector3::Scale(localScale_, localVector);
  return parent_ ? parent_->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformVector(const Vector3& worldVector) const {
  // The parent's part is undone first, since the world value was built from this level outward.
  const Vector3 inParent = parent_ ? parent_->InverseTransformVector(worldVector) : worldVector;
  return DivideScale(InverseLocalRotation() * inParent, localScale_);
}

void Transform::Translate(const Vector3& delta, bool inWorldSpace) {
  // A local delta is turned but not scaled, so the distance moved is its length in world units.
  SetPosition(position() + (inWorldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool inWorldSpace) {
  const Quaternion delta = Quaternion::Euler(eulerDegrees);
  if (inWorldSpace) {
    // Multiplying on the left turns about the world axes, on the right (below) about the object's
    // own.
    SetRotation(delta * rotation());
  } else {
    SetLocalRotation(localRotation_ * delta);
  }
}

void Transform::RotateAround(const Vector3& worldPoint, const Vector3& axis, float degrees) {
  const Quaternion delta = Quaternion::AngleAxis(degrees, axis);
  // Only the offset from the pivot is turned: x 10 around pivot x 4 by 180 degrees about y gives 4
  // - 6 = -2.
  SetPosition(worldPoint + delta * (position() - worldPoint));
  SetRotation(delta * rotation());
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
  const Vector3 direction = worldTarget - position();
  // A target at this very position gives no direction, so the rotation is left as it is.
  if (direction.SqrMagnitude() > 0.0f) {
    SetRotation(Quaternion::LookRotation(direction, worldUp));
  }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) {
    return;
  }
  if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
    Log::Error("Cannot make \"" + name() + "\" a child of \"" + newParent->name() +
               "\": it would become its own ancestor.");
    return;
  }
  // Read before parent_ changes, because these values are computed through the current chain.
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();

  if (parent_) {
    parent_->RemoveChild(this);
  }
  parent_ = newParent;
  gameObject().MarkTreeChanged();
  if (parent_) {
    parent_->children_.push_back(this);
  }
  if (worldPositionStays) {
    SetPositionAndRotation(worldPosition, worldRotation);
    // World scale 6 under a parent scale of 2 becomes local 3; under a parent scale of 0 it stays
    // 6.
    localScale_ = parent_ ? DivideScale(worldScale, parent_->lossyScale()) : worldScale;
  }
  // Needed although the setters above touch too: localScale_ was written directly, and without
  // worldPositionStays no setter ran, yet a new parent makes the cached world values stale.
  Touch();
  gameObject().OnParentChanged();
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) {
    t = t->parent_;
  }
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Log::Error("Transform child index " + std::to_string(index) + " is out of range on \"" + name() + "\".");
    return nullptr;
  }
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view nameOrPath) const {
  const Transform* current = this;
  while (!nameOrPath.empty()) {
    const size_t slash = nameOrPath.find('/');
    const std::string_view part = nameOrPath.substr(0, slash);
    const Transform* next = nullptr;
    // The first child with the name is taken and never reconsidered: if the first "a" has no "b",
    // "a/b" gives nullptr even when a second "a" has one.
    for (Transform* child : current->children_) {
      if (child->name() == part) {
        next = child;
        break;
      }
    }
    if (!next) {
      return nullptr;
    }
    current = next;
    if (slash == std::string_view::npos) {
      break;
    }
    nameOrPath.remove_prefix(slash + 1);
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) {
    return gameObject().world().RootSiblingIndex(gameObject());
  }
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) {
    gameObject().world().SetRootSiblingIndex(gameObject(), index);
    return;
  }
  auto& siblings = parent_->children_;
  // Removed first, so the index counts the remaining siblings: moving A to 1 in A, B, C gives B,
  // A, C, and anything above 2 lands at the end.
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + clamped, this);
}

// Both values lie past the last valid place on purpose: SetSiblingIndex clamps the child count,
// and the root search runs off the end of its list.
void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? parent_->childCount() : 1 << 30); }

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    // The walk starts at this transform, so it counts as a child of itself; SetParent relies on
    // the ancestor walk to refuse cycles.
    if (t == &ancestor) {
      return true;
    }
  }
  return false;
}

// Edits only the list; the caller has to change the child's parent_ itself.
void Transform::RemoveChild(Transform* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

}  // namespace engine
