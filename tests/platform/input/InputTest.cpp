// Input: one-frame key flags, the smoothed axes, the mouse as a touch, emulated tilt.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/window/Screen.h"

namespace engine {
namespace {

// Records what the game sees of the input in each frame.
class InputProbe : public Component {
 public:
  // OnFrame fills this by position in a braced list, so the order of the members here and of the
  // calls there must stay the same.
  struct Seen {
    bool down, held, up;
    float axis, rawAxis;
    int touches;
  };
  std::vector<Seen> frames;
  KeyCode key = KeyCode::RightArrow;
  void OnFrame() override {
    const Input& input = Input::Of(world());
    frames.push_back({input.GetKeyDown(key), input.GetKey(key), input.GetKeyUp(key), input.GetAxis("Horizontal"),
                      input.GetAxisRaw("Horizontal"), input.touchCount()});
  }
};

// GoogleTest builds a new fixture for each test, so held keys and touches do not carry over. The
// raw pointers lead into `world` and are valid only while it lives.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Of(world).SetSize(800, 600);
    input = &Input::Of(world);
    probe = world.CreateGameObject("Probe").AddComponent<InputProbe>();
  }
  World world;
  Input* input = nullptr;
  InputProbe* probe = nullptr;
};

TEST_F(InputTest, KeyFlagsLastOneFrameAndHeldStaysUntilRelease) {
  input->SetKey(KeyCode::RightArrow, true);
  world.RunFrames(2, 0.1f);
  input->SetKey(KeyCode::RightArrow, false);
  world.RunFrames(2, 0.1f);
  ASSERT_EQ(probe->frames.size(), 4u);
  // One row per frame, with the columns down, held and up. In the first frame down and held are
  // both true; in the release frame held is already false.
  const bool expected[4][3] = {{true, true, false}, {false, true, false}, {false, false, true}, {false, false, false}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(probe->frames[i].down, expected[i][0]);
    EXPECT_EQ(probe->frames[i].held, expected[i][1]);
    EXPECT_EQ(probe->frames[i].up, expected[i][2]);
  }
}

TEST_F(InputTest, HorizontalAxisMovesAtThreePerSecondAndSnapsWhenReversed) {
  input->SetKey(KeyCode::RightArrow, true);
  world.RunFrames(5, 0.1f);  // seen: 0, 0.3, 0.6, 0.9, 1.0
  input->SetKey(KeyCode::RightArrow, false);
  input->SetKey(KeyCode::LeftArrow, true);
  world.RunFrames(2, 0.1f);  // seen: 1.0 (smoothed at the frame's end), then snapped to 0 and -0.3
  // A step is 3 per second times 0.1 s, or 0.3. The fifth value stops at 1.0 instead of reaching
  // 1.2. On the reversal the axis drops to 0 before it steps, giving -0.3 where a plain step would
  // give 0.7.
  const float expected[] = {0.0f, 0.3f, 0.6f, 0.9f, 1.0f, 1.0f, -0.3f};
  ASSERT_EQ(probe->frames.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_NEAR(probe->frames[i].axis, expected[i], 1e-5f) << "frame " << i + 1;
  }
  // The raw axis skips the smoothing: it is already 1 in the first frame, while GetAxis still
  // reads 0.
  EXPECT_EQ(probe->frames[0].rawAxis, 1.0f);
  EXPECT_EQ(probe->frames[6].rawAxis, -1.0f);
}

TEST_F(InputTest, UnknownAxisReadsZeroAndIsReportedOnce) {
  LogCapture log(true);
  EXPECT_EQ(input->GetAxis("Throttle"), 0.0f);
  EXPECT_EQ(input->GetAxisRaw("Throttle"), 0.0f);
  // Both read functions share one report per axis name, so two reads log a single error.
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Input axis \"Throttle\" is not set up; it reads 0."));
}

