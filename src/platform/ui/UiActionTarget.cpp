/*
 * Reads button arguments as decimal integers without throwing.
 */
#include "platform/ui/UiActionTarget.h"

#include <charconv>

namespace engine {

int UiActionTarget::ArgumentAsInt(std::string_view argument) {
  int value = 0;
  const char* begin = argument.data();
  const char* end = begin + argument.size();
  const auto [ptr, error] = std::from_chars(begin, end, value);
  // Trailing characters and overflow both count as failure: "12px" gives 0, not 12.
  if (error != std::errc() || ptr != end) {
    return 0;
  }
  return value;
}

}  // namespace engine
