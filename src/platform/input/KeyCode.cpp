/*
 * Translates between key codes and their names in both directions by walking one table that is
 * built on first use, with KeyCode::None kept out of it and handled at the end of each lookup.
 */
#include "platform/input/KeyCode.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Owns its text, because the range names are put together at run time and KeyCodeName hands out
// views into it.
struct NamedKey {
  KeyCode key;
  std::string name;
};

// Built once: fixed names plus the generated letter, digit, F-key and joystick ranges.
const std::vector<NamedKey>& KeyNames() {
  static const std::vector<NamedKey> names = [] {
    std::vector<NamedKey> list = {
        {KeyCode::Backspace, "Backspace"},     {KeyCode::Tab, "Tab"},
        {KeyCode::Return, "Return"},           {KeyCode::Escape, "Escape"},
        {KeyCode::Space, "Space"},             {KeyCode::Delete, "Delete"},
        {KeyCode::UpArrow, "UpArrow"},         {KeyCode::DownArrow, "DownArrow"},
        {KeyCode::RightArrow, "RightArrow"},   {KeyCode::LeftArrow, "LeftArrow"},
        {KeyCode::Insert, "Insert"},           {KeyCode::Home, "Home"},
        {KeyCode::End, "End"},                 {KeyCode::PageUp, "PageUp"},
        {KeyCode::PageDown, "PageDown"},       {KeyCode::RightShift, "RightShift"},
        {KeyCode::LeftShift, "LeftShift"},     {KeyCode::RightControl, "RightControl"},
        {KeyCode::LeftControl, "LeftControl"}, {KeyCode::RightAlt, "RightAlt"},
        {KeyCode::LeftAlt, "LeftAlt"},
    };
    for (int i = 0; i < 26; ++i) {
      list.push_back({static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i), std::string(1, static_cast<char>('A' + i))});
    }
    for (int i = 0; i < 10; ++i) {
      list.push_back({static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i), "Alpha" + std::to_string(i)});
    }
    // Names count from 1 but offsets from 0: i = 0 gives F1 with code 282, i = 11 gives F12 with
    // 293. Like the other ranges, this needs the enum values to run without gaps.
    for (int i = 0; i < 12; ++i) {
      list.push_back({static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i), "F" + std::to_string(i + 1)});
    }
    for (int i = 0; i < kJoystickButtonCount; ++i) {
      list.push_back({static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + i),
                      "JoystickButton" + std::to_string(i)});
    }
    return list;
  }();
  return names;
}

}  // namespace

// The view stays valid after the call because the table is static.
std::string_view KeyCodeName(KeyCode key) {
  for (const NamedKey& named : KeyNames()) {
    if (named.key == key) {
      return named.name;
    }
  }
  return "None";
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  for (const NamedKey& named : KeyNames()) {
    if (named.name == name) {
      return named.key;
    }
  }
  // None is a real answer here, so a caller can tell it from an unknown name, which gives nullopt.
  if (name == "None") {
    return KeyCode::None;
  }
  return std::nullopt;
}

}  // namespace engine
