/*
 * Draws the track outline into a texture once at start, then moves one dot per car over it.
 * BuildOutline measures the outline points and sets bounds_, scale_ and half_, which MapPoint and
 * OnLateFrame rely on; haveOutline_ holds the dots back until that is done. At each refresh
 * SyncDots matches the dots to the current cars, and OnLateFrame then places dot i for car i.
 * Picture and dots use the same square world area, so a car on the track lies on the drawn line.
 */
#include "race/hud/RaceMiniMap.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"
#include "race/car/VornCarControllerAI.h"
#include "race/control/VornStatistics.h"

namespace vorn {

void RaceMiniMap::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<RaceMiniMap>("RaceMiniMap")
      .Field("outlinePath", &RaceMiniMap::outlinePath)
      .Field("textureSize", &RaceMiniMap::textureSize)
      .Field("lineWidth", &RaceMiniMap::lineWidth)
      .Field("outlineColor", &RaceMiniMap::outlineColor)
      .Field("carColor", &RaceMiniMap::carColor)
      .Field("playerColor", &RaceMiniMap::playerColor)
      .Field("carDotSize", &RaceMiniMap::carDotSize)
      .Field("playerDotSize", &RaceMiniMap::playerDotSize)
      .Field("refreshInterval", &RaceMiniMap::refreshInterval);
}

void RaceMiniMap::OnStart() { BuildOutline(); }

// World z becomes map y and height is ignored. On a 200 pixel element showing 400 m the scale is
// 0.5, so a car 100 m along x from the centre lands at x = 50. Before BuildOutline has set bounds_
// and scale_ the result means nothing.
engine::Vector2 RaceMiniMap::MapPoint(const engine::Vector3& p) const {
  const float cx = bounds_.x + bounds_.width * 0.5f;
  const float cz = bounds_.y + bounds_.height * 0.5f;
  return {(p.x - cx) * scale_, (p.z - cz) * scale_};
}

void RaceMiniMap::BuildOutline() {
  const engine::GameObject* outline = world().Find(outlinePath);
  const engine::RectTransform* rect = gameObject().GetComponent<engine::RectTransform>();
  // Returning here leaves haveOutline_ false, so no dots are made or moved either.
  if (!outline || !rect) {
    engine::Log::Warning("Minimap: the scene has no track outline at \"" + outlinePath + "\"; the map stays empty.");
    return;
  }
  std::vector<engine::Vector3> points;
  for (const engine::Transform* child : outline->transform().children()) points.push_back(child->position());
  if (points.size() < 2) return;
  float minX = points[0].x, maxX = minX, minZ = points[0].z, maxZ = minZ;
  for (const engine::Vector3& p : points) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
  }
  // The longer side decides, so the area is square and the track isn't stretched: 300 by 200 m
  // gives a span of 330. The floor of 1 avoids a division by zero when all points coincide.
  const float span = std::max({maxX - minX, maxZ - minZ, 1.0f}) * 1.1f;  // a margin around the track
  // Centres the square on the track. For x from 0 to 300 and a span of 330 it runs from -15 to
  // 315.
  bounds_ = {(minX + maxX - span) * 0.5f, (minZ + maxZ - span) * 0.5f, span, span};
  // The shorter side of the element is used so the square map fits inside it.
  const float size = std::min(rect->sizeDelta.x, rect->sizeDelta.y);
  half_ = size * 0.5f;
  scale_ = size / span;
  haveOutline_ = true;

  // The outline: discs stamped along every segment, edges softened over one pixel.
  const int n = std::max(textureSize, 16);
  picture_ = std::make_shared<engine::Texture2D>(n, n, engine::Color32(0, 0, 0, 0));
  const float toPixels = static_cast<float>(n) / span;
  const float radius = lineWidth * 0.5f;
  // Coverage is gathered apart from the colour, one value per pixel, and turned into alpha only
  // after all discs are stamped.
  std::vector<float> coverage(static_cast<size_t>(n) * static_cast<size_t>(n), 0.0f);
  const auto stamp = [&](float px, float py) {
    const int x0 = static_cast<int>(std::floor(px - radius - 1)), x1 = static_cast<int>(std::ceil(px + radius + 1));
    const int y0 = static_cast<int>(std::floor(py - radius - 1)), y1 = static_cast<int>(std::ceil(py + radius + 1));
    // Limits the disc's box to the picture, so a disc over the edge can't write outside coverage.
    for (int y = std::max(y0, 0); y <= std::min(y1, n - 1); ++y) {
      for (int x = std::max(x0, 0); x <= std::min(x1, n - 1); ++x) {
        const float d = std::hypot(static_cast<float>(x) + 0.5f - px, static_cast<float>(y) + 0.5f - py);
        float& c = coverage[static_cast<size_t>(y) * static_cast<size_t>(n) + static_cast<size_t>(x)];
        // Taking the maximum rather than the sum keeps overlapping discs from thickening the soft
        // edge. With radius 2.5 a pixel centre 2 away is fully covered, one 2.5 away is half
        // covered and one 3 away is clear.
        c = std::max(c, std::clamp(radius + 0.5f - d, 0.0f, 1.0f));
      }
    }
  };
  const auto toPicture = [&](const engine::Vector3& p) {
    // The largest z of the area maps to row 0, which keeps the picture the same way up as the
    // dots, whose y runs up.
    return engine::Vector2{(p.x - bounds_.x) * toPixels, (bounds_.y + span - p.z) * toPixels};  // picture y runs down
  };
  const size_t count = points.size();
  for (size_t i = 0; i < count; ++i) {
    const engine::Vector2 a = toPicture(points[i]);
    // The modulo joins the last point to the first, closing the loop.
    const engine::Vector2 b = toPicture(points[(i + 1) % count]);
    const float length = std::hypot(b.x - a.x, b.y - a.y);
    // Discs sit about a quarter of the line width apart: with radius 2.5 a segment of 100 pixels
    // gets 80 steps. At least one step keeps t valid when two points coincide.
    const int steps = std::max(1, static_cast<int>(length / std::max(radius * 0.5f, 0.5f)));
    for (int s = 0; s <= steps; ++s) {
      const float t = static_cast<float>(s) / static_cast<float>(steps);
      stamp(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
    }
  }
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float c = coverage[static_cast<size_t>(y) * static_cast<size_t>(n) + static_cast<size_t>(x)];
      if (c > 0.0f) picture_->SetPixel(x, y, engine::Color{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * c});
    }
  }
  picture_->Apply();
  engine::Image* image = gameObject().GetComponent<engine::Image>();
  if (!image) image = gameObject().AddComponent<engine::Image>();
  image->sprite = engine::TextureRef::Of(picture_);
  // The line colour is already in the picture, so the image's own tint stays white.
  image->color = engine::Color::White();
}

