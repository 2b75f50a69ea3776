/*
 * Turns doubles into readable text for range messages, and text into doubles with no partial
 * matches.
 */
#include "platform/core/NumberRange.h"

#include <charconv>
#include <cstdio>

namespace engine {

std::string NumberText(double value) {
  char buffer[64];
  // Below 1e16 the text has at most 16 digits and a sign, which fits the buffer.
  if (std::isfinite(value) && std::floor(value) == value && std::fabs(value) < 1e16) {
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.9g", value);
  }
  return buffer;
}

std::string NumberRange::Text() const { return "from " + NumberText(min) + " to " + NumberText(max); }

std::optional<double> ParseNumberText(std::string_view text) {
  double value = 0.0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(begin, end, value);
  // Parsing "12px" succeeds but stops at "p", so the end check refuses it; "inf" parses too and
  // fails the finite check.
  if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace engine
