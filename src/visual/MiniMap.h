#pragma once
// The track outline of the minimap: on its first frame a closed line through the object's
// children (the outline points the track builder places along the centre line), drawn high
// above the track so the minimap camera sees it over the scenery.

#include "platform/math/Color.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class MiniMap : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void OnStart() override;

  /// Outline colours kept for the scene's materials; the outline itself takes the line's colours.
  engine::Color c1{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color c2{1.0f, 1.0f, 1.0f, 0.0f};
  /// The line renderer on the same object (found there when not set).
  engine::Handle<engine::LineRenderer> lineRendere;
  /// Its own scene object.
  engine::Handle<engine::GameObject> TrackPath;

  static constexpr float kOutlineHeight = 4.0f;  // m above the world origin
  static constexpr float kOutlineWidth = 30.0f;  // m, wide enough to read from the minimap camera
  static constexpr const char* kLayerName = "Minimap";
};

}  // namespace vorn
