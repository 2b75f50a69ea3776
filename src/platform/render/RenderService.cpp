#include "platform/render/RenderService.h"

// ---------------------------------------------------------------------------
// Sections:
//   1. state of the service (programs, caches, surfaces, shadow map)
//   2. the frame: OnRender, present into the back buffer
//   3. one camera: clear, sky, shadows, renderers, image effects
//   4. the sun's shadow map
//   5. one draw: material values (shader default <- material <- property block)
//   6. reading pixels back, screenshots
// GL state every pass sets for itself: depth test LEQUAL, back faces culled,
// front faces clockwise (the engine's winding) unless the camera inverts it.
// ---------------------------------------------------------------------------

#include <epoxy/gl.h>
#include <stb_image_write.h>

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

Color32 PixelImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color32(0, 0, 0, 255);
  return pixels[static_cast<size_t>(y * width + x)];
}

namespace {

constexpr int kShadowUnit = 15;
constexpr int kMaxPointLights = 4;

const char* kCopyFragment = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D _MainTex;
void main() { fragColor = vec4(texture(_MainTex, vUv).rgb, 1.0); }
)";

// ---- 1. state ----

struct DrawItem {
  Renderer* renderer;
  const Material* material;
  RenderGeometry geometry;
  float distance;  ///< from the camera to the bounds centre (world units)
  float nearest;   ///< from the camera to the nearest point of the bounds (world units)
};

struct Frustum {
  Vector4 planes[6];
  bool Sees(const Bounds& box) const {
    const Vector3 min = box.Min();
    const Vector3 max = box.Max();
    for (const Vector4& p : planes) {
      const Vector3 far{p.x >= 0 ? max.x : min.x, p.y >= 0 ? max.y : min.y, p.z >= 0 ? max.z : min.z};
      if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0.0f) return false;
    }
    return true;
  }
  static Frustum Of(const Matrix4x4& viewProj) {
    Frustum f;
    const Vector4 r0 = viewProj.GetRow(0), r1 = viewProj.GetRow(1), r2 = viewProj.GetRow(2), r3 = viewProj.GetRow(3);
    f.planes[0] = r3 + r0;
    f.planes[1] = r3 - r0;
    f.planes[2] = r3 + r1;
    f.planes[3] = r3 - r1;
    f.planes[4] = r3 + r2;
    f.planes[5] = r3 - r2;
    return f;
  }
};

struct SunState {
  bool present = false;
  Vector3 direction = Vector3::Down();  ///< where the light travels
  Color color = Color::Black();
  bool shadowOn = false;
  bool soft = false;
  float strength = 0.0f;
  float bias = 0.0f;
  Matrix4x4 shadowMatrix;
  float texel = 0.0f;
};

struct PointLightData {
  Vector3 position;
  Color color;
  float range;
};

void SetColor(int location, Color c) {
  if (location >= 0) glUniform4f(location, c.r, c.g, c.b, c.a);
}
void SetVec3(int location, Vector3 v) {
  if (location >= 0) glUniform3f(location, v.x, v.y, v.z);
}
void SetMatrix(int location, const Matrix4x4& m) {
  if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, m.Data());
}

bool SetsTexture(const MaterialProperties& values) {
  for (const auto& [name, texture] : values.textures) {
    if (texture) return true;
  }
  return false;
}

Matrix4x4 NormalMatrixOf(const Matrix4x4& objectToWorld) { return objectToWorld.Inverse().Transpose(); }

std::shared_ptr<Material> DefaultMaterial() {
  static const std::shared_ptr<Material> material = std::make_shared<Material>(Shader::Find("Standard"));
  return material;
}

}  // namespace