TEST_F(InputTest, MouseActsAsOneTouchWithBottomLeftOrigin) {
  input->SetMousePosition({100.0f, 50.0f});
  input->SetMouseButton(0, true);
  ASSERT_EQ(input->touchCount(), 1);
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input->GetTouch(0).position, (Vector2{100.0f, 50.0f}));
  // The GUI origin is at the top, so y becomes 600 - 50 = 550.
  EXPECT_EQ(ScreenToGuiPoint(input->GetTouch(0).position, 600.0f), (Vector2{100.0f, 550.0f}));
  world.Tick(0.1f);
  input->SetMousePosition({120.0f, 50.0f});
  // The phase follows the mouse at once, without a Tick in between. The delta is measured from
  // where the last frame left it: 120 - 100 = 20.
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input->GetTouch(0).deltaPosition, (Vector2{20.0f, 0.0f}));
  input->SetMouseButton(0, false);
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Ended);
  // An ended touch still counts until the frame that reports it has passed.
  world.Tick(0.1f);
  EXPECT_EQ(input->touchCount(), 0);

  input->SetMouseActsAsTouch(false);
  input->SetMouseButton(0, true);
  EXPECT_EQ(input->touchCount(), 0);
}

TEST_F(InputTest, FingersMoveThroughPhasesAndMultiTouchCanBeOff) {
  // 3 and 7 are finger ids, while GetTouch takes an index from 0 to touchCount() - 1.
  input->SetTouch(3, {10.0f, 10.0f});
  input->SetTouch(7, {20.0f, 20.0f});
  EXPECT_EQ(input->touchCount(), 2);
  // Turning multi-touch off hides the second finger but does not drop it: it is back at index 1
  // once the setting is on again.
  input->SetMultiTouchEnabled(false);
  EXPECT_EQ(input->touchCount(), 1);
  EXPECT_EQ(input->GetTouch(0).fingerId, 3);
  input->SetMultiTouchEnabled(true);

  // Lifted before any frame saw it: reported as begun first, ended a frame later.
  input->EndTouch(7);
  EXPECT_EQ(input->GetTouch(1).phase, TouchPhase::Began);
  world.Tick(0.1f);
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(input->GetTouch(1).phase, TouchPhase::Ended);
  world.Tick(0.1f);
  EXPECT_EQ(input->touchCount(), 1);

  LogCapture log(true);
  // Only finger 3 is left, so index 5 is out of range; the call logs an error and returns a touch
  // with finger id 0.
  EXPECT_EQ(input->GetTouch(5).fingerId, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "GetTouch(5) asked for a touch that does not exist; there are 1."));
}

TEST_F(InputTest, AccelerationIsEmulatedFromKeysAndStickUnlessSet) {
  EXPECT_EQ(input->acceleration(), (Vector3{0.0f, 0.0f, -1.0f}));
  input->SetKey(KeyCode::RightArrow, true);
  EXPECT_FLOAT_EQ(input->acceleration().x, 0.5f);
  input->SetControllerAxis(0, 0, 0.8f);
  // The held key's 0.5 and the stick's 0.8 add up to 1.3, which is cut to 1.
  EXPECT_FLOAT_EQ(input->acceleration().x, 1.0f);  // clamped
  input->SetControllerAxis(0, 0, 0.1f);           // inside the dead zone
  EXPECT_FLOAT_EQ(input->acceleration().x, 0.5f);
  input->SetAcceleration({-0.25f, 0.1f, -0.9f});
  EXPECT_EQ(input->acceleration(), (Vector3{-0.25f, 0.1f, -0.9f}));
  // The right arrow is still held, so dropping the set value brings back the key's 0.5.
  input->ClearAcceleration();
  EXPECT_FLOAT_EQ(input->acceleration().x, 0.5f);
}

TEST_F(InputTest, QuitRequestStopsTheWorldLoop) {
  input->RequestQuit();
  // The request comes before the loop starts, yet one frame still runs: quitting takes effect
  // after a frame, not before it.
  world.RunFrames(5, 0.1f);
  EXPECT_EQ(probe->frames.size(), 1u);
  EXPECT_TRUE(world.quitRequested());
}

TEST(KeyCodeTest, NamesRoundTrip) {
  for (KeyCode key : {KeyCode::UpArrow, KeyCode::N, KeyCode::Alpha7, KeyCode::F12, KeyCode::Return,
                      KeyCode::JoystickButton3}) {
    // The lookup returns an optional, so a name it does not know compares unequal and fails here.
    EXPECT_EQ(KeyCodeFromName(KeyCodeName(key)), key) << KeyCodeName(key);
  }
  EXPECT_FALSE(KeyCodeFromName("up").has_value());
}

}  // namespace
}  // namespace engine
