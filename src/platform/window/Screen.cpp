/*
 * Fetches a world's screen state and stores its size.
 */
#include "platform/window/Screen.h"

#include <algorithm>

#include "platform/scene/World.h"

namespace engine {

Screen& Screen::Of(const World& world) { return world.State<Screen>(); }

void Screen::SetSize(int width, int height) {
  // The floor of 1 keeps aspect() from dividing by zero.
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

}  // namespace engine
