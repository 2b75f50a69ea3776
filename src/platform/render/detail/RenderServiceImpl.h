#pragma once
// The render service's state and the records its passes share: what one draw needs, the view
// frustum, the sun and the point lights of a camera. Private to the render service's sources:
// RenderService.cpp (the frame), CameraPass.cpp, ShadowPass.cpp, MaterialBinding.cpp, ReadBack.cpp.

#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/render/Camera.h"
#include "platform/render/DynamicResolution.h"
#include "platform/render/Material.h"
#include "platform/render/RenderService.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "platform/render/detail/GlMeshCache.h"
#include "platform/render/detail/GlProgram.h"
#include "platform/render/detail/GlShaderSources.h"
#include "platform/render/detail/GlSurface.h"
#include "platform/render/detail/GlTextureCache.h"
#include "platform/window/Window.h"

namespace engine {
class Screen;

namespace render_detail {


inline constexpr int kShadowUnit = 15;
inline constexpr int kMaxPointLights = 4;

inline const char* const kCopyFragment = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D _MainTex;
void main() { fragColor = vec4(texture(_MainTex, vUv).rgb, 1.0); }
)";


struct DrawItem {
  Renderer* renderer;
  const Material* material;
  RenderGeometry geometry;
  float distance;  ///< from the camera to the bounds centre (world units)
  float nearest;   ///< from the camera to the nearest point of the bounds (world units)
  Bounds box;      ///< world-space bounds of what is drawn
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
  int softLookups = 2;  ///< QualitySettings::softShadowLookups()
  float strength = 0.0f;
  float bias = 0.0f;
  Matrix4x4 shadowMatrix;
  /// The box the shadow map covers: whatever lies wholly outside it is lit by the sun unshaded.
  Frustum shadowVolume;
  float texel = 0.0f;
};

/// What a camera sees from where: its matrices, frustum and position (world).
struct CameraView {
  Matrix4x4 view;
  Matrix4x4 viewProj;
  Frustum frustum;
  Vector3 position;
  static CameraView Of(const Camera& camera);
};

/// A camera's draws, in the order they are drawn.
struct DrawLists {
  std::vector<DrawItem> opaque;       ///< near to far, what the camera stands inside last
  std::vector<DrawItem> transparent;  ///< far to near
};

struct PointLightData {
  Vector3 position;
  Color color;
  float range;
};

inline void SetColor(int location, Color c) {
  if (location >= 0) glUniform4f(location, c.r, c.g, c.b, c.a);
}
inline void SetVec3(int location, Vector3 v) {
  if (location >= 0) glUniform3f(location, v.x, v.y, v.z);
}
inline void SetMatrix(int location, const Matrix4x4& m) {
  if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, m.Data());
}

inline bool SetsTexture(const MaterialProperties& values) {
  for (const auto& [name, texture] : values.textures) {
    if (texture) return true;
  }
  return false;
}

inline Matrix4x4 NormalMatrixOf(const Matrix4x4& objectToWorld) { return objectToWorld.Inverse().Transpose(); }

inline std::shared_ptr<Material> DefaultMaterial() {
  static const std::shared_ptr<Material> material = std::make_shared<Material>(Shader::Find("Standard"));
  return material;
}


}  // namespace render_detail

using namespace render_detail;

