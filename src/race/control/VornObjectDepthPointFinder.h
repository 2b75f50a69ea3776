#pragma once
// The camera's focus point ("Depth" object in front of a car camera): every frame it looks along its
// parent's forward direction and moves to the first surface hit within maxDistance, or to
// maxDistance when nothing is in the way. depth is the distance found. While a race camera is in
// the world only the point of the car it follows looks; the others keep their last depth.

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class VornCarCamera;

class VornObjectDepthPointFinder : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// Farthest focus distance (m).
  float maxDistance = 25.0f;
  /// Height of the ray above the parent (m).
  float height = 2.0f;
  /// Distance from the parent to the focus point found in the last frame (m).
  float depth = 25.0f;

  void OnFrame() override;
  /// Looks once and moves the point (also run every frame).
  void FindDepth();

 private:
  /// The race camera found last (searched for again only while there is none).
  engine::Handle<VornCarCamera> camera_;
};

}  // namespace vorn
