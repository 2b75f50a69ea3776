#pragma once
// Colours and vectors kept in the profile as text: Base64 of [element type byte][little-endian
// IEEE-754 floats]. Type byte 0 means a float array.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/store/ProfileStore.h"

namespace vorn {

class ArrayPrefsCodec {
 public:
  /// Element type code of a float array.
  static constexpr unsigned char kFloatArrayType = 0;

  /// The stored text of a float array.
  static std::string Encode(std::span<const float> values);

  static void SetFloatArray(engine::ProfileStore& store, std::string_view key, std::span<const float> values);
  /// Empty when the key is absent; also empty, with a logged error, when the value is malformed.
  static std::vector<float> GetFloatArray(const engine::ProfileStore& store, std::string_view key);

  /// Stored as r, g, b, a.
  static void SetColor(engine::ProfileStore& store, std::string_view key, const engine::Color& color);
  /// (0, 0, 0, 0) unless the key holds at least four floats.
  static engine::Color GetColor(const engine::ProfileStore& store, std::string_view key);

  /// Stored as x, y, z.
  static void SetVector3(engine::ProfileStore& store, std::string_view key, const engine::Vector3& vector);
  /// (0, 0, 0) unless the key holds at least three floats.
  static engine::Vector3 GetVector3(const engine::ProfileStore& store, std::string_view key);

  // The same on the game's profile (engine::ProfileStore::Default()).
  static void SetFloatArray(std::string_view key, std::span<const float> values);
  static std::vector<float> GetFloatArray(std::string_view key);
  static void SetColor(std::string_view key, const engine::Color& color);
  static engine::Color GetColor(std::string_view key);
  static void SetVector3(std::string_view key, const engine::Vector3& vector);
  static engine::Vector3 GetVector3(std::string_view key);
};

}  // namespace vorn
