/*
 * Turns script text into a list of checked, timed actions and plays them into a world's input, UI,
 * screen and window. Parse treats each line on its own, so a bad line costs only itself, and Load
 * feeds it a whole file. The player looks for due actions once when it is built and then at the
 * end of each UI pass, working for the frame that comes next. Taps and touches also queue a
 * release for a later frame end, and screenshots wait in a queue until the host collects them with
 * TakeDueScreenshots.
 */
#include "platform/input/InputScript.h"

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/NumberRange.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/window/Screen.h"
#include "platform/window/Window.h"
#include "platform/ui/UiService.h"

namespace engine {
namespace {

// Splits a line into words; "double quoted" words may hold spaces.
bool SplitWords(std::string_view line, std::vector<std::string>& words) {
  // Quotes and # count only where a word starts: a#b stays one word, while a # after a space drops
  // the rest of the line. Two quotes with nothing between them give an empty word. False means a
  // quote was left open.
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    if (line[i] == '#') {
      break;
    }
    if (line[i] == '"') {
      const size_t end = line.find('"', i + 1);
      if (end == std::string_view::npos) {
        return false;
      }
      words.emplace_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') {
      ++end;
    }
    words.emplace_back(line.substr(i, end - i));
    i = end;
  }
  return true;
}

// Leaves out untouched when the word is no number, so a caller's preset value survives.
bool ToNumber(const std::string& word, double& out) {
  const std::optional<double> number = ParseNumberText(word);
  if (number) {
    out = *number;
  }
  return number.has_value();
}

// What a script line may ask for; anything beyond is a typing error, refused with the range.
constexpr NumberRange kFrames{1, 2147483647};        // @FRAME
constexpr NumberRange kSeconds{0, 10000000};         // @SECONDSs (about 115 days)
constexpr NumberRange kHoldFrames{1, 1000000};       // frames a touch is held
constexpr NumberRange kPixels{-1000000, 1000000};    // screen points, top-left origin
constexpr NumberRange kAccelerationG{-100, 100};     // g on each axis
constexpr NumberRange kWindowSide{1, 16384};         // window width or height in pixels

// Scripts give points from the top left, while Input counts y up from the bottom. On a screen 720
// high, y 100 becomes 620. The height is read when the action applies, so a window action earlier
// in the same batch already counts.
Vector2 GuiToBottomLeft(const Screen& screen, Vector2 topLeft) {
  return {topLeft.x, static_cast<float>(screen.height()) - topLeft.y};
}

}  // namespace

