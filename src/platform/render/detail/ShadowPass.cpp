#include "platform/render/detail/RenderServiceImpl.h"

// The sun of a camera and its shadow map.

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/render/Texture2D.h"
#include "platform/render/detail/GlMeshCache.h"
#include "platform/render/detail/GlProgram.h"
#include "platform/render/detail/GlShaderSources.h"
#include "platform/render/detail/GlSurface.h"
#include "platform/render/detail/GlTextureCache.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/window/Screen.h"
#include "platform/window/Window.h"

namespace engine {

namespace {
/// False when neither a caster nor any shadow it throws can be in the camera's view: the caster
/// swept along the sunlight down to well below its own foot (the ground under a tree on a bank
/// may lie lower), as far as the shadow map reaches towards the sun. A car behind the camera,
/// whose shadow falls behind it too, is not drawn into the map.
bool ShadowSeenBy(const Frustum& view, const Bounds& caster, const Vector3& sunDirection) {
  if (view.Sees(caster)) return true;
  if (sunDirection.y > -0.05f) return true;  // a sun at the horizon throws shadows too long to bound
  constexpr float kDropBelowFoot = 10.0f;      // m
  constexpr float kLongestShadow = 200.0f;     // m, the map's depth towards the sun
  const float drop = caster.Size().y + kDropBelowFoot;
  const float length = std::min(kLongestShadow, drop / -sunDirection.y);
  Bounds swept = caster;
  swept.Encapsulate(Bounds(caster.center + sunDirection * length, caster.Size()));
  return view.Sees(swept);
}
}  // namespace

SunState RenderService::Impl::PrepareSun(const Camera& camera, const std::vector<Renderer*>& renderers) {
  SunState sun;
  Light* light = Light::sun(*world);
  if (!light) return sun;
  sun.present = true;
  sun.direction = light->transform().forward().Normalized();
  sun.color = light->color * light->intensity;
  const float distance = QualitySettings::shadowDistance();
  if (light->shadows == LightShadows::None || QualitySettings::shadows() == ShadowQuality::Disable || distance <= 0) {
    return sun;
  }
  sun.shadowOn = true;
  sun.soft = light->shadows == LightShadows::Soft && QualitySettings::shadows() == ShadowQuality::All;
  sun.softLookups = QualitySettings::softShadowLookups();
  sun.strength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
  sun.bias = light->shadowBias;
  // At the render-scale floor the frame is too slow even at the smallest picture: the shadow map
  // halves (not below 512 texels), which the small picture hardly shows; it is one of the larger
  // fixed costs left on a software rasteriser.
  constexpr int kSmallestSteppedShadowMap = 512;
  int size = QualitySettings::shadowResolution();
  if (resolution.atFloor() && size > kSmallestSteppedShadowMap) {
    size = std::max(kSmallestSteppedShadowMap, size / 2);
  }

  // A square around the part of the view within shadowDistance, seen along the sun, moved in
  // whole texels so shadow edges do not crawl while the camera moves.
  const Matrix4x4 cameraToWorld = camera.worldToCameraMatrix().Inverse();
  const Vector3 eye = cameraToWorld.MultiplyPoint3x4(Vector3::Zero());
  const Vector3 forward = cameraToWorld.MultiplyVector(Vector3::Forward()).Normalized();
  const float radius = distance * 0.6f;
  const Vector3 centre = eye + forward * (distance * 0.5f);
  const Matrix4x4 lightView = Matrix4x4::Rotate(Quaternion::LookRotation(sun.direction,
                                  std::fabs(sun.direction.y) > 0.99f ? Vector3::Forward() : Vector3::Up())).Transpose();
  Vector3 c = lightView.MultiplyPoint3x4(centre);
  const float texel = 2.0f * radius / static_cast<float>(size);
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  // Casters up to 200 units towards the sun still throw their shadow into the square.
  const Matrix4x4 lightProj = Matrix4x4::Ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                               c.z - radius - 200.0f, c.z + radius);
  sun.shadowMatrix = lightProj * lightView;
  sun.shadowVolume = Frustum::Of(sun.shadowMatrix);
  sun.texel = 1.0f / static_cast<float>(size);
  if (size != shadowSize) {
    if (!shadowFbo) {
      glGenFramebuffers(1, &shadowFbo);
      glGenTextures(1, &shadowTexture);
    }
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    // 16-bit depth: the map spans at most a few hundred metres along the sun, so a step stays
    // below a centimetre (well inside the bias), and a software rasteriser writes and filters
    // half the bytes of a 24-bit map.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    shadowSize = size;
  }
  DrawShadowMap(sun.shadowMatrix, sun.direction, renderers, camera);
  return sun;
}

void RenderService::Impl::DrawShadowMap(const Matrix4x4& lightViewProj, const Vector3& sunDirection,
                                        const std::vector<Renderer*>& renderers, const Camera& camera) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(0, 0, shadowSize, shadowSize);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Both faces: thin casters (planes, quads) throw shadows from either side.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  shadowProgram->Use();
  SetMatrix(shadowProgram->Uniform("_ViewProj"), lightViewProj);
  const int objectLocation = shadowProgram->Uniform("_ObjectToWorld");
  const Frustum frustum = Frustum::Of(lightViewProj);
  struct Caster {
    Renderer* renderer;
    RenderGeometry geometry;
    Bounds box;
  };
  std::vector<Caster> casters;
  const Vector3 eye = camera.worldToCameraMatrix().Inverse().MultiplyPoint3x4(Vector3::Zero());
  const Frustum view = Frustum::Of(camera.projectionMatrix() * camera.worldToCameraMatrix());
  // The two lowest bottoms (m) of everything drawn, so each object knows the lowest of the others.
  float lowest = std::numeric_limits<float>::infinity();
  float secondLowest = lowest;
  for (Renderer* renderer : renderers) {
    const Bounds bounds = renderer->bounds();
    const float bottom = bounds.Min().y;
    if (bottom < lowest) {
      secondLowest = lowest;
      lowest = bottom;
    } else if (bottom < secondLowest) {
      secondLowest = bottom;
    }
    if (!renderer->castShadows || !renderer->DrawnFrom(eye, bounds)) continue;
    const Material* material = renderer->sharedMaterial ? renderer->sharedMaterial.get() : DefaultMaterial().get();
    if (!material->shader().lit()) continue;
    RenderGeometry geometry = renderer->GeometryFor(camera);
    if (!geometry.mesh) continue;
    const Bounds box = geometry.worldSpace ? geometry.mesh->bounds() : bounds;
    if (!frustum.Sees(box) || !ShadowSeenBy(view, box, sunDirection)) continue;
    casters.push_back({renderer, std::move(geometry), box});
  }
  constexpr float kFlat = 0.01f;  // m: thinner than this a caster cannot shade itself
  for (const Caster& caster : casters) {
    // A flat caster under everything else (a ground plane) has nothing to shade while the sun
    // shines from above: its shadow would fall only on what lies below it.
    const float othersBottom = caster.box.Min().y <= lowest ? secondLowest : lowest;
    if (sunDirection.y < 0.0f && caster.box.Size().y <= kFlat && caster.box.Max().y <= othersBottom + kFlat) continue;
    const detail::GlMesh* mesh = meshes.Get(caster.geometry.mesh);
    if (!mesh) continue;
    SetMatrix(objectLocation,
              caster.geometry.worldSpace ? Matrix4x4::Identity() : caster.renderer->transform().localToWorldMatrix());
    glBindVertexArray(mesh->vao);
    glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls;
    shadowTrianglesDrawn += mesh->indexCount / 3;
  }
  glBindVertexArray(0);
}


}  // namespace engine
