#pragma once
// How the heist shows its numbers: the countdown as hours:minutes:seconds, money as a whole
// number, and the plain text form of a float used in the log.

#include <string>

namespace vorn::heist_text {

/// "HH:MM:SS" of max(seconds, 0), each part truncated and padded to two digits.
std::string Timer(float seconds);
/// The sum brought to the nearest whole number (halves to even), without decimals.
std::string Money(float amount);
/// The shortest decimal text that reads back as the same float ("26512.5", "27000", "0.1").
std::string PlainFloat(float value);

}  // namespace vorn::heist_text
