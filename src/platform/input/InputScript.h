#pragma once
// Scripted input: a text file of timed actions that a player applies while the world runs, so
// tests and demos drive the game headless exactly as a player would (docs/input-scripts.md).
//
//   # comment
//   @1 press UpArrow            frame 1 (the first frame) holds the up arrow
//   @2.5s release UpArrow       from the first frame that starts at 2.5 s of real time
//   @30 touch 640 360 5         finger down at UI pixels (origin top left) for 5 frames
//   @40 click "Single Race"     the immediate-mode button with that label
//   @50 click-object Canvas/Menu/Play
//   @60 accel 0.3 0 -1          acceleration in g until changed
//   @70 type "Player"           typed text for the focused field
//   @80 mouse 100 200           pointer moves to UI pixels (origin top left)
//   @90 tap Return              down for one frame, then up
//   @91 window 2400 1080        the window (headless: the world's screen) becomes 2400 x 1080 pixels
//   @92 fullscreen on           desktop fullscreen (off: back to the window)
//   @95 screenshot race.png     PNG of frame 95 as shown, UI included (windowed runs)
//   @99 quit

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/WorldService.h"

namespace engine {

class World;

struct InputScriptAction {
  enum class Kind {
    Press, Release, Tap, Touch, ClickGui, ClickObject, Acceleration, Type, Mouse, WindowSize, Fullscreen, Screenshot, Quit
  };
  Kind kind = Kind::Press;
  /// When: frame number (1 is the first frame) or seconds of real time.
  bool bySeconds = false;
  int frame = 1;
  double seconds = 0.0;
  KeyCode key = KeyCode::None;
  Vector2 point;  ///< UI pixels, origin top left
  int holdFrames = 1;
  std::string text;  ///< label, object path, typed text or screenshot file
  Vector3 acceleration;
  int width = 0;   ///< window size in pixels
  int height = 0;
  bool on = false;  ///< fullscreen on or off
  int line = 0;  ///< line in the file, for messages
};

struct InputScript {
  std::vector<InputScriptAction> actions;  ///< in file order

  /// Parses a script; a bad line logs an error naming `sourceName` and the line, and is skipped.
  static InputScript Parse(std::string_view text, std::string_view sourceName);
  /// Reads and parses a file; nullopt (logged) when it cannot be read.
  static std::optional<InputScript> Load(const std::filesystem::path& file);
};

/// Applies a script to a world's Input and UiService. An action of frame N takes effect for
/// frame N (it is applied when frame N-1 ends); one at S seconds for the first frame that starts
/// at or after S. Actions due together apply in file order.
class InputScriptPlayer final : public WorldService {
 public:
  InputScriptPlayer(World& world, InputScript script);

  /// Loads `file` and adds a player to the world; nullptr (logged) when the file cannot be read.
  /// The host calls this with the --script path.
  static InputScriptPlayer* Start(World& world, const std::filesystem::path& file);

  /// True once every action (and every pending release) was applied.
  bool finished() const { return appliedCount_ == script_.actions.size() && releases_.empty(); }

  void OnUiEnd(World& world) override;

  /// Screenshot files asked for up to frame `drawnFrame` (the frame just drawn), each handed out
  /// once; the host writes them before the frame is shown.
  std::vector<std::string> TakeDueScreenshots(uint64_t drawnFrame);

 private:
  struct PendingScreenshot {
    uint64_t frame;  ///< taken once this frame is drawn
    std::string file;
  };
  struct PendingRelease {
    uint64_t afterFrame;  ///< released when this frame ends
    bool touch;
    KeyCode key;
  };
  /// Applies what is due for the frame after `endedFrame`, which ends at `endedSeconds`.
  void ApplyDue(uint64_t endedFrame, double endedSeconds);
  void Apply(const InputScriptAction& action, uint64_t nextFrame);

  World& world_;
  InputScript script_;
  std::vector<bool> applied_;  ///< per action
  size_t appliedCount_ = 0;
  std::vector<PendingRelease> releases_;
  std::vector<PendingScreenshot> screenshots_;
};

}  // namespace engine
