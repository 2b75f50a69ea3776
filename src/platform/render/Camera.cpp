/*
 * Derives a camera's view and projection matrices and its pixel rectangle, and converts points
 * between world, viewport and screen with them. The matrices are worked out anew on each call from
 * the transform, the fields and the target size, unless an override was set, which then wins until
 * it is reset. Aspect follows the pixel rectangle and feeds the projection, so a change to rect or
 * to the target reaches the point conversions at once. Drawing itself is left to the render
 * service.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/data/ComponentRegistry.h"
#include "platform/render/MaterialField.h"
#include "platform/render/RenderService.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/window/Screen.h"

namespace engine {
namespace {
// Gives 0 for 0, so a plane with no tilt along an axis picks the middle of the far plane on that
// axis, not a corner.
float Sign(float value) { return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f); }
}  // namespace

void Camera::Register(ComponentRegistry& registry) {
  registry.RegisterComponent<Camera>("Camera")
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("rect", &Camera::rect)
      .Field("depth", &Camera::depth)
      .Field("invertCulling", &Camera::invertCulling)
      .Field("skybox", &Camera::skybox);
}

Camera* Camera::main(const World& world) {
  return world.FindObjectOfTypeWhere<Camera>(
      [](const Camera& camera) { return camera.enabled() && camera.gameObject().CompareTag("MainCamera"); });
}

std::vector<Camera*> Camera::allCameras(const World& world) {
  std::vector<Camera*> cameras;
  for (Camera* camera : world.FindObjectsOfType<Camera>()) {
    if (camera->enabled()) cameras.push_back(camera);
  }
  // The sort must be stable: cameras of equal depth keep the order in which the world listed them.
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return cameras;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  if (hasWorldToCamera_) {
    return worldToCamera_;
  }
  // Unit scale keeps a scaled object from stretching the view.
  return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::One()).Inverse();
}

// While the override is set, moving the object no longer moves the view; a caller that wants both
// must set the matrix again.
void Camera::SetWorldToCameraMatrix(const Matrix4x4& matrix) {
  worldToCamera_ = matrix;
  hasWorldToCamera_ = true;
}

void Camera::ResetWorldToCameraMatrix() { hasWorldToCamera_ = false; }

Matrix4x4 Camera::projectionMatrix() const {
  if (hasProjection_) {
    return projection_;
  }
  if (orthographic) {
    const float halfHeight = orthographicSize;
    // Size 5 at an aspect of 2 shows 10 units of height and 20 of width.
    const float halfWidth = halfHeight * aspect();
    return Matrix4x4::Ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, nearClipPlane, farClipPlane);
  }
  return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

void Camera::SetProjectionMatrix(const Matrix4x4& matrix) {
  projection_ = matrix;
  hasProjection_ = true;
}

void Camera::ResetProjectionMatrix() { hasProjection_ = false; }

// Only row 2 changes, so x, y and w of a projected point, and with them its place on the screen,
// stay the same; depth values do change.
Matrix4x4 Camera::CalculateObliqueMatrix(const Vector4& clipPlane) const {
  // The near plane of OpenGL clip space is z + w = 0, so row 2 becomes a multiple of the plane
  // minus row 3. The multiple puts the far frustum corner opposite the plane on the new far plane.
  Matrix4x4 projection = projectionMatrix();
  // This corner has clip w = 1. With the scale 2 / along the new row gives it z = 2 - 1 = 1, which
  // is exactly the far plane, while points on clipPlane get z = -w, the near plane.
  const Vector4 farCorner = projection.Inverse() * Vector4{Sign(clipPlane.x), Sign(clipPlane.y), 1.0f, 1.0f};
  const float along = Vector4::Dot(clipPlane, farCorner);
  // The plane passes through the chosen corner, or is all zero, so no finite scale exists and the
  // ordinary projection is returned.
  if (std::fabs(along) < 1e-8f) {
    return projection;
  }
  const Vector4 scaled = clipPlane * (2.0f / along);
  projection.SetRow(2, scaled - projection.GetRow(3));
  return projection;
}

float Camera::aspect() const {
  if (hasAspect_) {
    return aspect_;
  }
  const Rect pixels = pixelRect();
  // A target without height, such as an empty rect, counts as square, which avoids a division by
  // zero.
  return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

// Zero or a negative value drops the override, and aspect() follows the pixel rectangle again.
void Camera::SetAspect(float aspect) {
  aspect_ = aspect;
  hasAspect_ = aspect > 0.0f;
}

Rect Camera::pixelRect() const {
  const Screen& surface = Screen::Of(world());
  const float width = static_cast<float>(targetTexture ? targetTexture->width() : surface.width());
  const float height = static_cast<float>(targetTexture ? targetTexture->height() : surface.height());
  const float x0 = std::clamp(rect.x, 0.0f, 1.0f) * width;
  const float y0 = std::clamp(rect.y, 0.0f, 1.0f) * height;
  // The edges are clamped, not the size, so a rect hanging over the border is cut off: x = -0.25
  // with width 0.5 on 800 pixels covers 0 to 200.
  const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f) * width;
  const float y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f) * height;
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

// The returned z is the camera-space distance, not clip depth, so ViewportToWorldPoint can take
// the result back.
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
  const Vector4 clip = projectionMatrix() * Vector4::FromVector3(view, 1.0f);
  // A point with w near 0, such as one level with a perspective camera, has no finite projection;
  // the middle of the view stands in for it.
  if (std::fabs(clip.w) < 1e-12f) {
    return {0.5f, 0.5f, view.z};
  }
  return {(clip.x / clip.w) * 0.5f + 0.5f, (clip.y / clip.w) * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector3 viewport = WorldToViewportPoint(world);
  const Rect pixels = pixelRect();
  return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  // Clip-space depth of a point viewport.z in front of the camera, from the projection itself.
  const Matrix4x4 projection = projectionMatrix();
  // A point on the view axis is enough, because depth in the built-in projections depends on z
  // alone. The result is the NDC depth the inverse projection needs.
  const Vector4 onAxis = projection * Vector4{0.0f, 0.0f, viewport.z, 1.0f};
  const float ndcZ = std::fabs(onAxis.w) > 1e-12f ? onAxis.z / onAxis.w : 0.0f;
  // Maps 0..1 to -1..1, so a viewport x of 0.75 becomes 0.5.
  const Vector3 ndc{viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f, ndcZ};
  const Vector3 view = projection.Inverse().MultiplyPoint(ndc);
  return worldToCameraMatrix().Inverse().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  const Rect pixels = pixelRect();
  // Inverts WorldToScreenPoint, including the rectangle's offset; an empty rectangle gives 0
  // instead of a division by zero.
  const float u = pixels.width > 0.0f ? (screen.x - pixels.x) / pixels.width : 0.0f;
  const float v = pixels.height > 0.0f ? (screen.y - pixels.y) / pixels.height : 0.0f;
  return ViewportToWorldPoint({u, v, screen.z});
}

void Camera::Render() {
  // Without a render service in the world the call does nothing.
  if (RenderService* service = world().GetService<RenderService>()) {
    service->RenderCamera(*this);
  }
}

}  // namespace engine
