/*
 * Gives renderers their cached world box, the distance test built on it, and a private material
 * copy made on demand. The short DrawnFrom gets its box from bounds(), while the other takes one
 * from the caller.
 */
#include "platform/render/Renderer.h"

#include "platform/math/Matrix4x4.h"
#include "platform/render/Material.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Shader.h"
#include "platform/scene/Transform.h"

namespace engine {

Bounds Renderer::bounds() const {
  const Bounds local = localBounds();
  if (worldBoundsKnown_ && local == worldBoundsFrom_ && transform().UnchangedSince(worldBoundsAt_)) {
    return worldBounds_;
  }
  worldBoundsFrom_ = local;
  worldBoundsAt_ = Transform::ChangeClock();
  worldBoundsKnown_ = true;
  const Matrix4x4 toWorld = transform().localToWorldMatrix();
  const Vector3 min = local.Min();
  const Vector3 max = local.Max();
  // Starts from the min corner rather than an empty box, which would wrongly pull in the world
  // origin. Each bit of corner then picks max on one axis: 5 (binary 101) is max x, min y, max z.
  Bounds result(toWorld.MultiplyPoint3x4(min), Vector3::Zero());
  for (int corner = 1; corner < 8; ++corner) {
    const Vector3 point{(corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y, (corner & 4) ? max.z : min.z};
    result.Encapsulate(toWorld.MultiplyPoint3x4(point));
  }
  worldBounds_ = result;
  return result;
}

bool Renderer::DrawnFrom(const Vector3& eye) const {
  if (cullDistance <= 0.0f) return true;
  return DrawnFrom(eye, bounds());
}

bool Renderer::DrawnFrom(const Vector3& eye, const Bounds& box) const {
  if (cullDistance <= 0.0f) return true;
  // Clamping the eye to the box gives its nearest point; an eye inside has distance 0 and passes.
  const Vector3 closest = Vector3::Min(Vector3::Max(eye, box.Min()), box.Max());
  const float reach = cullDistance * QualitySettings::lodBias();
  return (closest - eye).SqrMagnitude() <= reach * reach;
}

Material& Renderer::material() {
  if (!hasMaterialInstance()) {
    std::shared_ptr<Material> copy = sharedMaterial ? std::make_shared<Material>(*sharedMaterial)
                                                    : std::make_shared<Material>(Shader::Find("Standard"));
    copy->SetName(copy->name() + " (Instance)");
    sharedMaterial = copy;
    instance_ = copy;
  }
  return *sharedMaterial;
}

bool Renderer::hasMaterialInstance() const {
  const std::shared_ptr<Material> instance = instance_.lock();
  // Assigning another sharedMaterial makes this false, so the next material() call copies the new
  // one.
  return instance && instance == sharedMaterial;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) { propertyBlock_ = block; }

}  // namespace engine
