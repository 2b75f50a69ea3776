#pragma once
// A small hidden window for the drawing tests: on a display when there is one, else on SDL's
// offscreen driver (software OpenGL). Null when no OpenGL 3.3 context can be made here.

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/window/Window.h"

namespace test {

inline std::unique_ptr<engine::Window> OpenHiddenWindow(int width, int height) {
  const char* display = std::getenv("DISPLAY");
  if ((!display || !*display) && !std::getenv("SDL_VIDEODRIVER")) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
  engine::WindowSettings settings;
  settings.width = width;
  settings.height = height;
  settings.hidden = true;
  settings.vsync = false;
  return engine::Window::Create(settings);
}

/// "(r, g, b)" for failure messages.
inline std::string Describe(engine::Color32 c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

}  // namespace test
