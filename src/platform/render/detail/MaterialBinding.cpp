/*
 * Turns one DrawItem into a single indexed GL draw call. Draw works out which features the item
 * needs, has ProgramFor find or build the matching program, and gives up early when that program
 * or the mesh is missing. Camera, sun and light values go to a program once per cameraStamp, while
 * transform and material values are sent for every item. The code reads shared Impl state: look
 * must be set, and the render target and general GL state must be prepared, before Draw is called.
 */
#include "platform/render/detail/RenderServiceImpl.h"

// One draw: the camera's and the material's values into the program (shader default <- material
// <- property block), then the mesh.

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

/// A float of the material as drawn: the block's value when it sets one, else the material's.
float DrawnFloat(const Material& material, const MaterialPropertyBlock* block, const std::string& property) {
  // Keys are resolved through the shader one at a time, because a direct lookup would miss a value
  // stored under an alias. The first matching key wins.
  if (block) {
    for (const auto& [key, value] : block->values().floats) {
      if (material.shader().Resolve(key) == property) return value;
    }
  }
  return material.GetFloat(property);
}

}  // namespace

// Estimates an upper bound for the highlight so Draw can choose a program without it. With a black
// sun, or with glossiness 0, the bound is 0 and the result is false.
bool RenderService::Impl::HighlightShows(const Material& material, const MaterialPropertyBlock* block,
                                         const SunState& sun) {
  // Only Standard's highlight is worked out from these two; the car paint keeps its own.
  if (material.shader().name() != "Standard") return true;
  const float gloss = std::clamp(DrawnFloat(material, block, "_Glossiness"), 0.0f, 1.0f);
  const float metallic = std::clamp(DrawnFloat(material, block, "_Metallic"), 0.0f, 1.0f);
  // Glossiness 0 to 1 maps to an exponent of 2 to 2048, doubling with every 0.1.
  const float power = std::exp2(10.0f * gloss + 1.0f);
  // The brightest the highlight gets (facing the sun's mirror direction, a white albedo).
  const float sunPeak = std::max({sun.color.r, sun.color.g, sun.color.b, 0.0f});
  // Example with metallic 0 and a sun peak of 1: glossiness 0.1 gives power 4 and 0.04 * 12 / 25 *
  // 0.1 = 0.0019, below 1/255 (0.0039), so the highlight is dropped. Glossiness 0.5 gives power 64
  // and 0.0576, so it stays.
  const float peak = (0.04f + 0.96f * metallic) * (power + 8.0f) / 25.0f * gloss * sunPeak;
  return peak >= 1.0f / 255.0f;
}

void RenderService::Impl::Draw(const DrawItem& item, const Camera& camera, const Matrix4x4& viewProj,
                               const SunState& sun, const std::vector<PointLightData>& lights, const Material& sky) {
  const Shader& shader = item.material->shader();
  detail::ShaderVariant variant;
  // Wholly outside the shadow map's box nothing can shade it: the program without the lookups
  // draws the same pixels for less.
  if (sun.shadowOn && item.renderer->receiveShadows && sun.shadowVolume.Sees(item.box)) {
    // 1 is hard shadows, 2 is soft with two or more lookups, 3 is soft with fewer. The default is
    // kept when the item gets no shadow.
    variant.shadows = !sun.soft ? 1 : (sun.softLookups >= 2 ? 2 : 3);
  }
  variant.fog = look->fog;
  variant.pointLights = static_cast<int>(lights.size());
  const MaterialPropertyBlock* block = item.renderer->HasPropertyBlock() ? &item.renderer->propertyBlock() : nullptr;
  // Only non-null textures count. A block that replaces the material's texture with null still
  // leaves this true, and the default texture is then sampled.
  variant.textured = SetsTexture(item.material->values()) || (block && SetsTexture(block->values()));
  variant.specular = HighlightShows(*item.material, block, sun);
  // For unlit shaders ProgramFor overrides the shadow, point light and specular choices, so they
  // need no special case here.
  detail::GlProgram* program = ProgramFor(shader, variant);
  if (!program) return;
  const detail::GlMesh* mesh = meshes.Get(item.geometry.mesh);
  if (!mesh) return;
  program->Use();
  // GL keeps uniform values per program, so a program that already has this stamp can skip the
  // camera values. This holds only while the stamp changes whenever the camera, sun, lights or
  // look do.
  if (program->cameraStamp != cameraStamp) {
    SetCameraUniforms(*program, camera, viewProj, sun, lights, sky);
    program->cameraStamp = cameraStamp;
  }
  const Matrix4x4 objectToWorld =
      item.geometry.worldSpace ? Matrix4x4::Identity() : item.renderer->transform().localToWorldMatrix();
  SetMatrix(program->Uniform("_ObjectToWorld"), objectToWorld);
  // The matrix inverse is computed only for programs that use normals.
  if (const int location = program->Uniform("_NormalMatrix"); location >= 0) {
    const Matrix4x4 n = NormalMatrixOf(objectToWorld);
    // Listed column by column, the order GL expects when the transpose flag is GL_FALSE.
    const float m3[9] = {n(0, 0), n(1, 0), n(2, 0), n(0, 1), n(1, 1), n(2, 1), n(0, 2), n(1, 2), n(2, 2)};
    glUniformMatrix3fv(location, 1, GL_FALSE, m3);
  }
  SetMaterialUniforms(*program, *item.material, block);
  // Only the blend factors are set here. GL_BLEND itself is left alone, so the caller must have
  // enabled it for transparent items.
  switch (shader.blend()) {
    case BlendMode::Opaque: break;
    case BlendMode::AlphaBlend: glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); break;
    case BlendMode::Additive: glBlendFunc(GL_ONE, GL_ONE); break;
  }
  glBindVertexArray(mesh->vao);
  glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
  ++drawCalls;
  trianglesDrawn += mesh->indexCount / 3;
}

