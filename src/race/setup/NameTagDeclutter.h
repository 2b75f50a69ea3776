#pragma once
// Which drivers' name tags a player gets to read this frame. A tag fades out with its distance
// from the camera, only the few nearest tags show, of two tags that would overlap on the screen
// only the nearer car's shows, and a tag that would sit under or across a HUD panel does not show.
// Everything is decided in place over the caller's arrays: the rule runs every frame for every car
// and allocates nothing.

#include <span>

#include "platform/math/Rect.h"

namespace vorn {

/// One car's tag as the camera sees it this frame.
struct NameTagCandidate {
  /// Where the tag's text would be drawn: screen pixels, origin top left.
  engine::Rect screenRect;
  /// m from the camera to the tag.
  float distance = 0.0f;
  /// The tag could show at all (in front of the camera, no screen covering the race).
  bool eligible = false;
  /// Which of the caller's tags this is (kept through the sort).
  int owner = -1;
  /// Decided: 0 (not drawn) to 1 (fully drawn).
  float alpha = 0.0f;
};

class NameTagDeclutter {
 public:
  /// m; nearer than this the tag is drawn fully, from there it fades to nothing at kGoneBeyond.
  static constexpr float kFullyShownWithin = 40.0f;
  static constexpr float kGoneBeyond = 60.0f;
  /// The most tags drawn at once: the nearest ones.
  static constexpr int kMostShown = 4;
  /// Room kept free around a tag before another counts as overlapping it, as a share of the screen
  /// height, so the rule reads the same at every resolution.
  static constexpr float kGapOfScreenHeight = 0.006f;

  /// 1 up to kFullyShownWithin, falling linearly to 0 at kGoneBeyond and beyond.
  static float DistanceAlpha(float distance);

  /// Decides every tag's alpha. The tags are sorted nearest first (their owner field says whose each
  /// is); panels are the HUD's rectangles on the screen (pixels, origin top left).
  static void Resolve(std::span<NameTagCandidate> tags, std::span<const engine::Rect> panels, float screenWidth,
                      float screenHeight);
};

}  // namespace vorn
