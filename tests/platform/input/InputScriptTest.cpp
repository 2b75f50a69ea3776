// Scripted input: parsing with logged bad lines, and when actions take effect.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/scene/World.h"
#include "platform/window/Screen.h"

namespace engine {
namespace {

class KeyJournal : public Component {
 public:
  KeyCode key = KeyCode::A;
  std::vector<char> frames;  ///< per frame: 'D' went down, 'H' held, 'U' released, '.' nothing
  void OnFrame() override {
    const Input& input = Input::Of(world());
    // The order of the tests matters: in the frame a key goes down it also reads as held, so 'D'
    // has to be tried before 'H'. One character is added per frame, so character n of Text() is
    // frame n.
    frames.push_back(input.GetKeyDown(key) ? 'D' : input.GetKeyUp(key) ? 'U' : input.GetKey(key) ? 'H' : '.');
  }
  std::string Text() const { return std::string(frames.begin(), frames.end()); }
};

/// The world's screen as each frame saw it.
class ScreenJournal : public Component {
 public:
  struct Seen {
    int width;
    int height;
    bool fullscreen;
  };
  std::vector<Seen> seen;
  // Adds exactly one entry per frame, which lets a test compare the size of `seen` with the frame
  // number.
  void OnFrame() override {
    const Screen& screen = Screen::Of(world());
    seen.push_back({screen.width(), screen.height(), screen.fullScreen()});
  }
};

TEST(InputScriptParseTest, EveryActionKindParses) {
  LogCapture log(true);
  const InputScript script = InputScript::Parse(
      "# a comment line\n"
      "@1 press UpArrow\n"
      "@2.5s release UpArrow   # trailing comment\n"
      "@3 tap Return\n"
      "@4 touch 640 360 5\n"
      "@5 click \"Single Race\"\n"
      "@6 click-object Canvas/Menu/Play\n"
      "@7 accel 0.3 0 -1\n"
      "@8 type \"Player One\"\n"
      "@9 mouse 10 20\n"
      "\n"
      "@10 quit\n",
      "test");
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  ASSERT_EQ(script.actions.size(), 10u);
  EXPECT_EQ(script.actions[0].key, KeyCode::UpArrow);
  // The trailing "s" is what makes a time one in seconds; without it the number is a frame.
  EXPECT_TRUE(script.actions[1].bySeconds);
  EXPECT_DOUBLE_EQ(script.actions[1].seconds, 2.5);
  EXPECT_EQ(script.actions[3].holdFrames, 5);
  EXPECT_EQ(script.actions[3].point, (Vector2{640.0f, 360.0f}));
  EXPECT_EQ(script.actions[4].text, "Single Race");
  EXPECT_EQ(script.actions[5].kind, InputScriptAction::Kind::ClickObject);
  EXPECT_EQ(script.actions[6].acceleration, (Vector3{0.3f, 0.0f, -1.0f}));
  EXPECT_EQ(script.actions[7].text, "Player One");
  EXPECT_EQ(script.actions[9].kind, InputScriptAction::Kind::Quit);
  EXPECT_EQ(script.actions[9].line, 12);
}

TEST(InputScriptParseTest, BadLinesAreLoggedAndSkipped) {
  struct Case {
    const char* line;
    // Only the middle of the message. The loop adds the script name and line number in front and
    // "the line is skipped" behind.
    const char* error;
  };
  // Text that is no number and a number out of range get different answers. "nan" as a touch
  // length counts as a missing number and gets the usage message, while 1e12 is read and then
  // refused by its range. "@2.5" without the "s" fails as a frame number, because frames are
  // whole.
  const Case cases[] = {
      {"press A", "it must start with @FRAME or @SECONDSs"},
      {"@0 press A", "\"@0\" is not a frame number from 1 to 2147483647 (1 is the first frame)"},
      {"@x.5s press A", "\"@x.5s\" is not a time in seconds from 0 to 10000000"},
      // Numbers beyond what their field holds are refused, never converted.
      {"@1e20 press UpArrow", "\"@1e20\" is not a frame number from 1 to 2147483647 (1 is the first frame)"},
      {"@2.5 press A", "\"@2.5\" is not a frame number from 1 to 2147483647 (1 is the first frame)"},
      {"@1e400s press A", "\"@1e400s\" is not a time in seconds from 0 to 10000000"},
      {"@5 touch 10 10 1e12", "a touch is held for a whole number of frames from 1 to 1000000"},
      {"@5 touch 10 10 0", "a touch is held for a whole number of frames from 1 to 1000000"},
      {"@5 touch 10 10 nan", "touch needs X Y and optionally a number of frames (at least 1)"},
      {"@1 mouse 1e39 0", "X and Y are screen points from -1000000 to 1000000"},
      {"@1 accel 1e300 0 0", "accel X Y Z are g from -100 to 100"},
      {"@1", "no action after the time"},
      {"@1 press Up", "\"Up\" is not a key name"},
      {"@1 touch 10", "touch needs X Y and optionally a number of frames (at least 1)"},
      {"@1 click \"Play", "a quoted text is not closed"},
      {"@1 accel 1 2", "accel needs X Y Z in g"},
      {"@1 jump", "unknown action \"jump\""},
      {"@1 window 0 720", "window needs a width and a height in whole pixels from 1 to 16384"},
      {"@1 window 1280.5 720", "window needs a width and a height in whole pixels from 1 to 16384"},
      {"@1 window 20000 720", "window needs a width and a height in whole pixels from 1 to 16384"},
      {"@1 window 1280", "window needs a width and a height in whole pixels from 1 to 16384"},
      {"@1 fullscreen yes", "fullscreen needs on or off"},
      {"@1 screenshot", "screenshot needs one file name (quote names with spaces)"},
  };
  for (const Case& c : cases) {
    LogCapture log(true);
    // A good line goes first, so the single action left shows that a bad line does not discard
    // what was already read. It also makes the bad line number 2, as the expected message says.
    const InputScript script = InputScript::Parse(std::string("@1 press B\n") + c.line + "\n", "menu.txt");
    EXPECT_EQ(script.actions.size(), 1u) << c.line;
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("Input script menu.txt line 2: ") + c.error +
                                                  "; the line is skipped."))
        << c.line;
  }
}