// A failed check reports through fail and moves to the next line, so an action joins the list only
// after its time, verb and arguments have passed. Blank and comment-only lines are skipped without
// a message, yet still count in the line number.
InputScript InputScript::Parse(std::string_view text, std::string_view sourceName) {
  InputScript script;
  std::istringstream lines{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    std::vector<std::string> words;
    auto fail = [&](const std::string& why) {
      Log::Error("Input script " + std::string(sourceName) + " line " + std::to_string(number) + ": " + why +
                 "; the line is skipped.");
    };
    if (!SplitWords(line, words)) {
      fail("a quoted text is not closed");
      continue;
    }
    if (words.empty()) {
      continue;
    }
    InputScriptAction action;
    action.line = number;
    const std::string& when = words[0];
    double at = 0.0;
    if (when.size() < 2 || when[0] != '@') {
      fail("it must start with @FRAME or @SECONDSs");
      continue;
    }
    // The trailing s picks the clock: @2.5s is cut to 2.5 and compared in seconds, while @30 is a
    // frame number. The length check above keeps size() - 2 from wrapping below zero.
    if (when.back() == 's') {
      if (!ToNumber(when.substr(1, when.size() - 2), at) || !kSeconds.Contains(at)) {
        fail("\"" + when + "\" is not a time in seconds " + kSeconds.Text());
        continue;
      }
      action.bySeconds = true;
      action.seconds = at;
    } else {
      const std::optional<int> frame = ToNumber(when.substr(1), at) ? WholeNumberIn<int>(at, kFrames) : std::nullopt;
      if (!frame) {
        fail("\"" + when + "\" is not a frame number " + kFrames.Text() + " (1 is the first frame)");
        continue;
      }
      action.frame = *frame;
    }
    if (words.size() < 2) {
      fail("no action after the time");
      continue;
    }
    const std::string& verb = words[1];
    const size_t argc = words.size() - 2;
    auto number_at = [&](size_t index, double& out) { return index < words.size() && ToNumber(words[index], out); };
    if (verb == "press" || verb == "release" || verb == "tap") {
      const auto key = argc == 1 ? KeyCodeFromName(words[2]) : std::nullopt;
      if (!key) {
        fail(argc == 1 ? "\"" + words[2] + "\" is not a key name" : verb + " needs one key name");
        continue;
      }
      action.kind = verb == "press" ? InputScriptAction::Kind::Press
                    : verb == "release" ? InputScriptAction::Kind::Release
                                        : InputScriptAction::Kind::Tap;
      action.key = *key;
    } else if (verb == "touch" || verb == "mouse") {
      double x = 0.0;
      double y = 0.0;
      double hold = 1.0;
      // Only touch may have a third argument. When it is left out, hold keeps its 1.0, so touch
      // 640 360 lasts one frame, and mouse passes the frame check below with the same value.
      if ((argc != 2 && !(verb == "touch" && argc == 3)) || !number_at(2, x) || !number_at(3, y) ||
          (argc == 3 && !number_at(4, hold))) {
        fail(verb == "touch" ? "touch needs X Y and optionally a number of frames (at least 1)" : "mouse needs X Y");
        continue;
      }
      const std::optional<int> holdFrames = WholeNumberIn<int>(hold, kHoldFrames);
      if (!kPixels.Contains(x) || !kPixels.Contains(y) || !holdFrames) {
        fail(!holdFrames ? "a touch is held for a whole number of frames " + kHoldFrames.Text()
                         : "X and Y are screen points " + kPixels.Text());
        continue;
      }
      action.kind = verb == "touch" ? InputScriptAction::Kind::Touch : InputScriptAction::Kind::Mouse;
      action.point = {static_cast<float>(x), static_cast<float>(y)};
      action.holdFrames = *holdFrames;
    } else if (verb == "click" || verb == "click-object" || verb == "type") {
      if (argc != 1) {
        fail(verb + " needs one argument (quote texts with spaces)");
        continue;
      }
      action.kind = verb == "click" ? InputScriptAction::Kind::ClickGui
                    : verb == "type" ? InputScriptAction::Kind::Type
                                     : InputScriptAction::Kind::ClickObject;
      action.text = words[2];
    } else if (verb == "accel") {
      double x = 0.0;
      double y = 0.0;
      double z = 0.0;
      if (argc != 3 || !number_at(2, x) || !number_at(3, y) || !number_at(4, z)) {
        fail("accel needs X Y Z in g");
        continue;
      }
      if (!kAccelerationG.Contains(x) || !kAccelerationG.Contains(y) || !kAccelerationG.Contains(z)) {
        fail("accel X Y Z are g " + kAccelerationG.Text());
        continue;
      }
      action.kind = InputScriptAction::Kind::Acceleration;
      action.acceleration = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    } else if (verb == "window") {
      double w = 0.0;
      double h = 0.0;
      const std::optional<int> width = argc == 2 && number_at(2, w) ? WholeNumberIn<int>(w, kWindowSide) : std::nullopt;
      const std::optional<int> height = argc == 2 && number_at(3, h) ? WholeNumberIn<int>(h, kWindowSide) : std::nullopt;
      if (!width || !height) {
        fail("window needs a width and a height in whole pixels " + kWindowSide.Text());
        continue;
      }
      action.kind = InputScriptAction::Kind::WindowSize;
      action.width = *width;
      action.height = *height;
    } else if (verb == "fullscreen") {
      if (argc != 1 || (words[2] != "on" && words[2] != "off")) {
        fail("fullscreen needs on or off");
        continue;
      }
      action.kind = InputScriptAction::Kind::Fullscreen;
      action.on = words[2] == "on";
    } else if (verb == "screenshot") {
      // A quoted empty word would pass the count alone, so an empty file name is refused here;
      // click and type accept empty text.
      if (argc != 1 || words[2].empty()) {
        fail("screenshot needs one file name (quote names with spaces)");
        continue;
      }
      action.kind = InputScriptAction::Kind::Screenshot;
      action.text = words[2];
    } else if (verb == "quit") {
      action.kind = InputScriptAction::Kind::Quit;
    } else {
      fail("unknown action \"" + verb + "\"");
      continue;
    }
    script.actions.push_back(action);
  }
  return script;
}

