#pragma once
// Draws the objects it sees into the screen or into a render texture.
//
// Camera space is the engine's frame seen from the camera: x right, y up, z
// forward (the camera looks down +z). projectionMatrix maps it into OpenGL
// clip space (near plane to NDC z -1, far plane to +1).
//
// Enabled cameras draw every frame, in order of `depth` (lower first); one with
// a targetTexture draws into it before the screen cameras. A disabled camera
// draws only when asked (Render()). Headless runs compute every matrix and
// draw nothing.

#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "platform/scene/Component.h"

namespace engine {

class ComponentRegistry;
class Material;
class RenderTexture;

/// What a camera does with the picture before it draws (values as stored in scene files).
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera final : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  /// The first enabled camera on an active object tagged "MainCamera", or nullptr.
  static Camera* main(const World& world);
  /// Every enabled camera on an active object, in drawing order (depth, then creation order).
  static std::vector<Camera*> allCameras(const World& world);

  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
  /// Bit n set: objects on layer n are drawn.
  int cullingMask = -1;
  bool orthographic = false;
  /// Half the view height in world units (orthographic).
  float orthographicSize = 5.0f;
  /// Vertical field of view in degrees (perspective).
  float fieldOfView = 60.0f;
  /// Distances in world units along the view direction.
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  /// Part of the target drawn into, normalised, from the bottom left: (0, 0, 1, 1) is all of it.
  Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
  /// Drawing order: lower first.
  float depth = 0.0f;
  /// Swaps front and back faces (for mirrored views).
  bool invertCulling = false;
  /// Draws into this texture instead of the screen.
  std::shared_ptr<RenderTexture> targetTexture;
  /// Sky drawn behind everything with the Skybox clear flag; none uses RenderSettings::skybox.
  std::shared_ptr<Material> skybox;

  // ---- matrices ----
  /// World to camera space: the inverse of the camera's position and rotation (scale ignored),
  /// or the matrix set with SetWorldToCameraMatrix.
  Matrix4x4 worldToCameraMatrix() const;
  void SetWorldToCameraMatrix(const Matrix4x4& matrix);
  void ResetWorldToCameraMatrix();
  /// Camera to clip space from the settings above and aspect(), or the matrix set.
  Matrix4x4 projectionMatrix() const;
  void SetProjectionMatrix(const Matrix4x4& matrix);
  void ResetProjectionMatrix();
  /// The projection with its near plane replaced by `clipPlane` (camera space, (nx, ny, nz, d):
  /// points with nx*x + ny*y + nz*z + d >= 0 are kept); the far plane is moved to keep the frustum.
  Matrix4x4 CalculateObliqueMatrix(const Vector4& clipPlane) const;

  /// Width / height of the pixel rectangle, or the value set with SetAspect.
  float aspect() const;
  void SetAspect(float aspect);
  /// The drawn rectangle in pixels of the target (origin bottom left).
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  // ---- points ----
  /// World point to pixels (origin bottom left) and z = distance in front of the camera (world units).
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  /// World point to (0..1, 0..1) over the camera's rectangle, z as above.
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  /// Inverse of WorldToViewportPoint.
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;

  /// Draws now (into targetTexture, or the screen), also when the camera is disabled. Nothing
  /// happens headless.
  void Render();

 private:
  bool hasWorldToCamera_ = false;
  bool hasProjection_ = false;
  bool hasAspect_ = false;
  Matrix4x4 worldToCamera_;
  Matrix4x4 projection_;
  float aspect_ = 1.0f;
};

}  // namespace engine
