#pragma once
// Range-checked conversion of numbers read from files, scripts and command lines. A number
// reaches the program as a double (JSON, text); converting one that does not fit the target type
// is undefined behaviour, so every conversion goes through these checks and a value out of range
// is refused with the range it missed, never wrapped or clipped.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

/// An inclusive range of allowed values.
struct NumberRange {
  double min = -std::numeric_limits<double>::max();
  double max = std::numeric_limits<double>::max();

  bool Contains(double value) const { return value >= min && value <= max; }
  /// "from 1 to 1000".
  std::string Text() const;
};

/// A number as a reader sees it: whole numbers below 10^16 without a fraction ("42",
/// "-2147483647", "10000000000"), others with up to 9 significant digits ("1e+19", "0.25").
std::string NumberText(double value);

/// The whole range of an integer type as doubles. 64-bit types stop at +/-2^53: beyond it a file's
/// number has already lost its last digits, so it is refused rather than taken as another number.
template <typename T>
NumberRange IntegerRangeOf() {
  static_assert(std::is_integral_v<T>);
  if constexpr (std::numeric_limits<T>::digits > 53) {
    constexpr double kExact = 9007199254740992.0;  // 2^53
    return {std::is_signed_v<T> ? -kExact : 0.0, kExact};
  } else {
    return {static_cast<double>(std::numeric_limits<T>::min()), static_cast<double>(std::numeric_limits<T>::max())};
  }
}

/// The value as a T when it is finite, whole and inside both the type and `range`.
template <typename T>
std::optional<T> WholeNumberIn(double value, NumberRange range = IntegerRangeOf<T>()) {
  const NumberRange type = IntegerRangeOf<T>();
  if (!std::isfinite(value) || std::floor(value) != value || !type.Contains(value) || !range.Contains(value)) {
    return std::nullopt;
  }
  return static_cast<T>(value);
}

/// The value as a float when it is finite and inside `range` (by default every finite float).
inline std::optional<float> FloatIn(double value, NumberRange range = {-std::numeric_limits<float>::max(),
                                                                        std::numeric_limits<float>::max()}) {
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max() || !range.Contains(value)) {
    return std::nullopt;
  }
  return static_cast<float>(value);
}

/// Parses a whole text as a decimal number ("12", "-3.5", "1e3"); nullopt for anything else
/// (empty, trailing characters, not finite).
std::optional<double> ParseNumberText(std::string_view text);

}  // namespace engine
