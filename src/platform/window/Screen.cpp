#include "platform/window/Screen.h"

#include <algorithm>

namespace engine {
namespace {
int gWidth = 1280;
int gHeight = 720;
bool gFullscreen = false;
}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }
float Screen::aspect() { return static_cast<float>(gWidth) / static_cast<float>(gHeight); }
bool Screen::fullScreen() { return gFullscreen; }
void Screen::SetSize(int width, int height) {
  gWidth = std::max(1, width);
  gHeight = std::max(1, height);
}
void Screen::SetFullScreenFlag(bool fullscreen) { gFullscreen = fullscreen; }

}  // namespace engine
