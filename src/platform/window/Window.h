#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context (functions
// loaded through epoxy). One window per process. The window owns the event
// pump: PollEvents hands every SDL event to the listeners registered in
// detail/SdlAccess.h (the UI and input services), and handles quit, resize and
// the fullscreen toggle (F11 or Alt+Enter) itself.
//
// Order of one windowed frame (GameHost::RunWindowed):
//   1. Window::PollEvents   (input listeners see this frame's events)
//   2. World::Tick          (... rendering service draws the cameras, then the UI passes)
//   3. screenshot, when asked, read from the back buffer
//   4. Window::Present      (buffer swap), or Window::QueuePresent when nothing waits for the
//      vertical blank: the frame is handed to the driver at once and swapped just before the next
//      frame draws into the window (Window::PresentQueued), so a software rasteriser fills its
//      pixels while the game works out the next frame instead of the two taking turns.

#include <memory>
#include <string>

namespace engine {

struct WindowSettings {
  std::string title = "Vorn";
  /// Client size in pixels.
  int width = 1280;
  int height = 720;
  /// Samples of the window's own framebuffer: 0, 2, 4 or 8. The renderer draws into buffers of its
  /// own with QualitySettings' anti-aliasing, so the game leaves this at 0.
  int msaaSamples = 0;
  /// Vsync may be used: the quality level's vSyncCount then turns it on or off. False keeps it off
  /// whatever the level says (benchmarks, --no-vsync).
  bool vsync = true;
  bool resizable = true;
  bool fullscreen = false;
  /// Never shown on screen (tests and benchmarks).
  bool hidden = false;
};

class Window {
 public:
  /// Opens the window and its GL context, or returns nullptr with the reason logged.
  static std::unique_ptr<Window> Create(const WindowSettings& settings);
  /// The window opened last and not yet closed, or nullptr (headless).
  static Window* Current();
  /// True when a windowing system looks reachable ($DISPLAY, $WAYLAND_DISPLAY or SDL's offscreen driver).
  static bool DisplayAvailable();

  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Size of the drawable area in pixels (after resizes and fullscreen changes).
  int width() const;
  int height() const;

  /// Delivers every pending event; false once the user asked to close the window.
  bool PollEvents();
  /// Shows the frame drawn since the last call (swaps buffers); a queued frame goes with it.
  void Present();
  /// Hands the frame drawn to the driver now (it starts drawing it) and swaps at the next
  /// PresentQueued or Present, whichever comes first. The back buffer keeps this frame until then.
  void QueuePresent();
  /// Swaps the queued frame, if any; false when none was queued.
  bool PresentQueued();
  /// A frame waits to be swapped.
  bool presentQueued() const;

  /// Asks for a client area of width x height pixels (leaves fullscreen first); false (logged) for
  /// a size below 1 or above 16384.
  bool SetSize(int width, int height);
  bool fullscreen() const;
  /// Desktop fullscreen on, or back to the windowed size.
  void SetFullscreen(bool fullscreen);
  void ToggleFullscreen() { SetFullscreen(!fullscreen()); }
  bool vsync() const;
  /// Opened with vsync allowed (WindowSettings::vsync).
  bool vsyncAllowed() const;
  /// False (logged) when the driver refuses.
  bool SetVsync(bool vsync);
  int msaaSamples() const;
  bool closeRequested() const;

  struct State;

 private:
  explicit Window(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace engine