struct RenderService::Impl {
  Window& window;
  std::map<std::string, std::unique_ptr<detail::GlProgram>, std::less<>> programs;
  std::unique_ptr<detail::GlProgram> shadowProgram;
  std::unique_ptr<detail::GlProgram> copyProgram;
  detail::GlMeshCache meshes;
  detail::GlTextureCache textures;
  detail::GlSurface screen;
  detail::GlSurface effectTemp[2];
  /// The window's picture copied out of a multisampled back buffer to be read (ReadScreen).
  detail::GlSurface readBack;
  DynamicResolution resolution;
  /// The render scale of this frame (1: the screen cameras draw at the window's size).
  float frameScale = 1.0f;
  unsigned emptyVao = 0;
  unsigned shadowFbo = 0;
  unsigned shadowTexture = 0;
  int shadowSize = 0;
  unsigned long long cameraStamp = 0;
  int drawCalls = 0;
  long long trianglesDrawn = 0;        ///< this frame, by the camera passes
  long long shadowTrianglesDrawn = 0;  ///< this frame, into the shadow map
  bool warnedNoCamera = false;
  bool directResolveRefused = false;
  int appliedVSync = -1;     ///< QualitySettings::vSyncCount() last applied to the window
  /// Pictures the UI named by path (null: not found).
  std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> uiPictures;
  World* world = nullptr;
  const RenderSettings* look = nullptr;  ///< the world's, while one of its cameras draws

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
      variant.specular = true;
    }
    std::string key = shader.name();
    key += '#';
    key += static_cast<char>('0' + variant.shadows);
    key += variant.fog ? 'f' : '-';
    key += static_cast<char>('0' + variant.pointLights);
    key += variant.textured ? 't' : '-';
    key += variant.specular ? 's' : '-';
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
  /// A screen camera's rectangle (window pixels, from the bottom left) in the screen picture's
  /// pixels: the same at scale 1, shrunk with the render scale below it.
  Rect ScreenViewport(const Rect& windowPixels, const Screen& surface) const;
  /// One camera: the steps below, in this order.
  void DrawCamera(Camera& camera);
  /// Enabled renderers on the layers the camera draws.
  std::vector<Renderer*> RenderersOnCameraLayers(const Camera& camera) const;
  /// OnWillRenderObject of the components beside every renderer the camera sees.
  void NotifyWillRender(Camera& camera, const CameraView& view, const std::vector<Renderer*>& visibleLayer);
  /// The camera's own sky, else the scene's, else the default one.
  std::shared_ptr<Material> SkyOf(const Camera& camera) const;
  /// The point lights nearest the camera, as many as the quality settings and the shaders allow.
  std::vector<PointLightData> NearestPointLights(const Vector3& cameraPosition) const;
  /// Binds the camera's target, limits drawing to its viewport and clears as the camera asks.
  void BindAndClear(const Camera& camera, detail::GlSurface& target, const Rect& viewport);
  /// The renderers inside the frustum as opaque and transparent draws, each list in draw order.
  DrawLists CollectDrawItems(Camera& camera, const CameraView& view, const std::vector<Renderer*>& visibleLayer);
  /// Winding, the sky (first or last), the opaque then the transparent draws.
  void DrawScene(const Camera& camera, const detail::GlSurface& target, const CameraView& view, const DrawLists& lists,
                 const SunState& sun, const std::vector<PointLightData>& lights, const Material& sky);
  void DrawSky(const Camera& camera, const Material& sky, const Matrix4x4& viewProj, const SunState& sun,
               bool underEverything);
  void ApplyEffects(Camera& camera, detail::GlSurface& target, const Rect& viewport);
  SunState PrepareSun(const Camera& camera, const std::vector<Renderer*>& renderers);
  void DrawShadowMap(const Matrix4x4& lightViewProj, const Vector3& sunDirection, const std::vector<Renderer*>& renderers,
                     const Camera& camera);
  /// Whether the sun's highlight on this material could change a pixel by one 8-bit step.
  static bool HighlightShows(const Material& material, const MaterialPropertyBlock* block, const SunState& sun);
  void Draw(const DrawItem& item, const Camera& camera, const Matrix4x4& viewProj, const SunState& sun,
            const std::vector<PointLightData>& lights, const Material& sky);
  void SetCameraUniforms(detail::GlProgram& program, const Camera& camera, const Matrix4x4& viewProj,
                         const SunState& sun, const std::vector<PointLightData>& lights, const Material& sky);
  void SetMaterialUniforms(detail::GlProgram& program, const Material& material, const MaterialPropertyBlock* block);
  /// Runs a command buffer (CommandExecution.cpp).
  void Execute(const CommandBuffer& buffer);
  void FullScreenTriangle() {
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls;
  }
};

}  // namespace engine
