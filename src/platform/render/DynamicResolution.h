#pragma once
// Picks the render scale: the share of the window's width and height the screen cameras draw at
// (the picture is then stretched to the window and the UI drawn over it at full size), so that
// frames keep within a frame-time target when the machine cannot draw every pixel in time.
//
// The caller measures each frame and hands its duration in (AddFrameTime): nothing here reads a
// clock, so a test feeds made-up durations and a fixed-step run that hands none keeps the
// starting scale (the top of the range). Decisions are taken on the median of a window of frames
// (a single stall, a scene load, does not move the scale), and only once a full window was
// measured at the current scale. Going down: when the median is over the target, by as many
// steps as the pixel count says are needed (at most `maxStepsDown` at once). Going up: one step,
// and only when the frame time expected at the larger scale, reckoned as if every millisecond
// grew with the pixel count, stays below the target with room to spare. That reckoning
// overestimates (part of a frame does not depend on the pixel count), so a step up is never
// followed by a step back down on the same load: the scale does not swing to and fro.

#include <vector>

namespace engine {

struct DynamicResolutionSettings {
  /// Frame duration held (seconds): 30 frames a second.
  float targetFrameSeconds = 1.0f / 30.0f;
  /// Size of one change of the scale (share of the window's side).
  float step = 0.1f;
  /// Largest number of steps taken down at one decision.
  int maxStepsDown = 2;
  /// Frames measured at a scale before it may change.
  int window = 20;
  /// A median above target * overBudget steps down.
  float overBudget = 1.05f;
  /// A step up needs the expected frame time at the larger scale below target * headroom.
  float headroom = 0.9f;
  /// Frames measured at a scale before it may step up again after a step down.
  int upAfterDownFrames = 60;
};

class DynamicResolution {
 public:
  /// Smallest and largest scale the controller or a fixed scale may set.
  static constexpr float kSmallestScale = 0.25f;
  static constexpr float kLargestScale = 1.0f;

  explicit DynamicResolution(DynamicResolutionSettings settings = {});

  /// The range the scale moves in, each end clamped to kSmallestScale..kLargestScale (min above max
  /// is taken as max). The scale is brought inside at once; an unchanged range changes nothing.
  void SetRange(float minScale, float maxScale);
  float minScale() const { return min_; }
  float maxScale() const { return max_; }

  /// Off: the scale stays at the top of the range and frame times are not kept.
  void SetEnabled(bool enabled);
  bool enabled() const { return enabled_; }

  /// Holds the scale at `scale` (clamped to kSmallestScale..kLargestScale) whatever the range and
  /// the frame times say; ClearFixedScale hands it back to the controller.
  void SetFixedScale(float scale);
  void ClearFixedScale();
  bool fixed() const { return fixed_; }

  /// One frame's duration (seconds), measured by the caller; non-positive ones are ignored.
  void AddFrameTime(float seconds);

  /// The scale to draw the screen cameras at this frame (kSmallestScale..1).
  float scale() const;
  /// True while the controller (on, not held at a fixed scale) draws at the lowest scale its range
  /// allows and that is below full size: the frame is still too slow at the smallest picture, so
  /// the renderer takes its next quality step (a smaller shadow map).
  bool atFloor() const;
  /// Median of the frames measured at the current scale (seconds); 0 before the first.
  float medianFrameSeconds() const;
  /// Changes of the scale the controller made since it was built.
  int changes() const { return changes_; }

 private:
  void Decide();
  /// Steps below the top of the range the bottom of the range lies (the last one may be short).
  int lowestLevel() const;
  float ScaleAt(int level) const;
  /// The scale the frame times chose (a fixed scale aside).
  float ControllerScale() const;
  void ChangeTo(int level);

  DynamicResolutionSettings settings_;
  float min_ = kLargestScale;
  float max_ = kLargestScale;
  /// Steps below the top of the range the scale stands (0: the top).
  int level_ = 0;
  float fixedScale_ = kLargestScale;
  bool enabled_ = true;
  bool fixed_ = false;
  bool lastChangeWasDown_ = false;
  int changes_ = 0;
  /// Frame durations measured since the scale last changed (seconds), the newest `window` of them.
  std::vector<float> recent_;
  int framesAtScale_ = 0;
};

}  // namespace engine
