#pragma once
// The time texts and difference colours of the lap-time comparers.

#include <string>

#include "platform/math/Color.h"

namespace vorn::lap_time_texts {

/// "mm:ss:mmm" from whole seconds and the integer milliseconds left (83.4567 s: "01:23:456").
std::string ComparisonFormat(float seconds);
/// "mm:ss:mmm" from float remainders (floor of minutes, seconds mod 60, milliseconds mod 1000).
std::string BestTimeFormat(float seconds);
/// "+1.50 sec" for a gain (d > 0) or "-2.20 sec" for a loss (d < 0), two decimals of |d|.
std::string DifferenceText(bool slower, float magnitude);

inline const engine::Color kFaster{0.0f, 1.0f, 0.0f, 1.0f};
inline const engine::Color kSlower{1.0f, 0.0f, 0.0f, 1.0f};

}  // namespace vorn::lap_time_texts