void RaceMiniMap::SyncDots() {
  const VornStatistics* statistics = VornStatistics::Instance(world());
  if (!statistics) return;
  const auto& cars = statistics->OpponentsVar;
  // The followed car last, so its dot is drawn over the others.
  const VornCarControllerAI* followed = VornStatistics::CurrentCar(world()).Get();
  std::vector<engine::Handle<VornCarControllerAI>> order;
  order.reserve(cars.size());
  for (const auto& car : cars) {
    if (car.Get() && car.Get() != followed) order.push_back(car);
  }
  if (followed) order.emplace_back(VornStatistics::CurrentCar(world()));
  // The order of the cars is part of the comparison, so a place change or a new followed car also
  // leads to a fresh assignment. When nothing changed, colours and sizes are left alone.
  if (order == dotCars_) return;
  dotCars_ = order;
  // Dots are only ever added. When cars leave, the surplus ones are switched off below and used
  // again later.
  while (dots_.size() < order.size()) {
    engine::GameObject& dot = world().CreateGameObject("CarDot");
    dot.transform().SetParent(&transform(), false);
    dot.AddComponent<engine::RectTransform>();
    dots_.emplace_back(dot.AddComponent<engine::Image>());
  }
  for (size_t i = 0; i < dots_.size(); ++i) {
    engine::Image* image = dots_[i].Get();
    if (!image) continue;
    const bool used = i < order.size();
    if (image->gameObject().activeSelf() != used) image->gameObject().SetActive(used);
    if (!used) continue;
    const bool player = order[i].Get() == followed;
    image->color = player ? playerColor : carColor;
    const float size = player ? playerDotSize : carDotSize;
    if (auto* rect = image->gameObject().GetComponent<engine::RectTransform>()) rect->sizeDelta = {size, size};
  }
}

void RaceMiniMap::OnLateFrame() {
  if (!haveOutline_) return;
  sinceRefresh_ += world().time().unscaledDeltaTime();
  if (sinceRefresh_ < refreshInterval) return;
  sinceRefresh_ = 0.0f;
  SyncDots();
  // Dots and cars are paired by index, so both lists must keep the order SyncDots gave them.
  for (size_t i = 0; i < dotCars_.size() && i < dots_.size(); ++i) {
    const VornCarControllerAI* car = dotCars_[i].Get();
    engine::Image* dot = dots_[i].Get();
    if (!car || !dot) continue;
    engine::Vector2 p = MapPoint(car->transform().position());
    // A car outside the mapped area stays visible at the edge of the map.
    p.x = std::clamp(p.x, -half_, half_);
    p.y = std::clamp(p.y, -half_, half_);
    if (auto* rect = dot->gameObject().GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(p);
  }
}

}  // namespace vorn
