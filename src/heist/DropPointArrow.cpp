/*
 * Each late frame turns the camera's heading and the positions of car and drop point into a
 * bearing, the bearing into a picture index, and the index into a part of one shared texture. That
 * texture is drawn in code from a seven-corner outline, on the first frame the arrow image needs
 * it. The panel follows the manager's isHeistActive, and stays hidden as long as the manager, the
 * target or the player's car can't be found.
 */
#include "heist/DropPointArrow.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "heist/HeistManager.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vorn {

namespace {

/// Pixels a side of one arrow picture.
constexpr int kCell = 96;
constexpr float kPi = 3.14159265f;

// Holds both the arrow's corners and the sampled pixel positions, in the same unit square.
struct Point {
  float x, y;
};

/// The arrow pointing up, in a unit square (-1..1, y down as on the screen).
constexpr std::array<Point, 7> kArrow = {{{0.0f, -0.86f},
                                          {0.62f, -0.06f},
                                          {0.22f, -0.06f},
                                          {0.22f, 0.78f},
                                          {-0.22f, 0.78f},
                                          {-0.22f, -0.06f},
                                          {-0.62f, -0.06f}}};

/// Distance from p to the segment a-b.
float SegmentDistance(Point p, Point a, Point b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  // This is the squared length, so dividing the dot product by it gives the fraction of the way
  // from a to b. Clamping keeps the nearest point between the ends, and a segment of no length
  // measures to a.
  const float length = dx * dx + dy * dy;
  const float t = length > 0.0f ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0f, 1.0f) : 0.0f;
  const float ex = p.x - (a.x + t * dx), ey = p.y - (a.y + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

// Even-odd test: counts the edges crossed by a ray from p toward larger x, and an odd count means
// inside. For p = (0, 0) the shaft's right side at 0.22 is crossed and its left side at -0.22 is
// not, so the count is 1.
bool InsideArrow(Point p) {
  bool inside = false;
  // j trails i by one and starts at the last corner, which closes the outline.
  for (size_t i = 0, j = kArrow.size() - 1; i < kArrow.size(); j = i++) {
    const Point a = kArrow[i], b = kArrow[j];
    // The first test passes only edges whose ends lie on different sides of p.y, so level edges
    // are skipped and the division never has a zero divisor.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// The distance has no sign and is the same on both sides of the outline, so the caller asks
// InsideArrow first.
float EdgeDistance(Point p) {
  float nearest = 1e9f;
  for (size_t i = 0, j = kArrow.size() - 1; i < kArrow.size(); j = i++) {
    nearest = std::min(nearest, SegmentDistance(p, kArrow[i], kArrow[j]));
  }
  return nearest;
}

}  // namespace

void DropPointArrow::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<DropPointArrow>("DropPointArrow")
      .Field("heistManager", &DropPointArrow::heistManager)
      .Field("target", &DropPointArrow::target)
      .Field("panel", &DropPointArrow::panel)
      .Field("arrowImage", &DropPointArrow::arrowImage)
      .Field("distanceText", &DropPointArrow::distanceText);
}

float DropPointArrow::Bearing(const engine::Vector3& cameraForward, const engine::Vector3& from,
                              const engine::Vector3& to) {
  const engine::Vector3 heading{cameraForward.x, 0.0f, cameraForward.z};
  const engine::Vector3 toward{to.x - from.x, 0.0f, to.z - from.z};
  // Without a horizontal direction there is no angle to measure, as when the camera looks straight
  // down or the car stands on the drop point; the arrow then points straight up.
  if (heading.SqrMagnitude() < 1e-8f || toward.SqrMagnitude() < 1e-8f) {
    return 0.0f;
  }
  return engine::Vector3::SignedAngle(heading, toward, engine::Vector3::Up());
}

int DropPointArrow::DirectionIndex(float bearingDegrees) {
  const float step = 360.0f / static_cast<float>(kDirections);
  // With 32 pictures a step is 11.25 degrees: a bearing of 90 gives 8, and 180 gives 16. The
  // remainder keeps the sign of the bearing, so -90 gives -8, which the next line wraps to 24.
  const int index = static_cast<int>(std::lround(bearingDegrees / step)) % kDirections;
  return index < 0 ? index + kDirections : index;
}

std::string DropPointArrow::DistanceText(float metres) {
  return std::to_string(static_cast<long>(std::lround(std::max(metres, 0.0f)))) + " m";
}

std::shared_ptr<engine::Texture2D> DropPointArrow::ArrowPictures() {
  // A weak pointer, so the texture lives only as long as someone outside holds it; once it is
  // gone, the next call draws it anew.
  static std::weak_ptr<engine::Texture2D> shared;
  if (auto existing = shared.lock()) {
    return existing;
  }
  // Rounds up so that a part-filled last row still gets room: (32 + 7) / 8 is 4 rows, making the
  // texture 768 by 384 pixels.
  constexpr int kRows = (kDirections + kColumns - 1) / kColumns;
  auto texture = std::make_shared<engine::Texture2D>(kCell * kColumns, kCell * kRows, engine::Color32(0, 0, 0, 0));
  // The drop point's green with a dark outline, so it reads over sky and asphalt alike.
  const engine::Color fill{0x39 / 255.0f, 0xD3 / 255.0f, 0x53 / 255.0f, 1.0f};
  const engine::Color outline{0x10 / 255.0f, 0x13 / 255.0f, 0x18 / 255.0f, 0.9f};
  // The outline lies outside the shape. The corner farthest from the centre is the tip at 0.86, so
  // the outline reaches 0.97 and stays within its cell at every angle.
  constexpr float kOutline = 0.11f;  // unit-square widths
  constexpr int kSamples = 2;         // per pixel and axis, for smooth edges
  for (int k = 0; k < kDirections; ++k) {
    const float angle = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(kDirections);
    const float c = std::cos(angle), s = std::sin(angle);
    const int left = (k % kColumns) * kCell, top = (k / kColumns) * kCell;
    for (int y = 0; y < kCell; ++y) {
      for (int x = 0; x < kCell; ++x) {
        float filled = 0.0f, outlined = 0.0f;
        for (int sy = 0; sy < kSamples; ++sy) {
          for (int sx = 0; sx < kSamples; ++sx) {
            // Maps the sample's place in the cell to -1..1: the first sample of pixel 0 sits at
            // 0.25 / 96 * 2 - 1, about -0.995.
            const float u = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / kCell * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / kCell * 2.0f - 1.0f;
            // Turn the screen point back by the picture's clockwise angle onto the upright arrow.
            const Point p{u * c + v * s, -u * s + v * c};
            if (InsideArrow(p)) {
              filled += 1.0f;
            } else if (EdgeDistance(p) < kOutline) {
              outlined += 1.0f;
            }
          }
        }
        constexpr float kAll = kSamples * kSamples;
        const float f = filled / kAll, o = outlined / kAll;
        // With two of the four samples filled and one outlined, alpha is 0.5 + 0.25 * 0.9 = 0.725.
        const float alpha = f + o * outline.a;
        // Leaves the pixel transparent as created, and keeps the division by alpha below from
        // dividing by zero.
        if (alpha <= 0.0f) continue;
        // Dividing by alpha gives the mean colour of the covered samples alone, so the empty ones
        // thin the edge without darkening it.
        const engine::Color colour{(fill.r * f + outline.r * o * outline.a) / alpha,
                                   (fill.g * f + outline.g * o * outline.a) / alpha,
                                   (fill.b * f + outline.b * o * outline.a) / alpha, alpha};
        texture->SetPixel(left + x, top + y, colour);
      }
    }
  }
  texture->Apply();
  shared = texture;
  return texture;
}

void DropPointArrow::OnStart() {
  if (engine::GameObject* shown = panel.Get()) {
    shown->SetActive(false);
  }
}

void DropPointArrow::OnLateFrame() {
  const HeistManager* manager = heistManager.Get();
  const engine::Transform* goal = target.Get();
  // The search by tag is repeated until a car turns up, since the car may be made after this
  // component; from then on the handle is used.
  if (!player_) {
    if (engine::GameObject* car = world().FindWithTag("Player")) player_ = &car->transform();
  }
  const engine::Transform* car = player_.Get();
  const bool show = manager && manager->isHeistActive && goal && car;
  engine::GameObject* shown = panel.Get();
  if (shown && shown->activeSelf() != show) {
    shown->SetActive(show);
  }
  if (!show) {
    shownDirection_ = -1;
    return;
  }
  const engine::Camera* camera = engine::Camera::main(world());
  // Without a main camera the car's own heading stands in, and straight up then means ahead of the
  // car.
  const engine::Vector3 heading = camera ? camera->transform().forward() : car->forward();
  const engine::Vector3 from = car->position(), to = goal->position();
  shownDirection_ = DirectionIndex(Bearing(heading, from, to));
  if (engine::Image* image = arrowImage.Get()) {
    // The pictures are drawn the first time the arrow shows, not when the city loads.
    if (!image->sprite.texture) image->sprite = engine::TextureRef::Of(ArrowPictures());
    constexpr int kRows = (kDirections + kColumns - 1) / kColumns;
    const float w = 1.0f / static_cast<float>(kColumns), h = 1.0f / static_cast<float>(kRows);
    // Index 10 is column 2, row 1, which gives x 0.25, y 0.25, width 0.125 and height 0.25.
    // Columns and rows must be counted as in ArrowPictures.
    image->uvRect = {static_cast<float>(shownDirection_ % kColumns) * w, static_cast<float>(shownDirection_ / kColumns) * h,
                     w, h};
  }
  if (engine::Text* text = distanceText.Get()) {
    // Ground distance, leaving out height as Bearing does: 30 m along x and 40 m along z read "50
    // m".
    const float dx = to.x - from.x, dz = to.z - from.z;
    text->text = DistanceText(std::sqrt(dx * dx + dz * dz));
  }
}

}  // namespace vorn
