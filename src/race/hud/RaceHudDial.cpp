/*
 * Paints a gauge's arc and ticks into a texture once, at start, and builds a needle from a row of
 * small squares. Both measure angles in degrees counter-clockwise from straight up, so a needle
 * turned to stopAngle points at the start of the arc. The needle takes its angle from its own
 * transform, which other code turns, and moves its squares in OnLateFrame.
 */
#include "race/hud/RaceHudDial.h"

#include <algorithm>
#include <cmath>

#include "platform/data/ComponentRegistry.h"
#include "platform/math/Mathf.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"

namespace vorn {

namespace {

constexpr float kDegToRad = 3.14159265f / 180.0f;

/// Angle from straight up, counter-clockwise (degrees), of picture offset (dx right, dy down).
float AngleOf(float dx, float dy) { return std::atan2(-dx, -dy) / kDegToRad; }

}  // namespace

void RaceHudDial::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<RaceHudDial>("RaceHudDial")
      .Field("stopAngle", &RaceHudDial::stopAngle)
      .Field("topAngle", &RaceHudDial::topAngle)
      .Field("majorTicks", &RaceHudDial::majorTicks)
      .Field("textureSize", &RaceHudDial::textureSize)
      .Field("arcColor", &RaceHudDial::arcColor)
      .Field("redlineColor", &RaceHudDial::redlineColor)
      .Field("redlineShare", &RaceHudDial::redlineShare);
}

void RaceHudDial::OnStart() {
  const int n = std::max(textureSize, 32);
  picture_ = std::make_shared<engine::Texture2D>(n, n, engine::Color32(0, 0, 0, 0));
  const float centre = static_cast<float>(n) * 0.5f;
  // The two-pixel margin leaves room for the soft outer edge, which reaches half a pixel beyond
  // this radius.
  const float outer = centre - 2.0f;
  const float arcWidth = static_cast<float>(n) * 0.025f;
  const float majorLength = static_cast<float>(n) * 0.09f;
  const float minorLength = static_cast<float>(n) * 0.045f;
  const float sweep = topAngle - stopAngle;  // negative: clockwise
  // Twice the major count, because a minor tick sits between each pair of majors: 8 gives 16
  // steps, with even numbers major and odd ones minor.
  const int ticks = std::max(majorTicks, 1) * 2;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Measured from the middle of the pixel, which keeps the picture symmetrical about its
      // centre.
      const float dx = static_cast<float>(x) + 0.5f - centre;
      const float dy = static_cast<float>(y) + 0.5f - centre;
      const float r = std::hypot(dx, dy);
      // Skips pixels outside the ring that the arc and the longest ticks can touch, before the
      // costlier angle work.
      if (r > outer + 1.0f || r < outer - majorLength - 1.0f) continue;
      // Share of the sweep at this pixel's angle (0 at stop, 1 at top).
      float a = AngleOf(dx, dy) - stopAngle;
      while (a > 180.0f) a -= 360.0f;
      while (a < -180.0f) a += 360.0f;
      // With a stop of 90 and a top of -90 the sweep is -180; straight up is then a = -90, a share
      // of 0.5. A sweep of 0 would divide by zero, so it gives 0.
      const float share = sweep != 0.0f ? a / sweep : 0.0f;
      // The slack of half a percent at both ends leaves room for the outer half of the first and
      // last ticks.
      if (share < -0.005f || share > 1.005f) continue;
      // Coverage is 1 inside the band and fades to 0 across one pixel at its edges. For a 512 px
      // texture the outer radius is 254: a pixel at 253.5 gets 1, at 254 gets 0.5 and at 254.5
      // gets 0.
      float cover = std::clamp(arcWidth * 0.5f + 0.5f - std::fabs(r - (outer - arcWidth * 0.5f)), 0.0f, 1.0f);
      // Ticks: the distance (pixels along the arc) to the nearest tick.
      const float tickPosition = share * static_cast<float>(ticks);
      const float nearest = std::round(tickPosition);
      const bool major = static_cast<int>(nearest) % 2 == 0;
      // Converts the offset in ticks to degrees, then radians, then pixels. With 16 steps, a sweep
      // of 180 and r = 200, a position of 3.1 is 0.1 / 16 * 180 = 1.125 degrees, or about 3.9 px,
      // from tick 3.
      const float along = std::fabs(tickPosition - nearest) / static_cast<float>(ticks) * std::fabs(sweep) * kDegToRad * r;
      const float tickLength = major ? majorLength : minorLength;
      const float tickHalfWidth = major ? 2.0f : 1.2f;
      // The larger coverage wins where a tick crosses the arc; adding the two could exceed 1.
      if (r > outer - tickLength) cover = std::max(cover, std::clamp(tickHalfWidth + 0.5f - along, 0.0f, 1.0f));
      if (cover <= 0.0f) continue;
      // The redline is the last part of the sweep: a redlineShare of 0.2 colours shares above 0.8,
      // ticks included.
      const engine::Color& base = share > 1.0f - redlineShare ? redlineColor : arcColor;
      picture_->SetPixel(x, y, engine::Color{base.r, base.g, base.b, base.a * cover});
    }
  }
  picture_->Apply();
  engine::Image* image = gameObject().GetComponent<engine::Image>();
  // An image already on the object is reused, and its picture and colour are replaced.
  if (!image) image = gameObject().AddComponent<engine::Image>();
  image->sprite = engine::TextureRef::Of(picture_);
  image->color = engine::Color::White();
}

