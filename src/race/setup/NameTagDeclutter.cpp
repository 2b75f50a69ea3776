#include "race/setup/NameTagDeclutter.h"

#include <algorithm>

namespace vorn {

namespace {

engine::Rect Grown(const engine::Rect& rect, float by) {
  return engine::Rect::MinMaxRect(rect.x - by, rect.y - by, rect.XMax() + by, rect.YMax() + by);
}

}  // namespace

float NameTagDeclutter::DistanceAlpha(float distance) {
  if (distance <= kFullyShownWithin) {
    return 1.0f;
  }
  if (distance >= kGoneBeyond) {
    return 0.0f;
  }
  return (kGoneBeyond - distance) / (kGoneBeyond - kFullyShownWithin);
}

void NameTagDeclutter::Resolve(std::span<NameTagCandidate> tags, std::span<const engine::Rect> panels,
                               float screenWidth, float screenHeight) {
  // Nearest first: a nearer car's tag wins every contest below. An insertion sort: stable (ties keep
  // the caller's order, so a frame decides as the one before did), allocation-free, and quick on a
  // few dozen tags that come in nearly the order of the frame before.
  for (size_t i = 1; i < tags.size(); ++i) {
    const NameTagCandidate moving = tags[i];
    size_t j = i;
    for (; j > 0 && tags[j - 1].distance > moving.distance; --j) {
      tags[j] = tags[j - 1];
    }
    tags[j] = moving;
  }
  const engine::Rect screen{0.0f, 0.0f, screenWidth, screenHeight};
  const float gap = kGapOfScreenHeight * screenHeight;
  int shown = 0;
  for (size_t i = 0; i < tags.size(); ++i) {
    NameTagCandidate& tag = tags[i];
    tag.alpha = 0.0f;
    const float alpha = tag.eligible ? DistanceAlpha(tag.distance) : 0.0f;
    if (alpha <= 0.0f || shown >= kMostShown || !tag.screenRect.Overlaps(screen)) {
      continue;
    }
    const bool underPanel = std::any_of(panels.begin(), panels.end(), [&](const engine::Rect& panel) {
      return panel.Overlaps(tag.screenRect);
    });
    if (underPanel) {
      continue;
    }
    const engine::Rect room = Grown(tag.screenRect, gap);
    bool overlapsNearer = false;
    for (size_t j = 0; j < i && !overlapsNearer; ++j) {
      overlapsNearer = tags[j].alpha > 0.0f && tags[j].screenRect.Overlaps(room);
    }
    if (overlapsNearer) {
      continue;
    }
    tag.alpha = alpha;
    ++shown;
  }
}

}  // namespace vorn
