/*
 * Draws the scene mirrored in the object's plane into a texture, just before a camera renders the
 * object, and hands that texture to the object's material. The plane passes through the object's
 * position with its local up as normal. Each viewing camera gets its own disabled helper camera,
 * found by instance ID, while one texture serves them all and holds the picture of the latest
 * call. Both are made on demand and released on disable, so enabling the object again simply
 * rebuilds them.
 */
#include "visual/MirrorReflection.h"

#include <cmath>
#include <string>

#include "platform/data/ComponentRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace vorn {

using engine::Matrix4x4;
using engine::Vector3;
using engine::Vector4;

namespace {
/// Bit of the water layer, never drawn into a reflection.
constexpr int kWaterLayerBit = 1 << 4;
}  // namespace

void MirrorReflection::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<MirrorReflection>("MirrorReflection")
      .Field("m_DisablePixelLights", &MirrorReflection::m_DisablePixelLights)
      .Field("m_TextureSize", &MirrorReflection::m_TextureSize)
      .Field("m_ClipPlaneOffset", &MirrorReflection::m_ClipPlaneOffset)
      .Field("m_ReflectLayers", &MirrorReflection::m_ReflectLayers);
}

float MirrorReflection::sgn(float a) {
  if (a > 0.0f) return 1.0f;
  if (a < 0.0f) return -1.0f;
  return 0.0f;
}

// Null means either that no helper was made for this camera or that its handle no longer resolves;
// CreateMirrorObjects then makes a new one and replaces the entry.
engine::Camera* MirrorReflection::ReflectionCameraFor(const engine::Camera& source) const {
  const auto found = m_ReflectionCameras.find(source.GetInstanceID());
  return found == m_ReflectionCameras.end() ? nullptr : found->second.Get();
}

engine::Camera* MirrorReflection::CreateMirrorObjects(engine::Camera& currentCamera) {
  // This check comes before the camera lookup, so a changed size takes effect even when the helper
  // camera already exists.
  if (!m_ReflectionTexture || m_OldReflectionTextureSize != m_TextureSize) {
    m_ReflectionTexture = std::make_shared<engine::RenderTexture>(m_TextureSize, m_TextureSize, 16);
    m_ReflectionTexture->SetName("__MirrorReflection" + std::to_string(GetInstanceID()));
    m_ReflectionTexture->wrapMode = engine::WrapMode::Clamp;
    m_OldReflectionTextureSize = m_TextureSize;
  }
  if (engine::Camera* existing = ReflectionCameraFor(currentCamera)) return existing;
  engine::GameObject& object = world().CreateGameObject("Mirror Refl Camera id" + std::to_string(GetInstanceID()) +
                                                        " for " + std::to_string(currentCamera.GetInstanceID()));
  auto* reflection = object.AddComponent<engine::Camera>();
  reflection->SetEnabled(false);  // draws only when the mirror asks
  object.transform().SetPositionAndRotation(transform().position(), transform().rotation());
  m_ReflectionCameras[currentCamera.GetInstanceID()] = reflection;
  return reflection;
}

// Runs on each reflection, so changes to the source camera carry over. The culling mask, target
// and final projection are set by OnWillRenderObject instead.
void MirrorReflection::UpdateCameraModes(const engine::Camera& src, engine::Camera& dest) {
  dest.clearFlags = src.clearFlags;
  dest.backgroundColor = src.backgroundColor;
  if (src.clearFlags == engine::CameraClearFlags::Skybox) {
    // The source's own sky when it has one; none draws the scene's sky.
    dest.skybox = src.skybox;
  }
  dest.farClipPlane = src.farClipPlane;
  dest.nearClipPlane = src.nearClipPlane;
  dest.orthographic = src.orthographic;
  dest.fieldOfView = src.fieldOfView;
  dest.SetAspect(src.aspect());
  dest.orthographicSize = src.orthographicSize;
}

// Mirrors points in the plane n.p + w = 0, and needs n to be of unit length. For the plane (0, 1,
// 0, -2), which is y = 2, row 1 becomes y' = -y + 4, so a point at height 5 lands at -1, as far
// below the plane as it was above.
Matrix4x4 MirrorReflection::CalculateReflectionMatrix(const Vector4& plane) {
  Matrix4x4 r;
  const float n[3] = {plane.x, plane.y, plane.z};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) r(row, col) = (row == col ? 1.0f : 0.0f) - 2.0f * n[row] * n[col];
    r(row, 3) = -2.0f * plane.w * n[row];
  }
  r(3, 0) = r(3, 1) = r(3, 2) = 0.0f;
  r(3, 3) = 1.0f;
  return r;
}