void RaceHudNeedle::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<RaceHudNeedle>("RaceHudNeedle")
      .Field("length", &RaceHudNeedle::length)
      .Field("baseWidth", &RaceHudNeedle::baseWidth)
      .Field("tipWidth", &RaceHudNeedle::tipWidth)
      .Field("segments", &RaceHudNeedle::segments)
      .Field("color", &RaceHudNeedle::color);
}

// Makes at least one square, whatever segments says, and places them at once so that the needle is
// right before the first late frame.
void RaceHudNeedle::OnStart() {
  for (int i = 0; i < std::max(segments, 1); ++i) {
    engine::GameObject& square = world().CreateGameObject("NeedlePart");
    square.transform().SetParent(&transform(), false);
    square.AddComponent<engine::RectTransform>();
    engine::Image* image = square.AddComponent<engine::Image>();
    image->color = color;
    squares_.emplace_back(image);
  }
  Place(transform().localEulerAngles().z);
}

void RaceHudNeedle::OnLateFrame() {
  const float angle = transform().localEulerAngles().z;
  // Compared with the angle last placed, not that of the last frame, so a slow turn adds up until
  // it passes 0.05 degrees.
  if (std::fabs(angle - placedAngle_) > 0.05f) Place(angle);
}

void RaceHudNeedle::Place(float angle) {
  placedAngle_ = angle;
  // The squares are children of this (rotated) object, but the UI ignores rotation: they are placed
  // in the parent's unrotated frame, so undo nothing and use the angle directly.
  const float radians = angle * kDegToRad;
  // Angle 0 points up as (0, 1) and 90 points left as (-1, 0), with y growing upwards.
  const engine::Vector2 direction{-std::sin(radians), std::cos(radians)};
  const size_t count = squares_.size();
  for (size_t i = 0; i < count; ++i) {
    engine::Image* image = squares_[i].Get();
    if (!image) continue;
    // Runs from 0 at the base to 1 at the tip. A single square stays at the base, which also
    // avoids dividing by zero.
    const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
    const float width = baseWidth + (tipWidth - baseWidth) * t;
    // The needle begins at 8% of its length, clear of the pivot: with a length of 100 and five
    // squares the distances are 8, 31, 54, 77 and 100.
    const float distance = length * (0.08f + 0.92f * t);
    if (auto* rect = image->gameObject().GetComponent<engine::RectTransform>()) {
      rect->sizeDelta = {width, width};
      rect->SetAnchoredPosition({direction.x * distance, direction.y * distance});
    }
  }
}

}  // namespace vorn
