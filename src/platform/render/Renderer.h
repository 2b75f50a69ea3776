#pragma once
// Base of every component that draws something for its object. Whether it
// draws is the component's enabled flag (SetEnabled); the drawing back end
// walks the enabled renderers of active objects whose layer the camera sees.
//
// Materials: sharedMaterial is the material as loaded and shared with every
// renderer that holds it; material() gives this renderer its own copy on first
// call (later edits of that copy touch this renderer only). A property block
// (SetPropertyBlock) overrides single values on this renderer without a copy.

#include <cstdint>
#include <memory>

#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/scene/Component.h"

namespace engine {

class Camera;
class Material;
class Mesh;

/// What a renderer draws for one camera.
struct RenderGeometry {
  std::shared_ptr<const Mesh> mesh;
  /// The mesh is already in world coordinates (lines, particles); else in the object's frame.
  bool worldSpace = false;
};

class Renderer : public Component {
 public:
  /// The geometry to draw as seen by `camera` (lines and particles face it); no mesh draws nothing.
  virtual RenderGeometry GeometryFor(const Camera& camera) = 0;

  /// Box around what is drawn, in the object's own frame (before its transform).
  virtual Bounds localBounds() const = 0;
  /// World-space axis-aligned box around the eight corners of localBounds() under the
  /// object's current transform (position, rotation and scale of the whole parent chain).
  /// Worked out again only when the local box or the transform chain changed since the last call.
  Bounds bounds() const;

  /// The material drawn with; none draws with the default material (white Standard).
  std::shared_ptr<Material> sharedMaterial;
  /// Casts a shadow from the sun.
  bool castShadows = true;
  /// Beyond this distance (m) from the camera to its bounds it is neither drawn nor casts a
  /// shadow; the quality level scales it (QualitySettings::lodBias). 0: drawn at any distance.
  float cullDistance = 0.0f;
  /// False when cullDistance hides it from a camera at `eye` (world).
  bool DrawnFrom(const Vector3& eye) const;
  /// The same with the world bounds already at hand (a pass that has them saves the transform).
  bool DrawnFrom(const Vector3& eye, const Bounds& worldBounds) const;
  bool receiveShadows = true;

  /// This renderer's own copy of sharedMaterial, made on the first call (named
  /// "<name> (Instance)"), and from then on the material drawn with. A renderer with no
  /// material gets a new Standard one.
  Material& material();
  /// True once material() made the copy this renderer draws with.
  bool hasMaterialInstance() const;

  /// Overrides from now on (a copy of the block; an empty block removes the overrides).
  void SetPropertyBlock(const MaterialPropertyBlock& block);
  /// A copy of the overrides in use (empty when none).
  void GetPropertyBlock(MaterialPropertyBlock& block) const { block = propertyBlock_; }
  bool HasPropertyBlock() const { return !propertyBlock_.isEmpty(); }
  const MaterialPropertyBlock& propertyBlock() const { return propertyBlock_; }

 private:
  std::weak_ptr<Material> instance_;  ///< the copy material() made, while it is still the one held
  // The last bounds() and what it was worked out from: the local box and Transform::ChangeClock().
  mutable Bounds worldBounds_;
  mutable Bounds worldBoundsFrom_;
  mutable uint64_t worldBoundsAt_ = 0;
  mutable bool worldBoundsKnown_ = false;
  MaterialPropertyBlock propertyBlock_;
};

}  // namespace engine