struct RenderService::Impl {
  Window& window;
  std::map<std::string, std::unique_ptr<detail::GlProgram>, std::less<>> programs;
  std::unique_ptr<detail::GlProgram> shadowProgram;
  std::unique_ptr<detail::GlProgram> copyProgram;
  detail::GlMeshCache meshes;
  detail::GlTextureCache textures;
  detail::GlSurface screen;
  detail::GlSurface effectTemp[2];
  unsigned emptyVao = 0;
  unsigned shadowFbo = 0;
  unsigned shadowTexture = 0;
  int shadowSize = 0;
  unsigned long long cameraStamp = 0;
  int drawCalls = 0;
  bool warnedNoCamera = false;
  bool directResolveRefused = false;
  int appliedVSync = -1;     ///< QualitySettings::vSyncCount() last applied to the window
  /// Pictures the UI named by path (null: not found).
  std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> uiPictures;
  World* world = nullptr;

  explicit Impl(Window& w) : window(w) {
    glGenVertexArrays(1, &emptyVao);
    const detail::ShaderSource depth = detail::ShadowDepthSource();
    shadowProgram = std::make_unique<detail::GlProgram>("Hidden/Shadow Depth", depth.vertex, depth.fragment);
    const detail::ShaderSource sky = detail::BuiltInShaderSource("Hidden/Brightness");
    copyProgram = std::make_unique<detail::GlProgram>("Hidden/Copy", sky.vertex, kCopyFragment);
  }
  ~Impl() {
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    if (shadowTexture) glDeleteTextures(1, &shadowTexture);
  }

  /// The program of a shader with the given features, built on first use.
  detail::GlProgram* ProgramFor(const Shader& shader, detail::ShaderVariant variant = {}) {
    if (!shader.lit()) {
      variant.shadows = 0;
      variant.pointLights = 0;
    }
    std::string key = shader.name();
    key += '#';
    key += static_cast<char>('0' + variant.shadows);
    key += variant.fog ? 'f' : '-';
    key += static_cast<char>('0' + variant.pointLights);
    key += variant.textured ? 't' : '-';
    auto found = programs.find(key);
    if (found != programs.end()) {
      return found->second->valid() ? found->second.get() : nullptr;
    }
    const detail::ShaderSource source = detail::BuiltInShaderSource(shader.name(), variant);
    auto program = std::make_unique<detail::GlProgram>(shader.name(), source.vertex, source.fragment);
    detail::GlProgram* raw = program->valid() ? program.get() : nullptr;
    programs.emplace(std::move(key), std::move(program));
    return raw;
  }

  void Frame(World& world);
  void Present();
  void DrawCamera(Camera& camera);
  void DrawSky(const Camera& camera, const Material& sky, const Matrix4x4& viewProj, const SunState& sun,
               bool underEverything);
  void ApplyEffects(Camera& camera, detail::GlSurface& target, const Rect& viewport);
  SunState PrepareSun(const Camera& camera, const std::vector<Renderer*>& renderers);
  void DrawShadowMap(const Matrix4x4& lightViewProj, const Vector3& sunDirection, const std::vector<Renderer*>& renderers,
                     const Camera& camera);
  void Draw(const DrawItem& item, const Camera& camera, const Matrix4x4& viewProj, const SunState& sun,
            const std::vector<PointLightData>& lights, const Material& sky);
  void SetCameraUniforms(detail::GlProgram& program, const Camera& camera, const Matrix4x4& viewProj,
                         const SunState& sun, const std::vector<PointLightData>& lights, const Material& sky);
  void SetMaterialUniforms(detail::GlProgram& program, const Material& material, const MaterialPropertyBlock* block);
  void FullScreenTriangle() {
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls;
  }
};

// ---- 2. the frame ----

RenderService::RenderService(Window& window) : impl_(std::make_unique<Impl>(window)) {}
RenderService::~RenderService() = default;

void RenderService::OnRender(World& world) { impl_->Frame(world); }

void RenderService::RenderCamera(Camera& camera) {
  impl_->world = &camera.world();
  impl_->DrawCamera(camera);
}

int RenderService::drawCalls() const { return impl_->drawCalls; }

int RenderService::antiAliasingSamples() const { return impl_->screen.samples(); }

