// libFuzzer target: vorn::fuzz::DecodeProfileArrays (see FuzzEntries.h).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The size goes along because the bytes may contain zeros and need no terminator.
  vorn::fuzz::DecodeProfileArrays(std::string_view(reinterpret_cast<const char*>(data), size));
  // A mismatch aborts instead; zero lets libFuzzer keep the input.
  return 0;
}
