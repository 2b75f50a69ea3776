/*
 * Steers the render scale from measured frame times. AddFrameTime fills a sliding window, and once
 * it is full Decide compares the median with the target and moves level_, a count of steps below
 * the top of the range. The scale is derived from that level, so range, step and level must stay
 * consistent. A fixed scale covers the controller's choice without erasing its level.
 */
#include "platform/render/DynamicResolution.h"

#include <algorithm>
#include <cmath>

namespace engine {

DynamicResolution::DynamicResolution(DynamicResolutionSettings settings) : settings_(settings) {
  // The lower limit matters because step is a divisor in SetRange, lowestLevel and Decide.
  settings_.step = std::clamp(settings_.step, 0.01f, 1.0f);
  settings_.maxStepsDown = std::max(1, settings_.maxStepsDown);
  settings_.window = std::max(1, settings_.window);
  settings_.upAfterDownFrames = std::max(settings_.window, settings_.upAfterDownFrames);
  recent_.reserve(static_cast<size_t>(settings_.window));
}

void DynamicResolution::SetRange(float minScale, float maxScale) {
  const float top = std::clamp(maxScale, kSmallestScale, kLargestScale);
  const float bottom = std::clamp(std::min(minScale, top), kSmallestScale, kLargestScale);
  if (top == max_ && bottom == min_) return;
  // Must be read before the range changes, since the level is relative to max_.
  const float before = ControllerScale();
  min_ = bottom;
  max_ = top;
  // Keep the scale where it was when the new range holds it, else the nearest end.
  const float kept = std::clamp(before, min_, max_);
  // A scale of 0.7 is level 3 under a top of 1.0 but level 2 under a top of 0.9, with steps of
  // 0.1.
  level_ = std::clamp(static_cast<int>(std::lround((max_ - kept) / settings_.step)), 0, lowestLevel());
  if (ControllerScale() != before) {
    recent_.clear();
    framesAtScale_ = 0;
  }
}

void DynamicResolution::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // Switching either way restarts at the top of the range; changes_ does not count this.
  level_ = 0;
  recent_.clear();
  framesAtScale_ = 0;
  lastChangeWasDown_ = false;
}

void DynamicResolution::SetFixedScale(float scale) {
  fixed_ = true;
  fixedScale_ = std::clamp(scale, kSmallestScale, kLargestScale);
}

void DynamicResolution::ClearFixedScale() {
  if (!fixed_) return;
  fixed_ = false;
  // Frames from before the hold are dropped, but the level stays, so the controller resumes at its
  // earlier scale.
  recent_.clear();
  framesAtScale_ = 0;
}

int DynamicResolution::lowestLevel() const {
  // A hair under a whole number of steps counts as that number: 1.0 - 0.6 is not quite 4 steps of 0.1.
  return static_cast<int>(std::ceil((max_ - min_) / settings_.step - 1e-3f));
}

float DynamicResolution::ScaleAt(int level) const {
  // The clamp shortens the last step: a range of 0.55 to 1.0 with steps of 0.1 has level 5 at
  // 0.55, not 0.5.
  return std::clamp(max_ - static_cast<float>(level) * settings_.step, min_, max_);
}

float DynamicResolution::ControllerScale() const { return enabled_ ? ScaleAt(level_) : max_; }

float DynamicResolution::scale() const { return fixed_ ? fixedScale_ : ControllerScale(); }

bool DynamicResolution::atFloor() const {
  constexpr float kTolerance = 0.001f;  // scales are steps of a level, compared within rounding
  return enabled_ && !fixed_ && min_ < kLargestScale && ControllerScale() <= min_ + kTolerance;
}

float DynamicResolution::medianFrameSeconds() const {
  if (recent_.empty()) return 0.0f;
  // Works on a copy, because nth_element reorders and recent_ must keep arrival order for dropping
  // the oldest. An even count yields the upper middle value.
  std::vector<float> sorted = recent_;
  const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
  std::nth_element(sorted.begin(), middle, sorted.end());
  return *middle;
}

void DynamicResolution::AddFrameTime(float seconds) {
  // Written as a negation so that NaN is rejected too.
  if (fixed_ || !enabled_ || !(seconds > 0.0f)) return;
  if (recent_.size() == static_cast<size_t>(settings_.window)) recent_.erase(recent_.begin());
  recent_.push_back(seconds);
  // Keeps counting past the window size, which is how the longer wait after a step down is
  // measured.
  ++framesAtScale_;
  if (framesAtScale_ >= settings_.window) Decide();
}

void DynamicResolution::Decide() {
  const float median = medianFrameSeconds();
  const float target = settings_.targetFrameSeconds;
  const float current = ScaleAt(level_);
  if (median > target * settings_.overBudget) {
    if (level_ >= lowestLevel()) return;
    // Frame time taken as growing with the pixel count (the square of the scale): the scale that
    // would just meet the target, reached in whole steps.
    const float wanted = current * std::sqrt(target / median);
    const int steps = std::clamp(static_cast<int>(std::ceil((current - wanted) / settings_.step - 1e-3f)), 1,
                                 settings_.maxStepsDown);
    lastChangeWasDown_ = true;
    ChangeTo(std::min(level_ + steps, lowestLevel()));
    return;
  }
  if (level_ == 0) return;
  if (framesAtScale_ < (lastChangeWasDown_ ? settings_.upAfterDownFrames : settings_.window)) return;
  const float larger = ScaleAt(level_ - 1);
  // From 0.8 to 0.9 a 20 ms median is expected to become 20 * 0.81 / 0.64 = 25.3 ms, below the
  // default limit of 30 ms, so the step is taken.
  const float expected = median * (larger * larger) / (current * current);
  if (expected < target * settings_.headroom) {
    lastChangeWasDown_ = false;
    ChangeTo(level_ - 1);
  }
}

void DynamicResolution::ChangeTo(int level) {
  level_ = level;
  ++changes_;
  // Times measured at the old scale would distort the next median, so a full new window is needed
  // before another decision.
  recent_.clear();
  framesAtScale_ = 0;
}

}  // namespace engine
