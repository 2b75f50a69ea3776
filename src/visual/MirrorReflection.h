#pragma once
// A flat surface that reflects the scene (a mirror, a wet floor, the showroom floor). Whenever a
// camera is about to draw the surface, the scene is drawn mirrored about the surface's plane (the
// plane through the object's position with its up direction as normal) into a square texture by
// a hidden reflection camera kept per source camera, with an oblique near plane on the surface so
// nothing below it shows; the texture goes to the surface's materials as "_ReflectionTex" (the
// "Vorn/Mirror Surface" shader samples it in screen space).
//
// A mirror seen inside a reflection is not reflected again: while any mirror draws its
// reflection (s_InsideRendering) every other mirror's pass is skipped.

#include <map>
#include <memory>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class RenderTexture;
}  // namespace engine

namespace vorn {

class MirrorReflection : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void OnWillRenderObject(engine::Camera& camera) override;
  void OnDisable() override;

  /// Draw the reflection with per-pixel (point) lights off.
  bool m_DisablePixelLights = true;
  /// Reflection texture width and height (pixels).
  int m_TextureSize = 256;
  /// Offset of the clipping plane along the surface normal (m).
  float m_ClipPlaneOffset = 0.07f;
  /// Layers drawn into the reflection (all).
  int m_ReflectLayers = -1;

  /// The shared reflection target (none until the first pass).
  const std::shared_ptr<engine::RenderTexture>& reflectionTexture() const { return m_ReflectionTexture; }
  /// The hidden reflection camera made for a source camera, or nullptr.
  engine::Camera* ReflectionCameraFor(const engine::Camera& source) const;
  int reflectionCameraCount() const { return static_cast<int>(m_ReflectionCameras.size()); }

  /// True while any mirror draws its reflection.
  static inline bool s_InsideRendering = false;

  /// Makes the texture (again, when its size changed) and the source camera's reflection camera.
  engine::Camera* CreateMirrorObjects(engine::Camera& currentCamera);
  static void UpdateCameraModes(const engine::Camera& src, engine::Camera& dest);
  /// Reflection about the plane n·x + d = 0, plane = (n, d).
  static engine::Matrix4x4 CalculateReflectionMatrix(const engine::Vector4& plane);
  /// The plane through `pos` with `normal` (world) in the camera's view space, facing `sideSign`.
  engine::Vector4 CameraSpacePlane(const engine::Camera& cam, engine::Vector3 pos, engine::Vector3 normal,
                                   float sideSign) const;
  static float sgn(float a);

 private:
  /// Source camera -> reflection camera.
  std::map<int, engine::Handle<engine::Camera>> m_ReflectionCameras;  ///< by the source camera's instance id
  std::shared_ptr<engine::RenderTexture> m_ReflectionTexture;
  int m_OldReflectionTextureSize = 0;
};

}  // namespace vorn
