/*
 * Converts between byte vectors and Base64 text, three bytes to four symbols at a time through a
 * 24-bit group. Encode indexes the alphabet with six-bit slices of the group, and Decode reverses
 * that with a lookup table built from the same alphabet at compile time. Decode accepts only the
 * exact form Encode produces.
 */
#include "platform/core/Base64.h"

#include <array>
#include <utility>

namespace engine {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr int8_t kInvalid = -1;

constexpr std::array<int8_t, 256> MakeDecodeTable() {
  std::array<int8_t, 256> table{};
  for (auto& entry : table) {
    entry = kInvalid;
  }
  for (size_t i = 0; i < kAlphabet.size(); ++i) {
    // Plain char may be signed, so without the cast a character above 127 could become a negative
    // index.
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  }
  return table;
}

constexpr std::array<int8_t, 256> kDecodeTable = MakeDecodeTable();

}  // namespace

std::string Base64::Encode(const std::vector<uint8_t>& bytes) {
  std::string text;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  text.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += kAlphabet[(group >> 6) & 63];
    text += kAlphabet[group & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest == 1) {
    const uint32_t group = uint32_t{bytes[i]} << 16;
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += "==";
  } else if (rest == 2) {
    const uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8);
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += kAlphabet[(group >> 6) & 63];
    text += '=';
  }
  return text;
}

bool Base64::Decode(std::string_view text, std::vector<uint8_t>& out) {
  out.clear();
  if (text.size() % 4 != 0) {
    return false;
  }
  size_t padding = 0;
  if (!text.empty() && text.back() == '=') {
    padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
  }
  // Decoded into a local vector, so a fault in a late group still leaves the caller's vector
  // empty.
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    // Only the last group may be short: "TQ==" has 2 symbols there and yields 1 byte.
    const size_t symbols = last ? 4 - padding : 4;
    uint32_t group = 0;
    for (size_t j = 0; j < 4; ++j) {
      group <<= 6;
      if (j >= symbols) {
        continue;  // a padding position of the last group
      }
      const int8_t value = kDecodeTable[static_cast<unsigned char>(text[i + j])];
      if (value == kInvalid) {
        return false;  // also catches "=" anywhere but the end
      }
      group |= static_cast<uint32_t>(value);
    }
    bytes.push_back(static_cast<uint8_t>(group >> 16));
    if (symbols >= 3) {
      bytes.push_back(static_cast<uint8_t>(group >> 8));
    }
    if (symbols == 4) {
      bytes.push_back(static_cast<uint8_t>(group));
    }
    // Bits that no output byte uses must be zero, so every byte string has one text.
    if ((symbols == 2 && (group & 0xFFFF) != 0) || (symbols == 3 && (group & 0xFF) != 0)) {
      return false;
    }
  }
  out = std::move(bytes);
  return true;
}

}  // namespace engine