unsigned RenderService::UiTextureName(const TextureRef& texture) {
  if (texture.texture) return impl_->textures.Get(texture.texture, DefaultTexture::White);
  if (texture.path.empty()) return 0;
  auto found = impl_->uiPictures.find(texture.path);
  if (found == impl_->uiPictures.end()) {
    std::string path = texture.path;
    if (std::filesystem::path(path).extension().empty()) {
      for (const char* extension : {".png", ".jpg"}) {
        if (std::filesystem::exists(Resources::PathOf(path + extension))) {
          path += extension;
          break;
        }
      }
    }
    // Texture2D::Load logs a missing picture; the empty entry keeps it from being logged every frame.
    found = impl_->uiPictures.emplace(texture.path, Texture2D::Load(path)).first;
  }
  if (!found->second) return 0;
  return impl_->textures.Get(found->second, DefaultTexture::White);
}

void RenderService::Finish() const { glFinish(); }

void RenderService::Impl::Frame(World& frameWorld) {
  world = &frameWorld;
  drawCalls = 0;
  if (const int vSync = QualitySettings::vSyncCount(); vSync != appliedVSync) {
    // Applied once per change: a driver that refuses (logged by the window) is not asked every frame.
    const bool wanted = window.vsyncAllowed() && vSync > 0;
    if (window.vsync() != wanted) window.SetVsync(wanted);
    appliedVSync = vSync;
  }
  Screen::SetSize(window.width(), window.height());
  const std::vector<Camera*> cameras = Camera::allCameras(frameWorld);
  // Without anti-aliasing or image effects the screen cameras draw straight into the window,
  // which saves a full-screen copy a frame.
  const int samples = detail::GlSurface::SupportedSamples(QualitySettings::antiAliasing());
  bool needsOwnPicture = samples > 0;
  for (Camera* camera : cameras) {
    if (camera->targetTexture) continue;
    for (ImageEffect* effect : camera->gameObject().GetComponents<ImageEffect>()) {
      needsOwnPicture = needsOwnPicture || (effect->enabled() && effect->material);
    }
  }
  if (needsOwnPicture) {
    screen.Ensure(Screen::width(), Screen::height(), samples);
  } else {
    screen.UseDefaultFramebuffer(Screen::width(), Screen::height());
  }

  bool screenDrawn = false;
  for (Camera* camera : cameras) {
    if (camera->targetTexture) DrawCamera(*camera);
  }
  for (Camera* camera : cameras) {
    if (!camera->targetTexture) {
      DrawCamera(*camera);
      screenDrawn = true;
    }
  }
  if (!screenDrawn) {
    if (!warnedNoCamera) {
      Log::Warning("No camera draws to the screen.");
      warnedNoCamera = true;
    }
    screen.BindForDrawing();
    glViewport(0, 0, screen.width(), screen.height());
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  Present();
  meshes.Collect();
  textures.Collect();
}

void RenderService::Impl::Present() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, window.width(), window.height());
  glDisable(GL_SCISSOR_TEST);
  if (screen.isDefaultFramebuffer()) {
    return;
  }
  if (screen.samples() > 0 && !directResolveRefused) {
    // Resolve the samples straight into the window: one full-screen pass instead of two.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen.drawFbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, screen.width(), screen.height(), 0, 0, screen.width(), screen.height(),
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (glGetError() == GL_NO_ERROR) return;
    // Some drivers refuse to resolve into a window of another pixel format: copy through the texture.
    directResolveRefused = true;
  }
  screen.Resolve();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  copyProgram->Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, screen.colorTexture());
  glUniform1i(copyProgram->Uniform("_MainTex"), 0);
  FullScreenTriangle();
  glBindVertexArray(0);
  glUseProgram(0);
}

// ---- 3. one camera ----

