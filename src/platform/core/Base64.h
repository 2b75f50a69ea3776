#pragma once
// Base64 text with the standard alphabet and "=" padding (RFC 4648, section 4).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Base64 {
 public:
  static std::string Encode(const std::vector<uint8_t>& bytes);

  /// Strict: no whitespace, length a multiple of 4, padding only at the end and unused bits zero.
  /// Returns false on invalid text and leaves `out` empty.
  static bool Decode(std::string_view text, std::vector<uint8_t>& out);
};

}  // namespace engine