TEST(InputScriptParseTest, MissingFileIsLogged) {
  LogCapture log(true);
  World world;
  // An unreadable script gives a null player as well as the logged error, so a caller has to check
  // the result.
  EXPECT_EQ(InputScriptPlayer::Start(world, "/nonexistent/script.txt"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Input script /nonexistent/script.txt could not be read."));
}

struct TimingCase {
  const char* script;
  const char* journal;  ///< what KeyJournal sees over 7 frames of 0.1 s
};

class InputScriptTimingTest : public ::testing::TestWithParam<TimingCase> {};

TEST_P(InputScriptTimingTest, ActionsTakeEffectInTheirFrame) {
  World world;
  KeyJournal* journal = world.CreateGameObject("Journal").AddComponent<KeyJournal>();
  world.AddService<InputScriptPlayer>(world, InputScript::Parse(GetParam().script, "timing"));
  // Seven frames match the seven characters of each expected journal; a change to one needs the
  // other changed too.
  world.RunFrames(7, 0.1f);
  EXPECT_EQ(journal->Text(), GetParam().journal);
}

// Character n of a journal is frame n, counted from 1. A press at @1 and a release at @3 give
// "DHU": down, held, then up in the release frame itself. A tap goes down in its frame and up in
// the next. The last case mixes both clocks: 0 s is the first frame, and the release at @4 lands
// on the fourth character.
INSTANTIATE_TEST_SUITE_P(
    Frames, InputScriptTimingTest,
    ::testing::Values(TimingCase{"@1 press A\n@3 release A\n", "DHU...."},
                      TimingCase{"@3 press A\n@5 release A\n", "..DHU.."},
                      TimingCase{"@2 tap A\n", ".DU...."},
                      // Frames start at 0, 0.1, 0.2, 0.3 s: 0.25 s is due for the fourth.
                      TimingCase{"@0.25s press A\n@0.5s release A\n", "...DHU."},
                      TimingCase{"@0s press A\n@4 release A\n", "DHHU..."}));

TEST(InputScriptPlayerTest, ScriptedTouchIsHeldForItsFramesAtTheFlippedPosition) {
  World world;
  // The height decides the flipped position: 600 - 150 = 450. With the 720 a new world starts
  // with, it would be 570.
  Screen::Of(world).SetSize(800, 600);
  world.AddService<InputScriptPlayer>(world, InputScript::Parse("@2 touch 100 150 2\n", "touch"));
  Input& input = Input::Of(world);
  std::vector<TouchPhase> phases;
  std::vector<Vector2> positions;
  // The touch is read before each Tick, so it is what the coming frame will be given. Passes
  // without a touch add nothing. A hold of 2 frames gives three entries, because the Ended phase
  // is reported for one frame after the hold.
  for (int frame = 1; frame <= 5; ++frame) {
    if (input.touchCount() > 0) {
      phases.push_back(input.GetTouch(0).phase);
      positions.push_back(input.GetTouch(0).position);
    }
    world.Tick(0.1f);
  }
  EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Ended}));
  // Written with the UI's top-left origin, reported with the bottom-left origin.
  EXPECT_EQ(positions.front(), (Vector2{100.0f, 450.0f}));
}

