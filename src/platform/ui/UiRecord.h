#pragma once
// What one UI pass showed: every immediate-mode widget and every retained widget, in drawing
// order. Tests assert a screen through these and click through menus without a window.

#include <string>

#include "platform/math/Rect.h"

namespace engine {

struct UiRecord {
  /// "Box", "Button", "Label", "Toggle", "TextField", "Window", "Texture" (immediate mode);
  /// "Text", "Image", "Button", "Slider", "Scrollbar", "InputField" (retained).
  std::string kind;
  /// The label, text, window title or picture path.
  std::string text;
  /// Screen pixels, origin top left.
  Rect rect;
  /// Retained widgets: path of the object from its root ("Canvas/Menu/Play"); empty otherwise.
  std::string objectPath;
  /// Toggle state (0 or 1), slider or scroll-bar value, image fill amount; 0 otherwise.
  float value = 0.0f;
};

}  // namespace engine