void RenderService::Impl::SetCameraUniforms(detail::GlProgram& program, const Camera& camera,
                                            const Matrix4x4& viewProj, const SunState& sun,
                                            const std::vector<PointLightData>& lights, const Material& sky) {
  SetMatrix(program.Uniform("_ViewProj"), viewProj);
  // The camera's position is the origin of camera space taken back to world space.
  SetVec3(program.Uniform("_CameraPos"), camera.worldToCameraMatrix().Inverse().MultiplyPoint3x4(Vector3::Zero()));
  SetVec3(program.Uniform("_SunDir"), sun.direction);
  SetColor(program.Uniform("_SunColor"), sun.color);
  SetColor(program.Uniform("_Ambient"), look->ambientLight);
  SetColor(program.Uniform("_SkyTop"), sky.GetColor("_SkyTint"));
  SetColor(program.Uniform("_SkyHorizon"), sky.GetColor("_HorizonColor"));
  SetColor(program.Uniform("_SkyGround"), sky.GetColor("_GroundColor"));
  SetMatrix(program.Uniform("_ShadowMatrix"), sun.shadowMatrix);
  if (const int l = program.Uniform("_ShadowStrength"); l >= 0) glUniform1f(l, sun.strength);
  if (const int l = program.Uniform("_ShadowBias"); l >= 0) glUniform1f(l, sun.bias);
  if (const int l = program.Uniform("_ShadowTexel"); l >= 0) glUniform1f(l, sun.texel);
  if (const int l = program.Uniform("_ShadowMap"); l >= 0) {
    // Unit 15 stays clear of the material textures, which count up from 0. It is left active here;
    // SetMaterialUniforms, which Draw runs next, switches back to unit 0.
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    // Programs without shadows still declare the sampler; it needs a depth texture bound.
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glUniform1i(l, kShadowUnit);
  }
  // The name tables hold kMaxPointLights entries and the index is not checked, so the list must
  // not be longer than that. Slots past the list are not written, since the light count is part of
  // the program's variant.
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
  SetColor(program.Uniform("_FogColor"), look->fogColor);
  if (const int l = program.Uniform("_FogDensity"); l >= 0) glUniform1f(l, look->fogDensity);
}

// Walks the properties the shader declares, so material or block values it does not declare are
// ignored. The program must already be in use, because glUniform calls act on the current one.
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
        // The material's map only gives the lambda an argument of the right type when there is no
        // block; it is not searched. The same pattern repeats in the cases below.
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
        // A block entry holding a null texture still wins over the material's and selects the
        // property's default texture.
        const unsigned id = textures.Get(over ? *over : material.GetTexture(property.name), property.defaultTexture);
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, id);
        if (location >= 0) glUniform1i(location, unit);
        // The unit advances even when the program lacks the sampler, so a texture's unit depends
        // only on its place among the shader's texture properties.
        ++unit;
        const Vector4* st =
            fromBlock(block ? block->values().textureScaleOffset : material.values().textureScaleOffset, property.name);
        const Vector2 scale = material.GetTextureScale(property.name);
        const Vector2 offset = material.GetTextureOffset(property.name);
        // Scale goes in x and y, offset in z and w: scale (2, 2) with offset (0.5, 0) becomes (2,
        // 2, 0.5, 0). A block entry replaces all four together.
        const Vector4 value = st ? *st : Vector4{scale.x, scale.y, offset.x, offset.y};
        if (const int l = program.Uniform(property.name + "_ST"); l >= 0) glUniform4f(l, value.x, value.y, value.z, value.w);
        break;
      }
    }
  }
  // Code that binds a texture without choosing a unit, as PrepareSun does, would otherwise replace
  // a binding on whichever unit came last.
  glActiveTexture(GL_TEXTURE0);
}


}  // namespace engine