TEST(InputScriptPlayerTest, QuitEndsTheRunAndFinishedReportsTheEnd) {
  World world;
  auto& player = world.AddService<InputScriptPlayer>(world, InputScript::Parse("@3 quit\n", "quit"));
  EXPECT_FALSE(player.finished());
  // Ten frames are asked for, but the quit at @3 ends the run. Its own frame still completes, so
  // the count is 3 and not 2.
  world.RunFrames(10, 0.1f);
  EXPECT_EQ(world.time().frameCount(), 3u);
  EXPECT_TRUE(player.finished());
}

// A window resize or fullscreen switch from a script reaches the world's screen for the next frame
// (headless the screen is all there is); screenshots are handed to the host once their frame is drawn.
TEST(InputScriptPlayerTest, WindowSizeFullscreenAndScreenshotsTakeEffectInTheirFrame) {
  LogCapture log(true);
  World world;
  auto& player = world.AddService<InputScriptPlayer>(
      world, InputScript::Parse("@2 window 2400 1080\n@3 fullscreen on\n@3 screenshot \"wide race.png\"\n"
                                "@4 fullscreen off\n@4 window 1280 720\n@4 screenshot back.png\n",
                                "window"));
  // Checked first, because a line skipped by the parser would otherwise look like a timing error
  // further down.
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  struct Seen {
    int width;
    int height;
    bool fullscreen;
    std::vector<std::string> screenshots;
  };
  // Row n is what frame n must see. Row 1 is the size a world starts with before any action, and
  // row 4 shows that several actions due in the same frame all take effect in it.
  const Seen expected[] = {{1280, 720, false, {}},
                           {2400, 1080, false, {}},
                           {2400, 1080, true, {"wide race.png"}},
                           {1280, 720, false, {"back.png"}}};
  auto* journal = world.CreateGameObject("Journal").AddComponent<ScreenJournal>();
  for (const Seen& e : expected) {
    world.Tick(0.1f);
    const uint64_t frame = world.CurrentFrameNumber();
    SCOPED_TRACE("frame " + std::to_string(frame));
    // Makes sure this frame was recorded, so that back() below is neither empty nor left over from
    // an earlier frame.
    ASSERT_EQ(journal->seen.size(), frame);
    EXPECT_EQ(journal->seen.back().width, e.width);
    EXPECT_EQ(journal->seen.back().height, e.height);
    EXPECT_EQ(journal->seen.back().fullscreen, e.fullscreen);
    // Taking the names also removes them, so the second call for the same frame must come back
    // empty. Both calls follow the Tick, when the frame is over.
    EXPECT_EQ(player.TakeDueScreenshots(frame), e.screenshots);
    EXPECT_TRUE(player.TakeDueScreenshots(frame).empty()) << "a screenshot is handed out once";
  }
  // The script has no quit; running out of actions is enough to finish it.
  EXPECT_TRUE(player.finished());
}

}  // namespace
}  // namespace engine
