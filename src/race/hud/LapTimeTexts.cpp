/*
 * Turns lap times and lap differences into label text. The two time formats split the seconds in
 * different ways, so float rounding can make their last digit differ.
 */
#include "race/hud/LapTimeTexts.h"

#include <cmath>

#include "platform/core/TextFormat.h"

namespace vorn::lap_time_texts {

std::string ComparisonFormat(float seconds) {
  const int whole = static_cast<int>(seconds);
  const int minutes = whole / 60;
  const int secs = whole % 60;
  // Truncated, not rounded: 59.9996 s gives 999 ms, not a carry into the next minute.
  const int millis = static_cast<int>((seconds - 60.0f * static_cast<float>(minutes) - static_cast<float>(secs)) * 1000.0f);
  return engine::text::Pad2(minutes) + ":" + engine::text::Pad2(secs) + ":" + engine::text::Pad3(millis);
}

std::string BestTimeFormat(float seconds) {
  const int minutes = static_cast<int>(std::floor(seconds / 60.0f));
  const int secs = static_cast<int>(std::floor(std::fmod(seconds, 60.0f)));
  const int millis = static_cast<int>(std::floor(std::fmod(seconds * 1000.0f, 1000.0f)));
  return engine::text::Pad2(minutes) + ":" + engine::text::Pad2(secs) + ":" + engine::text::Pad3(millis);
}

// The sign comes from the flag alone, since fabs drops the magnitude's own: (true, 0.5) gives
// "-0.50 sec".
std::string DifferenceText(bool slower, float magnitude) {
  return std::string(slower ? "-" : "+") + engine::text::Fixed(std::fabs(magnitude), 2) + " sec";
}

}  // namespace vorn::lap_time_texts
