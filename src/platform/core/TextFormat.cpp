/*
 * Formats padded and fixed-point numbers and rounds halves to even, with defined results for
 * extreme input.
 */
#include "platform/core/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

namespace engine::text {
namespace {

std::string PadDigits(int value, int width) {
  // Widen before negating so the most negative int keeps its digits.
  const std::int64_t wide = value;
  const std::uint64_t magnitude = static_cast<std::uint64_t>(wide < 0 ? -wide : wide);
  // The sign is written apart from the padded magnitude, so it does not use up width: -5 with
  // width 2 gives "-05".
  return fmt::format("{}{:0{}d}", value < 0 ? "-" : "", magnitude, width);
}

}  // namespace

std::string Pad2(int value) { return PadDigits(value, 2); }

std::string Pad3(int value) { return PadDigits(value, 3); }

std::string Fixed(double value, int decimals) {
  decimals = std::clamp(decimals, 0, 17);
  std::string result = fmt::format("{:.{}f}", value, decimals);
  // Catches results made only of a minus sign, zeros and a point: -0.001 with 2 decimals gives
  // "-0.00", then "0.00".
  if (!result.empty() && result.front() == '-' &&
      result.find_first_not_of("-0.") == std::string::npos) {
    result.erase(0, 1);
  }
  return result;
}

int RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  const double lower = std::floor(value);
  const double fraction = value - lower;
  double rounded = lower;
  if (fraction > 0.5) {
    rounded = lower + 1.0;
  } else if (fraction == 0.5) {
    // For -2.5 the floor is -3, which is odd, so the result is -2.
    rounded = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
  }
  // Limits are applied before the cast, because converting an out-of-range double to int is
  // undefined. Infinities also end here: their fraction is NaN, so both comparisons above fail.
  if (rounded >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (rounded <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(rounded);
}

}  // namespace engine::text
