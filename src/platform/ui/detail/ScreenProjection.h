#pragma once
// Platform-internal: a camera's view of the world, read once for a UI pass. Camera's own
// WorldToScreenPoint builds the view and projection matrices anew for every point; the name tags
// of a race project four corners each, every frame. The arithmetic per point is the same as the
// camera's, so the results are the same to the bit.

#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"

namespace engine {

class Camera;

class ScreenProjection {
 public:
  explicit ScreenProjection(const Camera& camera);

  /// As Camera::WorldToScreenPoint: pixels (origin bottom left) in x, y; metres ahead of the camera in z.
  Vector3 WorldToScreenPoint(const Vector3& world) const;

 private:
  Matrix4x4 view_;
  Matrix4x4 projection_;
  Rect pixels_;
};

}  // namespace engine