// Only an unreadable file gives nullopt. An empty file, or one whose lines are all skipped, gives
// a script with no actions.
std::optional<InputScript> InputScript::Load(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    Log::Error("Input script " + file.string() + " could not be read.");
    return std::nullopt;
  }
  std::ostringstream text;
  text << stream.rdbuf();
  return Parse(text.str(), file.string());
}

// applied_ takes its size from script_, not from the moved-from parameter, so script_ must stay
// declared before applied_.
InputScriptPlayer::InputScriptPlayer(World& world, InputScript script)
    : world_(world), script_(std::move(script)), applied_(script_.actions.size(), false) {
  // Input first, so this player's end-of-frame work runs after Input has cleared the frame.
  Input::Of(world);
  UiService::Of(world);
  // What is due for the first frame applies now.
  ApplyDue(world.time().frameCount(), world.time().unscaledTime());
}

InputScriptPlayer* InputScriptPlayer::Start(World& world, const std::filesystem::path& file) {
  std::optional<InputScript> script = InputScript::Load(file);
  if (!script) {
    return nullptr;
  }
  Log::Message("Playing input script " + file.string() + " (" + std::to_string(script->actions.size()) + " actions).");
  return &world.AddService<InputScriptPlayer>(world, std::move(*script));
}

void InputScriptPlayer::OnUiEnd(World& world) {
  ApplyDue(world.CurrentFrameNumber(), world.time().unscaledTime());
}

