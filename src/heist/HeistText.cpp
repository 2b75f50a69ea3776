/*
 * Turns heist numbers into text without keeping any state, so each function can be called on its
 * own in any order. The rounding and the two-digit padding come from engine::text.
 */
#include "heist/HeistText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/TextFormat.h"

namespace vorn::heist_text {

// For example, 3725.9 gives 1 hour, 125.9 / 60 cut to 2 minutes, and 5.9 cut to 5 seconds:
// "01:02:05".
std::string Timer(float seconds) {
  const float t = std::max(seconds, 0.0f);
  const int hours = static_cast<int>(std::floor(t / 3600.0f));
  const int minutes = static_cast<int>(std::floor(std::fmod(t, 3600.0f) / 60.0f));
  const int secs = static_cast<int>(std::floor(std::fmod(t, 60.0f)));
  return engine::text::Pad2(hours) + ":" + engine::text::Pad2(minutes) + ":" + engine::text::Pad2(secs);
}

std::string Money(float amount) { return std::to_string(engine::text::RoundHalfEven(amount)); }

std::string PlainFloat(float value) {
  if (!std::isfinite(value)) {
    return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  }
  char buffer[48];
  // Nine significant digits are enough to tell any two floats apart, so the loop ends with a text
  // that reads back exactly. 27000 fails with one digit ("3e+04") and stops at two ("2.7e+04").
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(buffer, nullptr) == value) {
      break;
    }
  }
  // %g writes large values with an exponent ("2.7e+04"); the log shows plain digits.
  const double readBack = std::strtod(buffer, nullptr);
  if (std::string(buffer).find('e') != std::string::npos && std::fabs(readBack) < 1e15) {
    std::snprintf(buffer, sizeof buffer, "%.0f", readBack);
  }
  return buffer;
}

}  // namespace vorn::heist_text
