/*
 * Keeps one screen size for the whole process in two file-local integers; readers see a change at
 * their next call.
 */
#include "platform/ui/Screen.h"

#include <algorithm>

namespace engine {
namespace {
int screenWidth = 1280;
int screenHeight = 720;
}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }

void Screen::SetSize(int widthPixels, int heightPixels) {
  screenWidth = std::max(1, widthPixels);
  screenHeight = std::max(1, heightPixels);
}

}  // namespace engine