// Gives the plane in the camera's space as a normal and a distance, with w chosen so that the
// offset point satisfies the plane equation. `sideSign` of -1 would describe the opposite side.
Vector4 MirrorReflection::CameraSpacePlane(const engine::Camera& cam, Vector3 pos, Vector3 normal, float sideSign) const {
  const Vector3 offsetPos = pos + normal * m_ClipPlaneOffset;
  const Matrix4x4 m = cam.worldToCameraMatrix();
  const Vector3 cpos = m.MultiplyPoint(offsetPos);
  const Vector3 cnormal = m.MultiplyVector(normal).Normalized() * sideSign;
  return {cnormal.x, cnormal.y, cnormal.z, -Vector3::Dot(cpos, cnormal)};
}

void MirrorReflection::OnWillRenderObject(engine::Camera& camera) {
  auto* renderer = gameObject().GetComponent<engine::Renderer>();
  if (!enabled() || !renderer || !renderer->enabled() || !renderer->sharedMaterial) return;
  // A call that arrives while Render below is running returns here, so reflections do not nest.
  // From the next line on, any added early return must first clear the flag and restore the pixel
  // light count.
  if (s_InsideRendering) return;
  s_InsideRendering = true;

  engine::Camera* reflectionCamera = CreateMirrorObjects(camera);
  const Vector3 pos = transform().position();
  const Vector3 normal = transform().rotation() * Vector3::Up();
  const int oldPixelLightCount = engine::QualitySettings::pixelLightCount();
  if (m_DisablePixelLights) engine::QualitySettings::SetPixelLightCount(0);

  UpdateCameraModes(camera, *reflectionCamera);

  // The offset shifts the mirror plane along its normal: at height 2 facing up with an offset of
  // 0.07, d is -2.07 and the plane lies at 2.07. CameraSpacePlane applies the same shift, so both
  // planes agree.
  const float d = -Vector3::Dot(normal, pos) - m_ClipPlaneOffset;
  const Matrix4x4 reflection = CalculateReflectionMatrix({normal.x, normal.y, normal.z, d});
  const Vector3 sourcePos = camera.transform().position();
  const Vector3 newpos = reflection.MultiplyPoint(sourcePos);
  // World points are mirrored first and then seen through the source camera's view. This must be
  // set before CameraSpacePlane, which reads the matrix back.
  reflectionCamera->SetWorldToCameraMatrix(camera.worldToCameraMatrix() * reflection);

  const Vector4 clipPlane = CameraSpacePlane(*reflectionCamera, pos, normal, 1.0f);
  // The oblique projection puts the near plane on the mirror, so that things behind the surface do
  // not show up in the reflection.
  reflectionCamera->SetProjectionMatrix(camera.CalculateObliqueMatrix(clipPlane));
  // A mask of 31 becomes 15, as the water bit (16) is cleared whatever the setting says.
  reflectionCamera->cullingMask = m_ReflectLayers & ~kWaterLayerBit;
  reflectionCamera->targetTexture = m_ReflectionTexture;

  // Mirrored, front faces turn into back faces: the winding is inverted while it draws.
  reflectionCamera->invertCulling = true;
  engine::Transform& eye = reflectionCamera->transform();
  eye.SetPosition(newpos);
  const Vector3 euler = camera.transform().eulerAngles();
  eye.SetEulerAngles({0.0f, euler.y, euler.z});
  reflectionCamera->Render();
  eye.SetPosition(sourcePos);

  for (const std::shared_ptr<engine::Material>& material : {renderer->sharedMaterial}) {
    // Materials without the property are left alone. The material is the shared one, so other
    // renderers using it get this texture as well.
    if (material && material->HasProperty("_ReflectionTex")) material->SetTexture("_ReflectionTex", m_ReflectionTexture);
  }
  // The count is a global quality setting, so it must be put back before the source camera goes on
  // drawing.
  if (m_DisablePixelLights) engine::QualitySettings::SetPixelLightCount(oldPixelLightCount);
  s_InsideRendering = false;
}

void MirrorReflection::OnDisable() {
  m_ReflectionTexture.reset();
  m_OldReflectionTextureSize = 0;
  for (auto& [source, reflection] : m_ReflectionCameras) {
    // Helpers that are already gone are skipped. The map is cleared only after the loop, so it
    // does not change while being walked.
    if (engine::Camera* camera = reflection.Get()) world().DestroyImmediate(camera->gameObject());
  }
  m_ReflectionCameras.clear();
}

}  // namespace vorn
