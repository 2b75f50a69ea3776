#pragma once
// One finger on the screen during a frame.

#include "platform/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  /// Stable for the life of the touch; the mouse acting as a touch is finger 0.
  int fingerId = 0;
  /// Pixels, origin at the bottom left of the screen, y up.
  Vector2 position;
  /// Pixels moved since the last frame.
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

/// A screen position with origin bottom left (touches, mouse) as a UI position with origin top left.
inline Vector2 ScreenToGuiPoint(Vector2 bottomLeft, float screenHeight) {
  return {bottomLeft.x, screenHeight - bottomLeft.y};
}

}  // namespace engine