void RenderService::Impl::DrawCamera(Camera& camera) {
  if (!world) return;
  ++cameraStamp;
  detail::GlSurface& target = camera.targetTexture ? textures.SurfaceOf(camera.targetTexture) : screen;
  const Rect pixels = camera.pixelRect();
  const Rect viewport{std::round(pixels.x), std::round(pixels.y), std::round(pixels.width), std::round(pixels.height)};
  if (viewport.width < 1 || viewport.height < 1) return;

  const Matrix4x4 view = camera.worldToCameraMatrix();
  const Matrix4x4 viewProj = camera.projectionMatrix() * view;
  const Frustum frustum = Frustum::Of(viewProj);
  const Vector3 cameraPosition = view.Inverse().MultiplyPoint3x4(Vector3::Zero());

  std::vector<Renderer*> visibleLayer;
  for (Renderer* renderer : world->FindObjectsOfType<Renderer>()) {
    if (renderer->enabled() && ((camera.cullingMask >> renderer->gameObject().layer()) & 1)) {
      visibleLayer.push_back(renderer);
    }
  }
  const std::shared_ptr<Material> skyMaterial =
      camera.skybox ? camera.skybox : (RenderSettings::skybox ? RenderSettings::skybox : RenderSettings::DefaultSkybox());
  SunState sun = PrepareSun(camera, visibleLayer);

  std::vector<PointLightData> lights;
  {
    std::vector<Light*> points;
    for (Light* light : world->FindObjectsOfType<Light>()) {
      if (light->enabled() && light->type == LightType::Point) points.push_back(light);
    }
    std::stable_sort(points.begin(), points.end(), [&](const Light* a, const Light* b) {
      return (a->transform().position() - cameraPosition).SqrMagnitude() <
             (b->transform().position() - cameraPosition).SqrMagnitude();
    });
    const size_t count = std::min<size_t>(points.size(), static_cast<size_t>(std::min(QualitySettings::pixelLightCount(), kMaxPointLights)));
    for (size_t i = 0; i < count; ++i) {
      lights.push_back({points[i]->transform().position(), points[i]->color * points[i]->intensity, points[i]->range});
    }
  }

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

  std::vector<DrawItem> opaque;
  std::vector<DrawItem> transparent;
  for (Renderer* renderer : visibleLayer) {
    RenderGeometry geometry = renderer->GeometryFor(camera);
    if (!geometry.mesh || geometry.mesh->triangles().empty()) continue;
    const Bounds box = geometry.worldSpace ? geometry.mesh->bounds() : renderer->bounds();
    if (!frustum.Sees(box)) continue;
    const Material* material = renderer->sharedMaterial ? renderer->sharedMaterial.get() : DefaultMaterial().get();
    const Vector3 closest = Vector3::Min(Vector3::Max(cameraPosition, box.Min()), box.Max());
    DrawItem item{renderer, material, std::move(geometry), (box.center - cameraPosition).Magnitude(),
                  (closest - cameraPosition).Magnitude()};
    (material->shader().blend() == BlendMode::Opaque ? opaque : transparent).push_back(std::move(item));
  }
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
  // Opaque objects near to far: the depth test then rejects hidden pixels before they are shaded.
  // What the camera stands inside (the track's ground around it) goes after everything else:
  // its distance says nothing, and what stands on it hides it, not the other way round.
  std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    const bool aAround = a.nearest <= 0.0f;
    const bool bAround = b.nearest <= 0.0f;
    if (aAround != bAround) return bAround;
    return a.nearest < b.nearest;
  });

  // A view that mirrors the world (negative determinant) turns the winding around, and so
  // does the camera's own switch.
  const bool mirrored = view.Determinant() < 0.0f;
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
  if (skyFirst) DrawSky(camera, *skyMaterial, viewProj, sun, true);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  for (const DrawItem& item : opaque) Draw(item, camera, viewProj, sun, lights, *skyMaterial);
  if (camera.clearFlags == CameraClearFlags::Skybox && !skyFirst) DrawSky(camera, *skyMaterial, viewProj, sun, false);
  glEnable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  for (const DrawItem& item : transparent) Draw(item, camera, viewProj, sun, lights, *skyMaterial);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);

  ApplyEffects(camera, target, viewport);
  glDisable(GL_SCISSOR_TEST);
  if (&target != &screen) target.Resolve();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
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

