#pragma once
// The speedometer's face and needle, drawn by code for the retained UI (which draws upright
// rectangles only):
// - RaceHudDial paints an arc with tick marks, from stopAngle to topAngle, into its own Image once;
// - RaceHudNeedle draws a needle from its object's centre along its local z rotation (which
//   VornUIUtility turns) as a row of small squares that narrow towards the tip.
// Angles are degrees, counter-clockwise from straight up, as the needle rotation reads them.

#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Image.h"

namespace engine {
class ComponentRegistry;
class Texture2D;
}

namespace vorn {

class RaceHudDial : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);
  void OnStart() override;

  float stopAngle = 120.0f;
  float topAngle = -120.0f;
  /// Major ticks between stop and top (the arc is split into this many parts), minor ones between.
  int majorTicks = 8;
  int textureSize = 256;
  engine::Color arcColor{1.0f, 1.0f, 1.0f, 0.85f};
  /// The last part of the arc (the top of the range) in this colour.
  engine::Color redlineColor{1.0f, 0.294f, 0.294f, 1.0f};
  float redlineShare = 0.15f;

 private:
  std::shared_ptr<engine::Texture2D> picture_;
};

class RaceHudNeedle : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);
  void OnStart() override;
  void OnLateFrame() override;

  /// Needle length (canvas pixels) and its width at the hub and at the tip.
  float length = 110.0f;
  float baseWidth = 10.0f;
  float tipWidth = 4.0f;
  int segments = 22;
  engine::Color color{1.0f, 0.69f, 0.0f, 1.0f};

 private:
  void Place(float angle);
  std::vector<engine::Handle<engine::Image>> squares_;
  float placedAngle_ = 1e9f;
};

}  // namespace vorn
