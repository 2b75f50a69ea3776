#pragma once
// Size of the game's drawing surface in pixels. The rendering service keeps it
// up to date from the window; headless runs keep the size set at start-up
// (1280 x 720 unless the host sets another), so cameras and UI layout still
// compute the same numbers without a window.
//
// One size for the process: it is the size of the one window (or of the headless run's surface).
// A headless world that runs beside a drawn one in the same process reads the window's size.

namespace engine {

class Screen {
 public:
  Screen() = delete;
  static int width();
  static int height();
  /// Width / height.
  static float aspect();
  static bool fullScreen();
  /// Set by the host and the rendering service; sizes below 1 are clamped to 1.
  static void SetSize(int width, int height);
  static void SetFullScreenFlag(bool fullscreen);
};

}  // namespace engine
