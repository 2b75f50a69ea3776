#include "platform/render/detail/RenderServiceImpl.h"

// One camera: its renderers and lights, the clear, the sky, the opaque and transparent draws and
// the image effects.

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

void RenderService::Impl::DrawCamera(Camera& camera) {
  if (!world) return;
  const Rect pixels = camera.pixelRect();
  const Rect rounded{std::round(pixels.x), std::round(pixels.y), std::round(pixels.width), std::round(pixels.height)};
  // A screen camera draws at the render scale; a texture's camera at the texture's size.
  const Rect viewport = camera.targetTexture ? rounded : ScreenViewport(rounded, Screen::Of(camera.world()));
  if (viewport.width < 1 || viewport.height < 1) return;

  const CameraView view = CameraView::Of(camera);
  const std::vector<Renderer*> visibleLayer = RenderersOnCameraLayers(camera);
  // Before this camera binds anything: the hooks may draw cameras of their own (a mirror).
  NotifyWillRender(camera, view, visibleLayer);
  ++cameraStamp;
  look = &RenderSettings::Of(*world);
  detail::GlSurface& target = camera.targetTexture ? textures.SurfaceOf(camera.targetTexture) : screen;
  const std::shared_ptr<Material> skyMaterial = SkyOf(camera);  // held while the camera draws
  const Material& sky = *skyMaterial;
  const SunState sun = PrepareSun(camera, visibleLayer);
  const std::vector<PointLightData> lights = NearestPointLights(view.position);
  DrawLists lists = CollectDrawItems(camera, view, visibleLayer);
  // A frame queued for the swap is shown before this one draws into the window's buffers. The swap
  // waits until the driver finished that frame, so it comes as late as it can: after this camera's
  // shadow map and culling, which the driver works on meanwhile (a screen picture of its own goes
  // into the window only when presented).
  if (&target == &screen && screen.isDefaultFramebuffer()) window.PresentQueued();
  BindAndClear(camera, target, viewport);
  DrawScene(camera, target, view, lists, sun, lights, sky);
  ApplyEffects(camera, target, viewport);
  glDisable(GL_SCISSOR_TEST);
  if (&target != &screen) target.Resolve();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

CameraView CameraView::Of(const Camera& camera) {
  CameraView v;
  v.view = camera.worldToCameraMatrix();
  v.viewProj = camera.projectionMatrix() * v.view;
  v.frustum = Frustum::Of(v.viewProj);
  v.position = v.view.Inverse().MultiplyPoint3x4(Vector3::Zero());
  return v;
}

void RenderService::Impl::NotifyWillRender(Camera& camera, const CameraView& view,
                                           const std::vector<Renderer*>& visibleLayer) {
  for (Renderer* renderer : visibleLayer) {
    if (!view.frustum.Sees(renderer->bounds())) continue;
    // A copy: a hook may add or remove components.
    const std::vector<Component*> beside = renderer->gameObject().AllComponents();
    for (Component* component : beside) component->NotifyWillRender(camera);
  }
}

std::vector<Renderer*> RenderService::Impl::RenderersOnCameraLayers(const Camera& camera) const {
  std::vector<Renderer*> visibleLayer;
  for (Renderer* renderer : world->FindObjectsOfType<Renderer>()) {
    if (renderer->enabled() && ((camera.cullingMask >> renderer->gameObject().layer()) & 1)) {
      visibleLayer.push_back(renderer);
    }
  }
  return visibleLayer;
}

std::shared_ptr<Material> RenderService::Impl::SkyOf(const Camera& camera) const {
  return camera.skybox ? camera.skybox : (look->skybox ? look->skybox : RenderSettings::DefaultSkybox());
}

std::vector<PointLightData> RenderService::Impl::NearestPointLights(const Vector3& cameraPosition) const {
  std::vector<Light*> points;
  for (Light* light : world->FindObjectsOfType<Light>()) {
    if (light->enabled() && light->type == LightType::Point) points.push_back(light);
  }
  std::stable_sort(points.begin(), points.end(), [&](const Light* a, const Light* b) {
    return (a->transform().position() - cameraPosition).SqrMagnitude() <
           (b->transform().position() - cameraPosition).SqrMagnitude();
  });
  const size_t count = std::min<size_t>(points.size(), static_cast<size_t>(std::min(QualitySettings::pixelLightCount(), kMaxPointLights)));
  std::vector<PointLightData> lights;
  for (size_t i = 0; i < count; ++i) {
    lights.push_back({points[i]->transform().position(), points[i]->color * points[i]->intensity, points[i]->range});
  }
  return lights;
}

void RenderService::Impl::BindAndClear(const Camera& camera, detail::GlSurface& target, const Rect& viewport) {
  target.BindForDrawing();
  glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y), static_cast<GLsizei>(viewport.width),
             static_cast<GLsizei>(viewport.height));
  glEnable(GL_SCISSOR_TEST);
  glScissor(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y), static_cast<GLsizei>(viewport.width),
            static_cast<GLsizei>(viewport.height));
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
      glClear(GL_DEPTH_BUFFER_BIT);  // the sky is drawn after the opaque objects, where they left the far depth
      break;
    case CameraClearFlags::SolidColor: {
      const Color c = camera.backgroundColor;
      glClearColor(c.r, c.g, c.b, c.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }
}

