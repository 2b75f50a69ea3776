#pragma once
// Size of a world's drawing surface in pixels. Each world has its own: the rendering service
// keeps the drawn world's size up to date from the window; a headless world keeps the size it was
// given at start-up (1280 x 720 unless the host sets another), so its cameras and UI layout compute
// the same numbers without a window, and a headless world beside a drawn one in the same process
// never reads the window's size.

namespace engine {

class World;

class Screen {
 public:
  /// The world's own surface (1280 x 720, windowed, until someone sets it).
  static Screen& Of(const World& world);

  int width() const { return width_; }
  int height() const { return height_; }
  /// Width / height.
  float aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }
  bool fullScreen() const { return fullscreen_; }
  /// Set by the host and the rendering service; sizes below 1 are clamped to 1.
  void SetSize(int width, int height);
  void SetFullScreenFlag(bool fullscreen) { fullscreen_ = fullscreen; }

 private:
  int width_ = 1280;
  int height_ = 720;
  bool fullscreen_ = false;
};

}  // namespace engine
