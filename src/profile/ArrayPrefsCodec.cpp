/*
 * Packs floats into bytes, turns the bytes into Base64 text, and stores that text under a profile
 * key; reading runs the same steps backwards. Colours and vectors are short float arrays, so their
 * setters and getters go through SetFloatArray and GetFloatArray and add only the member order and
 * a length check. Reading never throws on bad content itself: it logs and returns an empty array,
 * which the colour and vector getters turn into zeros. The class keeps no state.
 */
#include "profile/ArrayPrefsCodec.h"

#include <bit>
#include <cstdint>
#include <limits>

#include "platform/core/Base64.h"
#include "platform/core/Log.h"

namespace vorn {

static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559, "floats are stored as IEEE-754 singles");

std::string ArrayPrefsCodec::Encode(std::span<const float> values) {
  std::vector<uint8_t> bytes;
  bytes.reserve(1 + values.size() * 4);
  bytes.push_back(kFloatArrayType);
  for (const float value : values) {
    const auto bits = std::bit_cast<uint32_t>(value);
    // Shifting sends the lowest byte first whatever the host's byte order: 1.0f has the bits
    // 0x3F800000 and is written as 00 00 80 3F.
    for (int shift = 0; shift < 32; shift += 8) {
      bytes.push_back(static_cast<uint8_t>(bits >> shift));
    }
  }
  return engine::Base64::Encode(bytes);
}

void ArrayPrefsCodec::SetFloatArray(engine::ProfileStore& store, std::string_view key, std::span<const float> values) {
  store.SetString(key, Encode(values));
}

std::vector<float> ArrayPrefsCodec::GetFloatArray(const engine::ProfileStore& store, std::string_view key) {
  if (!store.HasKey(key)) {
    return {};
  }
  // A key of another kind reads as empty text, which is as malformed as bad Base64.
  std::vector<uint8_t> bytes;
  // A valid length is 1 + 4n. A colour gives 17 bytes, and 16 % 4 is 0; a text cut to 16 bytes
  // leaves 15 % 4 = 3 and is refused. This check is what keeps bytes[i + 3] in range in the loop
  // below. The type byte alone passes and reads as an empty array.
  if (!engine::Base64::Decode(store.GetString(key), bytes) || bytes.empty() || (bytes.size() - 1) % 4 != 0) {
    engine::Log::Error("Corrupt preference file for " + std::string(key));
    return {};
  }
  if (bytes[0] != kFloatArrayType) {
    engine::Log::Error(std::string(key) + " is not a " + "Float" + " array");
    return {};
  }
  std::vector<float> values;
  values.reserve((bytes.size() - 1) / 4);
  for (size_t i = 1; i < bytes.size(); i += 4) {
    // Each byte is widened before its shift, since a plain uint8_t would be promoted to signed int
    // and a high byte of 0x80 or more would reach the sign bit.
    const uint32_t bits = uint32_t{bytes[i]} | (uint32_t{bytes[i + 1]} << 8) | (uint32_t{bytes[i + 2]} << 16) |
                          (uint32_t{bytes[i + 3]} << 24);
    values.push_back(std::bit_cast<float>(bits));
  }
  return values;
}

void ArrayPrefsCodec::SetColor(engine::ProfileStore& store, std::string_view key, const engine::Color& color) {
  const float values[] = {color.r, color.g, color.b, color.a};
  SetFloatArray(store, key, values);
}

engine::Color ArrayPrefsCodec::GetColor(const engine::ProfileStore& store, std::string_view key) {
  const std::vector<float> values = GetFloatArray(store, key);
  // Floats past the fourth are ignored, while a stored vector, having three, falls back to zeros.
  if (values.size() < 4) {
    return engine::Color{0.0f, 0.0f, 0.0f, 0.0f};
  }
  return engine::Color{values[0], values[1], values[2], values[3]};
}

void ArrayPrefsCodec::SetVector3(engine::ProfileStore& store, std::string_view key, const engine::Vector3& vector) {
  const float values[] = {vector.x, vector.y, vector.z};
  SetFloatArray(store, key, values);
}

engine::Vector3 ArrayPrefsCodec::GetVector3(const engine::ProfileStore& store, std::string_view key) {
  const std::vector<float> values = GetFloatArray(store, key);
  if (values.size() < 3) {
    return engine::Vector3{0.0f, 0.0f, 0.0f};
  }
  return engine::Vector3{values[0], values[1], values[2]};
}

void ArrayPrefsCodec::SetFloatArray(std::string_view key, std::span<const float> values) {
  SetFloatArray(engine::ProfileStore::Default(), key, values);
}

std::vector<float> ArrayPrefsCodec::GetFloatArray(std::string_view key) {
  return GetFloatArray(engine::ProfileStore::Default(), key);
}

void ArrayPrefsCodec::SetColor(std::string_view key, const engine::Color& color) {
  SetColor(engine::ProfileStore::Default(), key, color);
}

engine::Color ArrayPrefsCodec::GetColor(std::string_view key) { return GetColor(engine::ProfileStore::Default(), key); }

void ArrayPrefsCodec::SetVector3(std::string_view key, const engine::Vector3& vector) {
  SetVector3(engine::ProfileStore::Default(), key, vector);
}

engine::Vector3 ArrayPrefsCodec::GetVector3(std::string_view key) {
  return GetVector3(engine::ProfileStore::Default(), key);
}

}  // namespace vorn