// ---- 4. the sun's shadow map ----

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
  sun.strength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
  sun.bias = light->shadowBias;
  const int size = QualitySettings::shadowResolution();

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
  // The two lowest bottoms (m) of everything drawn, so each object knows the lowest of the others.
  float lowest = std::numeric_limits<float>::infinity();
  float secondLowest = lowest;
  for (Renderer* renderer : renderers) {
    const float bottom = renderer->bounds().Min().y;
    if (bottom < lowest) {
      secondLowest = lowest;
      lowest = bottom;
    } else if (bottom < secondLowest) {
      secondLowest = bottom;
    }
    if (!renderer->castShadows) continue;
    const Material* material = renderer->sharedMaterial ? renderer->sharedMaterial.get() : DefaultMaterial().get();
    if (!material->shader().lit()) continue;
    RenderGeometry geometry = renderer->GeometryFor(camera);
    if (!geometry.mesh) continue;
    const Bounds box = geometry.worldSpace ? geometry.mesh->bounds() : renderer->bounds();
    if (!frustum.Sees(box)) continue;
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
  }
  glBindVertexArray(0);
}

// ---- 5. one draw ----

void RenderService::Impl::Draw(const DrawItem& item, const Camera& camera, const Matrix4x4& viewProj,
                               const SunState& sun, const std::vector<PointLightData>& lights, const Material& sky) {
  const Shader& shader = item.material->shader();
  detail::ShaderVariant variant;
  if (sun.shadowOn && item.renderer->receiveShadows) variant.shadows = sun.soft ? 2 : 1;
  variant.fog = RenderSettings::fog;
  variant.pointLights = static_cast<int>(lights.size());
  const MaterialPropertyBlock* block = item.renderer->HasPropertyBlock() ? &item.renderer->propertyBlock() : nullptr;
  variant.textured = SetsTexture(item.material->values()) || (block && SetsTexture(block->values()));
  detail::GlProgram* program = ProgramFor(shader, variant);
  if (!program) return;
  const detail::GlMesh* mesh = meshes.Get(item.geometry.mesh);
  if (!mesh) return;
  program->Use();
  if (program->cameraStamp != cameraStamp) {
    SetCameraUniforms(*program, camera, viewProj, sun, lights, sky);
    program->cameraStamp = cameraStamp;
  }
  const Matrix4x4 objectToWorld =
      item.geometry.worldSpace ? Matrix4x4::Identity() : item.renderer->transform().localToWorldMatrix();
  SetMatrix(program->Uniform("_ObjectToWorld"), objectToWorld);
  if (const int location = program->Uniform("_NormalMatrix"); location >= 0) {
    const Matrix4x4 n = NormalMatrixOf(objectToWorld);
    const float m3[9] = {n(0, 0), n(1, 0), n(2, 0), n(0, 1), n(1, 1), n(2, 1), n(0, 2), n(1, 2), n(2, 2)};
    glUniformMatrix3fv(location, 1, GL_FALSE, m3);
  }
  SetMaterialUniforms(*program, *item.material, block);
  switch (shader.blend()) {
    case BlendMode::Opaque: break;
    case BlendMode::AlphaBlend: glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); break;
    case BlendMode::Additive: glBlendFunc(GL_ONE, GL_ONE); break;
  }
  glBindVertexArray(mesh->vao);
  glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
  ++drawCalls;
}

