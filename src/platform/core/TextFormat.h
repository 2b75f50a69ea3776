#pragma once
// Number formatting for texts shown to the player (timers, lap counts, speeds).

#include <string>

namespace engine::text {

/// At least two digits, zero-padded; the sign goes before the zeros: 5 -> "05", -5 -> "-05",
/// 123 -> "123".
std::string Pad2(int value);
/// At least three digits, zero-padded: 7 -> "007", -7 -> "-007".
std::string Pad3(int value);
/// value with exactly `decimals` digits after the point (negative counts as 0), rounded to the
/// nearest, exact ties to even. A result that rounds to zero has no minus sign ("0.00").
std::string Fixed(double value, int decimals);
/// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). NaN gives 0; values
/// beyond the int range saturate.
int RoundHalfEven(double value);

}  // namespace engine::text
