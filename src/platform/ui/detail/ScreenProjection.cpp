/*
 * Copies a camera's matrices and pixel rectangle once, then projects points from the copies; later
 * camera changes need a new object.
 */
#include "platform/ui/detail/ScreenProjection.h"

#include <cmath>

#include "platform/math/Vector4.h"
#include "platform/render/Camera.h"

namespace engine {

ScreenProjection::ScreenProjection(const Camera& camera)
    : view_(camera.worldToCameraMatrix()), projection_(camera.projectionMatrix()), pixels_(camera.pixelRect()) {}

Vector3 ScreenProjection::WorldToScreenPoint(const Vector3& world) const {
  // Camera::WorldToViewportPoint, then Camera::WorldToScreenPoint.
  const Vector3 view = view_.MultiplyPoint3x4(world);
  const Vector4 clip = projection_ * Vector4::FromVector3(view, 1.0f);
  // A w near zero would blow up the division, so such points land mid-screen. Otherwise -1..1 maps
  // to 0..1: 0.5 becomes 0.75, which is pixel 960 of a 1280-wide rectangle starting at 0.
  const Vector3 viewport = std::fabs(clip.w) < 1e-12f
                               ? Vector3{0.5f, 0.5f, view.z}
                               : Vector3{(clip.x / clip.w) * 0.5f + 0.5f, (clip.y / clip.w) * 0.5f + 0.5f, view.z};
  return {pixels_.x + viewport.x * pixels_.width, pixels_.y + viewport.y * pixels_.height, viewport.z};
}

}  // namespace engine
