#pragma once
// The race HUD's minimap: the track outline (the track's "Track/MiniMap" points) drawn once into a
// picture that fills this element, and one dot per car moving over it, the followed car's dot in
// the accent colour and over the others.

#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Image.h"

namespace engine {
class ComponentRegistry;
class Texture2D;
}

namespace vorn {

class VornCarControllerAI;

class RaceMiniMap : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void OnStart() override;
  void OnLateFrame() override;

  /// Where a world point (x, z) falls on the map, in the element's pixels from its centre (y up).
  engine::Vector2 MapPoint(const engine::Vector3& world) const;

  /// Path of the track's outline points.
  std::string outlinePath = "Track/MiniMap";
  /// Outline picture size (pixels) and line thickness (picture pixels).
  int textureSize = 256;
  float lineWidth = 5.0f;
  engine::Color outlineColor{1.0f, 1.0f, 1.0f, 0.9f};
  engine::Color carColor{0.9f, 0.92f, 0.95f, 1.0f};
  engine::Color playerColor{1.0f, 0.69f, 0.0f, 1.0f};
  /// Dot sizes (element pixels).
  float carDotSize = 12.0f;
  float playerDotSize = 18.0f;
  /// s between dot moves (game time).
  float refreshInterval = 0.05f;

 private:
  void BuildOutline();
  void SyncDots();
  engine::Rect bounds_;       ///< world x, z extent with a margin
  float scale_ = 1.0f;        ///< element pixels per metre
  float half_ = 0.0f;
  bool haveOutline_ = false;
  std::shared_ptr<engine::Texture2D> picture_;
  std::vector<engine::Handle<engine::Image>> dots_;
  std::vector<engine::Handle<VornCarControllerAI>> dotCars_;
  float sinceRefresh_ = 1e6f;
};

}  // namespace vorn