// Takes entries at or before drawnFrame, so a request survives if the host did not ask on its
// exact frame. The order of requests is kept.
std::vector<std::string> InputScriptPlayer::TakeDueScreenshots(uint64_t drawnFrame) {
  std::vector<std::string> due;
  for (size_t i = 0; i < screenshots_.size();) {
    if (screenshots_[i].frame <= drawnFrame) {
      due.push_back(std::move(screenshots_[i].file));
      screenshots_.erase(screenshots_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  return due;
}

// Releases go before new actions. With taps of one key at frames 5 and 6, the end of frame 5 lifts
// the first and then presses the second; the other way round, the old release would cancel the new
// press.
void InputScriptPlayer::ApplyDue(uint64_t endedFrame, double endedSeconds) {
  Input& input = Input::Of(world_);
  for (size_t i = 0; i < releases_.size();) {
    if (releases_[i].afterFrame <= endedFrame) {
      if (releases_[i].touch) {
        input.EndTouch(0);
      } else {
        input.SetKey(releases_[i].key, false);
      }
      releases_.erase(releases_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  const uint64_t nextFrame = endedFrame + 1;
  // A little slack so 0.1-second steps summed in microseconds reach a time written as 0.3 s.
  constexpr double kTimeSlack = 1e-6;
  // The whole list is walked each time, because actions may stand out of time order in the file
  // and mix frames with seconds. The applied_ flags make each one run once.
  for (size_t i = 0; i < script_.actions.size(); ++i) {
    const InputScriptAction& action = script_.actions[i];
    // With frame 29 ended, nextFrame is 30 and @30 is due. A time is compared with the clock at
    // the end of the frame, where the next one starts. Both tests also catch actions already
    // overdue. Parse keeps frame at 1 or more, so the unsigned cast holds.
    const bool due = action.bySeconds ? action.seconds <= endedSeconds + kTimeSlack
                                      : static_cast<uint64_t>(action.frame) <= nextFrame;
    if (!applied_[i] && due) {
      applied_[i] = true;
      ++appliedCount_;
      Apply(action, nextFrame);
    }
  }
}

// nextFrame is the first frame that will see the action; queued releases and screenshots are
// counted from it, not from the frame written in the script.
void InputScriptPlayer::Apply(const InputScriptAction& action, uint64_t nextFrame) {
  Input& input = Input::Of(world_);
  switch (action.kind) {
    case InputScriptAction::Kind::Press:
      input.SetKey(action.key, true);
      break;
    case InputScriptAction::Kind::Release:
      input.SetKey(action.key, false);
      break;
    case InputScriptAction::Kind::Tap:
      input.SetKey(action.key, true);
      // A tap due for frame 90 goes down as frame 89 ends and is lifted as frame 90 ends, so the
      // key is held during frame 90 alone.
      releases_.push_back({nextFrame, false, action.key});
      break;
    case InputScriptAction::Kind::Touch:
      input.SetTouch(0, GuiToBottomLeft(Screen::Of(world_), action.point));
      // The first frame counts as held, hence the minus one: 5 frames from frame 30 give 34, and
      // the finger lifts when frame 34 ends. Scripted touches all use finger 0, so the release
      // carries no finger id and its key is unused.
      releases_.push_back({nextFrame + static_cast<uint64_t>(action.holdFrames) - 1, true, KeyCode::None});
      break;
    case InputScriptAction::Kind::Mouse:
      input.SetMousePosition(GuiToBottomLeft(Screen::Of(world_), action.point));
      break;
    case InputScriptAction::Kind::ClickGui:
      UiService::Of(world_).ClickGuiButton(action.text);
      break;
    case InputScriptAction::Kind::ClickObject:
      UiService::Of(world_).ClickObject(action.text);
      break;
    case InputScriptAction::Kind::Acceleration:
      input.SetAcceleration(action.acceleration);
      break;
    case InputScriptAction::Kind::Type:
      input.AddText(action.text);
      break;
    case InputScriptAction::Kind::WindowSize:
      // The window reports its new size with its next events; the world's screen takes it now,
      // so the next frame is laid out and drawn at the new size. Headless, the screen is all there is.
      if (Window* window = Window::Current(); window && window->SetSize(action.width, action.height)) {
        // The size is read back from the window instead of copied from the action, so the screen
        // follows what the window reports.
        Screen::Of(world_).SetSize(window->width(), window->height());
        Screen::Of(world_).SetFullScreenFlag(window->fullscreen());
      } else if (!window) {
        // Reached only with no window at all; a window that turns the request down leaves the
        // screen as it was.
        Screen::Of(world_).SetSize(action.width, action.height);
        Screen::Of(world_).SetFullScreenFlag(false);
      }
      break;
    case InputScriptAction::Kind::Fullscreen:
      if (Window* window = Window::Current()) {
        window->SetFullscreen(action.on);
        Screen::Of(world_).SetSize(window->width(), window->height());
        Screen::Of(world_).SetFullScreenFlag(window->fullscreen());
      } else {
        Screen::Of(world_).SetFullScreenFlag(action.on);  // headless: the flag only, the size stays
      }
      break;
    case InputScriptAction::Kind::Screenshot:
      screenshots_.push_back({nextFrame, action.text});
      break;
    case InputScriptAction::Kind::Quit:
      input.RequestQuit();
      break;
  }
}

}  // namespace engine
