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

inline const engine::Color kFaster{0x39 / 255.0f, 0xD3 / 255.0f, 0x53 / 255.0f, 1.0f};  // #39D353
inline const engine::Color kSlower{0xFF / 255.0f, 0x4B / 255.0f, 0x4B / 255.0f, 1.0f};  // #FF4B4B

}  // namespace vorn::lap_time_texts