void RenderService::Impl::SetCameraUniforms(detail::GlProgram& program, const Camera& camera,
                                            const Matrix4x4& viewProj, const SunState& sun,
                                            const std::vector<PointLightData>& lights, const Material& sky) {
  SetMatrix(program.Uniform("_ViewProj"), viewProj);
  SetVec3(program.Uniform("_CameraPos"), camera.worldToCameraMatrix().Inverse().MultiplyPoint3x4(Vector3::Zero()));
  SetVec3(program.Uniform("_SunDir"), sun.direction);
  SetColor(program.Uniform("_SunColor"), sun.color);
  SetColor(program.Uniform("_Ambient"), RenderSettings::ambientLight);
  SetColor(program.Uniform("_SkyTop"), sky.GetColor("_SkyTint"));
  SetColor(program.Uniform("_SkyHorizon"), sky.GetColor("_HorizonColor"));
  SetColor(program.Uniform("_SkyGround"), sky.GetColor("_GroundColor"));
  SetMatrix(program.Uniform("_ShadowMatrix"), sun.shadowMatrix);
  if (const int l = program.Uniform("_ShadowStrength"); l >= 0) glUniform1f(l, sun.strength);
  if (const int l = program.Uniform("_ShadowBias"); l >= 0) glUniform1f(l, sun.bias);
  if (const int l = program.Uniform("_ShadowTexel"); l >= 0) glUniform1f(l, sun.texel);
  if (const int l = program.Uniform("_ShadowMap"); l >= 0) {
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    // Programs without shadows still declare the sampler; it needs a depth texture bound.
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glUniform1i(l, kShadowUnit);
  }
  for (size_t i = 0; i < lights.size(); ++i) {
    static const char* const kPositions[kMaxPointLights] = {"_PointPos[0]", "_PointPos[1]", "_PointPos[2]", "_PointPos[3]"};
    static const char* const kColors[kMaxPointLights] = {"_PointColor[0]", "_PointColor[1]", "_PointColor[2]",
                                                         "_PointColor[3]"};
    static const char* const kRanges[kMaxPointLights] = {"_PointRange[0]", "_PointRange[1]", "_PointRange[2]",
                                                         "_PointRange[3]"};
    SetVec3(program.Uniform(kPositions[i]), lights[i].position);
    SetColor(program.Uniform(kColors[i]), lights[i].color);
    if (const int l = program.Uniform(kRanges[i]); l >= 0) glUniform1f(l, lights[i].range);
  }
  SetColor(program.Uniform("_FogColor"), RenderSettings::fogColor);
  if (const int l = program.Uniform("_FogDensity"); l >= 0) glUniform1f(l, RenderSettings::fogDensity);
}

void RenderService::Impl::SetMaterialUniforms(detail::GlProgram& program, const Material& material,
                                              const MaterialPropertyBlock* block) {
  const Shader& shader = material.shader();
  // Block keys may use a shader's other name for a property ("_BaseColor" for "_Color").
  auto fromBlock = [&](const auto& map, const std::string& property) -> decltype(&map.begin()->second) {
    if (!block) return nullptr;
    for (const auto& [key, value] : map) {
      if (shader.Resolve(key) == property) return &value;
    }
    return nullptr;
  };
  int unit = 0;
  for (const ShaderProperty& property : shader.properties()) {
    const int location = program.Uniform(property.name);
    switch (property.type) {
      case ShaderPropertyType::Color: {
        const Color* over = fromBlock(block ? block->values().colors : material.values().colors, property.name);
        SetColor(location, over ? *over : material.GetColor(property.name));
        break;
      }
      case ShaderPropertyType::Float: {
        const float* over = fromBlock(block ? block->values().floats : material.values().floats, property.name);
        if (location >= 0) glUniform1f(location, over ? *over : material.GetFloat(property.name));
        break;
      }
      case ShaderPropertyType::Vector: {
        const Vector4* over = fromBlock(block ? block->values().vectors : material.values().vectors, property.name);
        const Vector4 v = over ? *over : material.GetVector(property.name);
        if (location >= 0) glUniform4f(location, v.x, v.y, v.z, v.w);
        break;
      }
      case ShaderPropertyType::Texture: {
        const std::shared_ptr<Texture>* over =
            fromBlock(block ? block->values().textures : material.values().textures, property.name);
        const unsigned id = textures.Get(over ? *over : material.GetTexture(property.name), property.defaultTexture);
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, id);
        if (location >= 0) glUniform1i(location, unit);
        ++unit;
        const Vector4* st =
            fromBlock(block ? block->values().textureScaleOffset : material.values().textureScaleOffset, property.name);
        const Vector2 scale = material.GetTextureScale(property.name);
        const Vector2 offset = material.GetTextureOffset(property.name);
        const Vector4 value = st ? *st : Vector4{scale.x, scale.y, offset.x, offset.y};
        if (const int l = program.Uniform(property.name + "_ST"); l >= 0) glUniform4f(l, value.x, value.y, value.z, value.w);
        break;
      }
    }
  }
  glActiveTexture(GL_TEXTURE0);
}

