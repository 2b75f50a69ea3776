#pragma once
// Size of the screen the game draws to, in pixels. The window sets it when it
// opens and on every resize; headless runs keep the default (or what the host sets).

namespace engine {

class Screen {
 public:
  /// Width in pixels (default 1280).
  static int width();
  /// Height in pixels (default 720).
  static int height();
  /// Called by the window (and by tests and the headless host). Sizes below 1 become 1.
  static void SetSize(int widthPixels, int heightPixels);
};

}  // namespace engine