DrawLists RenderService::Impl::CollectDrawItems(Camera& camera, const CameraView& view,
                                                const std::vector<Renderer*>& visibleLayer) {
  DrawLists lists;
  for (Renderer* renderer : visibleLayer) {
    RenderGeometry geometry = renderer->GeometryFor(camera);
    if (!geometry.mesh || geometry.mesh->triangles().empty()) continue;
    const Bounds bounds = renderer->bounds();
    const Bounds box = geometry.worldSpace ? geometry.mesh->bounds() : bounds;
    if (!view.frustum.Sees(box) || !renderer->DrawnFrom(view.position, bounds)) continue;
    const Material* material = renderer->sharedMaterial ? renderer->sharedMaterial.get() : DefaultMaterial().get();
    const Vector3 closest = Vector3::Min(Vector3::Max(view.position, box.Min()), box.Max());
    DrawItem item{renderer, material, std::move(geometry), (box.center - view.position).Magnitude(),
                  (closest - view.position).Magnitude(), box};
    (material->shader().blend() == BlendMode::Opaque ? lists.opaque : lists.transparent).push_back(std::move(item));
  }
  std::stable_sort(lists.transparent.begin(), lists.transparent.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
  // Opaque objects near to far: the depth test then rejects hidden pixels before they are shaded.
  // What the camera stands inside (the track's ground around it) goes after everything else:
  // its distance says nothing, and what stands on it hides it, not the other way round.
  std::stable_sort(lists.opaque.begin(), lists.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    const bool aAround = a.nearest <= 0.0f;
    const bool bAround = b.nearest <= 0.0f;
    if (aAround != bAround) return bAround;
    return a.nearest < b.nearest;
  });
  return lists;
}

void RenderService::Impl::DrawScene(const Camera& camera, const detail::GlSurface& target, const CameraView& view,
                                    const DrawLists& lists, const SunState& sun,
                                    const std::vector<PointLightData>& lights, const Material& sky) {
  // A view that mirrors the world (negative determinant) turns the winding around, and so
  // does the camera's own switch.
  const bool mirrored = view.view.Determinant() < 0.0f;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace((camera.invertCulling != mirrored) ? GL_CCW : GL_CW);
  glDisable(GL_BLEND);
  // Into a multisampled picture the sky goes first, over everything and once per pixel: drawn
  // behind the objects it would pay for every sample it fills. Into a plain picture it goes last,
  // only where nothing was drawn.
  const bool skyFirst = camera.clearFlags == CameraClearFlags::Skybox && target.samples() > 0;
  if (skyFirst) DrawSky(camera, sky, view.viewProj, sun, true);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  for (const DrawItem& item : lists.opaque) Draw(item, camera, view.viewProj, sun, lights, sky);
  if (camera.clearFlags == CameraClearFlags::Skybox && !skyFirst) DrawSky(camera, sky, view.viewProj, sun, false);
  glEnable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  for (const DrawItem& item : lists.transparent) Draw(item, camera, view.viewProj, sun, lights, sky);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void RenderService::Impl::DrawSky(const Camera& camera, const Material& sky, const Matrix4x4& viewProj,
                                  const SunState& sun, bool underEverything) {
  detail::GlProgram* program = ProgramFor(sky.shader());
  if (!program) return;
  if (underEverything) {
    // Every sample of a pixel takes the one colour: rasterised once per pixel, not per sample.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_MULTISAMPLE);
  } else {
    // Only where nothing was drawn: the sky sits at the far depth (1.0), the value depth is cleared to.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  }
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  program->Use();
  SetMatrix(program->Uniform("_InverseViewProj"), viewProj.Inverse());
  SetVec3(program->Uniform("_CameraPos"), camera.worldToCameraMatrix().Inverse().MultiplyPoint3x4(Vector3::Zero()));
  SetVec3(program->Uniform("_SunDir"), sun.direction);
  SetColor(program->Uniform("_SunColor"), sun.color);
  SetMaterialUniforms(*program, sky, nullptr);
  FullScreenTriangle();
  glEnable(GL_MULTISAMPLE);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

void RenderService::Impl::ApplyEffects(Camera& camera, detail::GlSurface& target, const Rect& viewport) {
  std::vector<const Material*> effects;
  for (ImageEffect* effect : camera.gameObject().GetComponents<ImageEffect>()) {
    if (effect->enabled() && effect->material) effects.push_back(effect->material.get());
  }
  if (effects.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  for (auto& temp : effectTemp) temp.Ensure(target.width(), target.height(), 0, false);
  // Copy (and resolve) the picture, then run each effect from one buffer into the other; the
  // last one writes into the camera's rectangle of the target.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target.drawFbo());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, effectTemp[0].resolvedFbo());
  glBlitFramebuffer(0, 0, target.width(), target.height(), 0, 0, target.width(), target.height(),
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  int source = 0;
  for (size_t i = 0; i < effects.size(); ++i) {
    const bool last = i + 1 == effects.size();
    if (last) {
      target.BindForDrawing();
      glEnable(GL_SCISSOR_TEST);
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, effectTemp[1 - source].resolvedFbo());
    }
    glViewport(0, 0, target.width(), target.height());
    detail::GlProgram* program = ProgramFor(effects[i]->shader());
    if (!program) continue;
    program->Use();
    SetMaterialUniforms(*program, *effects[i], nullptr);
    // The picture replaces whatever _MainTex the material holds.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, effectTemp[source].colorTexture());
    glUniform1i(program->Uniform("_MainTex"), 0);
    FullScreenTriangle();
    source = 1 - source;
  }
  glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y), static_cast<GLsizei>(viewport.width),
             static_cast<GLsizei>(viewport.height));
}


}  // namespace engine
