/*
 * Turns seconds into whole microseconds and advances a frame's clocks with them; real time takes
 * the full delta, game time the scaled one up to the maximum.
 */
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

int64_t Time::ToMicroseconds(double seconds) {
  if (!(seconds > 0.0)) {  // also catches NaN
    return 0;
  }
  // Rounding matters: 0.02f lies just below 0.02, so truncation would give 19999 instead of 20000.
  return static_cast<int64_t>(std::llround(seconds * 1e6));
}

void Time::SetFixedDeltaTime(float seconds) {
  // A step shorter than a microsecond would never end a frame.
  fixedDeltaUs_ = std::max<int64_t>(1, ToMicroseconds(seconds));
}

void Time::SetMaximumDeltaTime(float seconds) { maximumDeltaUs_ = std::max<int64_t>(1, ToMicroseconds(seconds)); }

int64_t Time::BeginFrame(float unscaledSeconds) {
  unscaledDeltaUs_ = ToMicroseconds(unscaledSeconds);
  unscaledTimeUs_ += unscaledDeltaUs_;
  const int64_t scaled = ToMicroseconds(static_cast<double>(unscaledDeltaUs_) * 1e-6 * timeScale_);
  deltaUs_ = std::min(scaled, maximumDeltaUs_);
  timeUs_ += deltaUs_;
  return deltaUs_;
}

}  // namespace engine