// ---- 6. reading pixels back ----

namespace {
bool ReadFramebuffer(unsigned fbo, int width, int height, PixelImage& image) {
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color32());
  std::vector<unsigned char> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  if (fbo == 0) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  if (glGetError() != GL_NO_ERROR) {
    Log::Error("The picture could not be read back from the graphics card.");
    return false;
  }
  // GL rows start at the bottom.
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = &raw[static_cast<size_t>((height - 1 - y) * width * 4)];
    for (int x = 0; x < width; ++x) {
      image.pixels[static_cast<size_t>(y * width + x)] = Color32(row[x * 4], row[x * 4 + 1], row[x * 4 + 2], 255);
    }
  }
  return true;
}
}  // namespace

bool RenderService::ReadScreen(PixelImage& image) const {
  while (glGetError() != GL_NO_ERROR) {
  }
  if (impl_->window.msaaSamples() > 0) {
    // A multisampled back buffer cannot be read directly: read the renderer's own picture.
    impl_->screen.Resolve();
    return ReadFramebuffer(impl_->screen.resolvedFbo(), impl_->screen.width(), impl_->screen.height(), image);
  }
  return ReadFramebuffer(0, impl_->window.width(), impl_->window.height(), image);
}

bool RenderService::ReadTexture(const std::shared_ptr<RenderTexture>& texture, PixelImage& image) {
  if (!texture) return false;
  while (glGetError() != GL_NO_ERROR) {
  }
  detail::GlSurface& surface = impl_->textures.SurfaceOf(texture);
  return ReadFramebuffer(surface.resolvedFbo(), surface.width(), surface.height(), image);
}

bool RenderService::SeesPoint(const Camera& camera, const Vector3& point) const {
  if (camera.targetTexture) return true;
  const Matrix4x4 view = camera.worldToCameraMatrix();
  const float ahead = view.MultiplyPoint3x4(point).z;  // camera space looks down +z
  if (ahead <= camera.nearClipPlane || ahead >= camera.farClipPlane) return false;
  const Vector3 screenPoint = camera.WorldToScreenPoint(point);
  const Rect pixels = camera.pixelRect();
  if (!pixels.Contains(Vector2{screenPoint.x, screenPoint.y})) return false;
  float depth = 1.0f;
  if (impl_->window.msaaSamples() > 0 ||
      !impl_->screen.ReadDepth(static_cast<int>(screenPoint.x), static_cast<int>(screenPoint.y), depth)) {
    return true;
  }
  if (depth >= 1.0f) return true;  // nothing drawn there
  // The drawn surface's distance along the view, back through the projection.
  const Vector3 ndc{(screenPoint.x - pixels.x) / pixels.width * 2.0f - 1.0f,
                    (screenPoint.y - pixels.y) / pixels.height * 2.0f - 1.0f, depth * 2.0f - 1.0f};
  const float surface = camera.projectionMatrix().Inverse().MultiplyPoint(ndc).z;
  // A little slack (m): depth values are stepped, and a point sitting on a surface counts as seen.
  const float slack = 0.25f + 0.01f * ahead;
  return surface >= ahead - slack;
}

bool RenderService::SaveScreenshot(const std::filesystem::path& file) const {
  PixelImage image;
  if (!ReadScreen(image)) return false;
  const int ok = stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.pixels.data(),
                                image.width * 4);
  if (!ok) {
    Log::Error("The screenshot could not be written to \"" + file.string() + "\".");
    return false;
  }
  Log::Message("Screenshot written to \"" + file.string() + "\" (" + std::to_string(image.width) + "x" +
               std::to_string(image.height) + ").");
  return true;
}

}  // namespace engine
