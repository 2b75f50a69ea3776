#pragma once
// Keys by code, independent of the keyboard layout's printed symbols. Scene files
// store a key code as its number; scripts and settings name it ("UpArrow", "N").

#include <optional>
#include <string_view>

namespace engine {

enum class KeyCode : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete = 127,
  UpArrow = 273, DownArrow, RightArrow, LeftArrow,
  Insert, Home, End, PageUp, PageDown,
  F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  RightShift = 303, LeftShift, RightControl, LeftControl, RightAlt, LeftAlt,
  /// Game controller buttons, as keys so bindings can name them.
  JoystickButton0 = 330, JoystickButton1, JoystickButton2, JoystickButton3, JoystickButton4,
  JoystickButton5, JoystickButton6, JoystickButton7, JoystickButton8, JoystickButton9,
  JoystickButton10, JoystickButton11, JoystickButton12, JoystickButton13, JoystickButton14,
  JoystickButton15, JoystickButton16, JoystickButton17, JoystickButton18, JoystickButton19,
};
/// Number of controller buttons that appear as keys (JoystickButton0 .. JoystickButton19).
inline constexpr int kJoystickButtonCount = 20;

/// The key's name as scripts write it ("UpArrow", "A", "Alpha1"); "None" for unknown codes.
std::string_view KeyCodeName(KeyCode key);
/// Parses a key name; case-sensitive, nullopt when unknown.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace engine
