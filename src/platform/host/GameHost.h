#pragma once
// Owns a World set up the way the game runs it: every registered type, scene
// files from the data folder, the first scene loaded. The clock is the
// caller's: RunFrames steps the world with a chosen delta, so tests, tools and
// the headless game repeat exactly for a seed.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/World.h"
#include "platform/window/Window.h"

namespace engine {

class ComponentRegistry;

struct GameHostSettings {
  uint32_t seed = 1;
  /// Folder with scenes/ and resources/; empty uses DataDirectory().
  std::filesystem::path dataDirectory;
  /// Called once with the registry so each game library registers its types.
  std::function<void(ComponentRegistry&)> registerTypes;

  // ---- window and renderer ----
  /// Opens the game window and draws the cameras (a RenderService) when true. When the window
  /// cannot be opened the host runs headless and says so; windowed() tells which.
  bool openWindow = false;
  WindowSettings window;
  /// Scripted input (--script FILE, docs/input-scripts.md), played from the first frame; empty for none.
  std::filesystem::path inputScriptPath;
  /// Sounds reach the audio device; tools nobody listens to switch it off (AudioDevice::SetOutputEnabled).
  bool soundOutput = true;
};

/// How GameHost::RunWindowed paces its frames.
struct WindowedRunSettings {
  /// Frames to run; a negative number runs until the window closes or the game quits.
  int frames = -1;
  /// Seconds each frame steps the world; 0 steps by the time that really passed, and then the
  /// renderer's dynamic resolution is handed each frame's duration.
  float fixedDeltaSeconds = 0.0f;
  /// Frames per second the loop waits for when vsync does not; 0 runs as fast as it can.
  float frameRateTarget = 60.0f;
  /// PNG of the last frame (with the UI), written before it is shown; empty for none.
  std::filesystem::path screenshot;
};

class GameHost {
 public:
  explicit GameHost(GameHostSettings settings);
  ~GameHost();

  World& world() { return *world_; }
  const GameHostSettings& settings() const { return settings_; }
  /// True when the window is open and the renderer draws into it.
  bool windowed() const { return window_ != nullptr; }
  /// The game window, or nullptr when headless.
  Window* window() { return window_.get(); }

  /// Loads a scene at once. False (the reason logged) when it does not exist or failed.
  bool LoadScene(const std::string& name);
  /// Plays scripted input (--script FILE, docs/input-scripts.md); its frame numbers count from
  /// the first frame of the run.
  /// False (logged) when the file cannot be read.
  bool PlayInputScript(const std::filesystem::path& file);
  /// Runs frames of `deltaSeconds` until `frames` ran or the game asked to quit; returns frames run.
  int RunFrames(int frames, float deltaSeconds);
  /// The windowed loop: poll events, step the world, present, wait for the frame-rate target.
  /// Runs RunFrames with the fixed delta instead when there is no window. Returns frames run.
  int RunWindowed(const WindowedRunSettings& run);
  /// Writes what the window shows now as PNG; false (logged) when headless or on failure.
  bool SaveScreenshot(const std::filesystem::path& file);
  /// True when the last RunWindowed was asked for a screenshot and did not write it.
  bool screenshotFailed() const { return screenshotFailed_; }

  /// The content folder: $VORN_DATA_DIR when set, else the source tree's data/ folder.
  static std::filesystem::path DataDirectory();

 private:
  /// Windowed runs: SDL events to the input service and to the Dear ImGui UI back end.
  void ConnectWindowedInputAndUi();
  /// The world's surface size and fullscreen flag from the window.
  void SyncScreenWithWindow();

  GameHostSettings settings_;
  std::vector<int> sdlListeners_;  ///< SDL event listeners to remove before the world goes
  // The window outlives the world: the renderer's GL objects need its context to be released.
  std::unique_ptr<Window> window_;
  std::unique_ptr<World> world_;
  bool screenshotFailed_ = false;
};

}  // namespace engine
