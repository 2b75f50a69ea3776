// Immediate-mode UI: what a pass records, scripted and pointer clicks, toggles, text fields,
// dragged windows and auto layout.

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/scene/World.h"
#include "platform/ui/Gui.h"
#include "platform/window/Screen.h"
#include "platform/ui/UiService.h"
#include "platform/ui/detail/RecordingUiBackend.h"

namespace engine {
namespace {

// Runs any drawing function as its OnGui pass.
class GuiPass : public Component {
 public:
  // Tests swap this function between ticks to change what is drawn. It may be empty, and OnGui
  // then draws nothing, since calling an empty std::function throws.
  std::function<void()> draw;
  void OnGui() override {
    if (draw) draw();
  }
};

class GuiTest : public ::testing::Test {
 protected:
  // The 800 by 600 screen is part of the tests' arithmetic: those that set the mouse position
  // subtract from 600 to turn a top-left y into a bottom-left one.
  void SetUp() override {
    Resources::SetRoot(std::filesystem::path(VORN_DATA_DIR) / "resources");
    Screen::Of(world).SetSize(800, 600);
    ui = &UiService::Of(world);
    pass = world.CreateGameObject("Menu").AddComponent<GuiPass>();
  }
  // Installs a player for the script. The number after @ is the frame in which the command acts,
  // counted from 1, so "@2" has no effect during the first tick.
  void Play(const char* script) { world.AddService<InputScriptPlayer>(world, InputScript::Parse(script, "test")); }

  World world;
  // Both pointers refer to objects held by the world and are filled in by SetUp, so they must not
  // be used after the world or the Menu object is gone.
  UiService* ui = nullptr;
  GuiPass* pass = nullptr;
};

TEST_F(GuiTest, PassRecordsEveryWidgetWithItsScreenRectangle) {
  pass->draw = [] {
    Gui::Box({10, 20, 300, 200}, "Race Settings");
    Gui::Label({15, 80, 120, 30}, "No. Opponents");
    Gui::Button({190, 80, 30, 30}, "-");
    // The window function draws in the window's own coordinates, while the record holds screen
    // coordinates: (15, 50) inside a window at (400, 100) is recorded as (415, 150).
    Gui::Window(2, {400, 100, 200, 150}, [](int) { Gui::Label({15, 50, 100, 20}, "Inside"); }, "Graphics");
    Gui::DrawTexture({0, 0, 64, 32}, TextureRef{"Textures/AccelPedal.png", 64, 32});
  };
  world.Tick(0.1f);
  const std::vector<UiRecord>& records = ui->LastFrame();
  // Stops the test on a wrong count, because the loop below indexes the six expected entries by
  // record number.
  ASSERT_EQ(records.size(), 6u);
  struct Expected {
    const char* kind;
    const char* text;
    Rect rect;
  };
  const Expected expected[] = {
      {"Box", "Race Settings", {10, 20, 300, 200}}, {"Label", "No. Opponents", {15, 80, 120, 30}},
      {"Button", "-", {190, 80, 30, 30}},            {"Window", "Graphics", {400, 100, 200, 150}},
      {"Label", "Inside", {415, 150, 100, 20}},      {"Texture", "Textures/AccelPedal.png", {0, 0, 64, 32}},
  };
  for (size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(records[i].kind, expected[i].kind);
    EXPECT_EQ(records[i].text, expected[i].text);
    EXPECT_EQ(records[i].rect, expected[i].rect);
  }
  // The next pass starts afresh.
  pass->draw = [] { Gui::Label({0, 0, 10, 10}, "Only"); };
  // The list holds the last frame only, so one label now replaces the six earlier records.
  world.Tick(0.1f);
  ASSERT_EQ(ui->LastFrame().size(), 1u);
  EXPECT_NE(ui->FindRecord("Label", "Only"), nullptr);
}

TEST_F(GuiTest, ShadowLabelPaintsTheShadowFirstAtItsOffset) {
  pass->draw = [] { Gui::ShadowLabel({100, 100, 200, 30}, "Current Course: Beach"); };
  world.Tick(0.1f);
  // The cast is unchecked: it is valid only because the world's backend here is the recording one.
  // A different default backend would make this undefined behaviour.
  const auto& paints = static_cast<RecordingUiBackend&>(ui->backend()).LastFrame();
  std::vector<UiPaintCall> texts;
  for (const UiPaintCall& call : paints) {
    // Only text paints are kept, so other kinds of paint call cannot upset the count or the order.
    if (call.kind == UiPaintCall::Kind::Text) texts.push_back(call);
  }
  ASSERT_EQ(texts.size(), 2u);
  // Later paints cover earlier ones, so the black shadow has to come first. It lies 2 to the right
  // and 2 below the white text.
  EXPECT_EQ(texts[0].color, Color::Black());
  EXPECT_EQ(texts[1].color, Color::White());
  EXPECT_FLOAT_EQ(texts[0].rect.x - texts[1].rect.x, 2.0f);
  EXPECT_FLOAT_EQ(texts[0].rect.y - texts[1].rect.y, 2.0f);
}

TEST_F(GuiTest, ScriptedClickOnALabelClicksTheFirstSuchButtonOnce) {
  std::vector<std::string> clicked;
  pass->draw = [&] {
    if (Gui::Button({10, 10, 100, 30}, "Single Race")) clicked.push_back("first");
    if (Gui::Button({10, 50, 100, 30}, "Single Race")) clicked.push_back("second");
    if (Gui::Button({10, 90, 100, 30}, "Championships")) clicked.push_back("other");
  };
  // The label is quoted because it contains a space; a single word, such as Auto-Shifting in a
  // later test, needs no quotes.
  Play("@2 click \"Single Race\"\n");
  world.Tick(0.1f);
  EXPECT_TRUE(clicked.empty());
  world.Tick(0.1f);
  // Two buttons carry this label. The first one drawn uses up the click, so the second returns
  // false in the same pass.
  EXPECT_EQ(clicked, std::vector<std::string>{"first"});
  // A button's record has value 1 in the pass in which it was clicked.
  EXPECT_FLOAT_EQ(ui->FindRecord("Button", "Single Race")->value, 1.0f);
  // A further tick shows that the click was spent and does not repeat while the button is still
  // drawn.
  world.Tick(0.1f);
  EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(GuiTest, ScriptedClickThatFindsNoButtonIsReported) {
  LogCapture log(true);
  pass->draw = [] { Gui::Button({10, 10, 100, 30}, "Race!"); };
  // The request is made directly on the service, without a script. It waits for the next pass, and
  // when that pass draws no button with the label, the warning follows.
  ui->ClickGuiButton("Continue");
  world.Tick(0.1f);
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "Scripted click on \"Continue\": no immediate-mode button with that label was drawn."));
}

TEST_F(GuiTest, TouchReleasedInsideClicksAtTheTopLeftOrigin) {
  // The button sits near the top of the screen; a touch there has a large bottom-left y.
  int clicks = 0;
  pass->draw = [&] { clicks += Gui::Button({600, 20, 150, 50}, "Continue") ? 1 : 0; };
  // Script touches use the top-left origin, as the button does. (300, 40) is left of the button,
  // which spans x 600 to 750 and y 20 to 70; (650, 40) is inside it.
  Play("@2 touch 300 40\n@5 touch 650 40\n");
  // A click counts on release, one frame after the touch begins, so the run must include frame 3
  // to prove that the outside touch does nothing.
  world.RunFrames(3, 0.1f);  // the touch outside ends in frame 3
  EXPECT_EQ(clicks, 0);
  world.RunFrames(3, 0.1f);  // began in frame 5, released in frame 6
  EXPECT_EQ(clicks, 1);
}

TEST_F(GuiTest, ToggleFlipsAndTextFieldTakesTypingWhileFocused) {
  bool shifting = false;
  std::string name = "Player";
  pass->draw = [&] {
    // Toggle and TextField return the new value and the caller passes it back in the next pass.
    // Dropping the result would undo the change.
    shifting = Gui::Toggle({100, 210, 120, 20}, shifting, "Auto-Shifting");
    name = Gui::TextField({80, 175, 150, 30}, name, 8);
  };
  // A scripted click finds a toggle by its label too. The touch at (100, 185) falls inside the
  // text field and gives it focus before the typing in frame 5. Only "On" of "One Two" fits after
  // the six letters of "Player".
  Play("@2 click Auto-Shifting\n@3 touch 100 185\n@5 type \"One Two\"\n@6 tap Backspace\n@8 tap Return\n@9 type x\n");
  world.RunFrames(2, 0.1f);
  EXPECT_TRUE(shifting);
  // This brings the run to frame 7, after the Backspace and before the Return.
  world.RunFrames(5, 0.1f);
  EXPECT_EQ(name, "PlayerO");  // "PlayerOn" after the limit of 8, then Backspace
  world.RunFrames(3, 0.1f);
  EXPECT_EQ(name, "PlayerO");  // Return unfocused the field: later typing is ignored
  EXPECT_EQ(ui->FindRecord("TextField", "PlayerO")->value, 0.0f);  // not focused
}

TEST_F(GuiTest, WindowFollowsADragOnItsTitleBar) {
  Rect window{100, 100, 200, 150};
  // The returned rectangle is stored and passed in again, which is how the drag carries over from
  // one pass to the next.
  pass->draw = [&] { window = Gui::Window(0, window, [](int) {}, "Race Mode"); };
  Input& input = Input::Of(world);
  input.SetMousePosition({110.0f, 600.0f - 105.0f});  // in the title bar, bottom-left origin
  input.SetMouseButton(0, true);
  world.Tick(0.1f);
  // The pointer moves from (110, 105) to (160, 135) counted from the top left, so the window goes
  // from (100, 100) to (150, 130) and keeps its size.
  input.SetMousePosition({160.0f, 600.0f - 135.0f});  // 50 right, 30 down
  world.Tick(0.1f);
  EXPECT_EQ(window, (Rect{150, 130, 200, 150}));
  // The release gets its own tick before the pointer moves on, so the last move is made with the
  // button up and must leave the window in place.
  input.SetMouseButton(0, false);
  world.Tick(0.1f);
  input.SetMousePosition({400.0f, 100.0f});
  world.Tick(0.1f);
  EXPECT_EQ(window, (Rect{150, 130, 200, 150}));
}

TEST_F(GuiTest, LayoutStacksWidgetsAndFlexibleSpaceSettlesAfterOnePass) {
  pass->draw = [] {
    GuiLayout::BeginArea({50, 50, 300, 400});
    // A width of 0 lets the button fill the area's 300, while the height of 40 is taken as given.
    GuiLayout::Button("Single Race", {0, 40});
    GuiLayout::Space(10);
    GuiLayout::Button("Championships", {0, 40});
    GuiLayout::BeginHorizontal();
    GuiLayout::Button("Back", {80, 30});
    GuiLayout::FlexibleSpace();
    GuiLayout::Button("Next", {80, 30});
    GuiLayout::EndHorizontal();
    GuiLayout::EndArea();
  };
  // The flexible space depends on the widgets that follow it, so the first pass measures the row
  // and the second places it.
  world.RunFrames(2, 0.1f);
  EXPECT_EQ(ui->FindRecord("Button", "Single Race")->rect, (Rect{50, 50, 300, 40}));
  // The first button ends at 90; the explicit space of 10 and a spacing of 4 put this one at 104.
  // It ends at 144, and another 4 gives the row its y of 148.
  EXPECT_EQ(ui->FindRecord("Button", "Championships")->rect, (Rect{50, 104, 300, 40}));
  EXPECT_EQ(ui->FindRecord("Button", "Back")->rect, (Rect{50, 148, 80, 30}));
  // Pushed to the right edge: 300 wide minus 80 for the button.
  EXPECT_EQ(ui->FindRecord("Button", "Next")->rect, (Rect{270, 148, 80, 30}));
}

TEST_F(GuiTest, LayoutWindowGrowsToFitItsContents) {
  // The starting height of 40 is deliberately too small: the two buttons alone need 80, before the
  // title bar and spacing. The grown rectangle is fed back through this variable.
  Rect window{100, 100, 175, 40};
  pass->draw = [&] {
    window = GuiLayout::Window(0, window, [](int) {
      GuiLayout::Button("Single Race", {0, 40});
      GuiLayout::Button("Championships", {0, 40});
    }, "Race Mode");
  };
  world.RunFrames(2, 0.1f);
  EXPECT_GT(window.height, 100.0f);
  const UiRecord* second = ui->FindRecord("Button", "Championships");
  ASSERT_NE(second, nullptr);
  // The window must enclose its last button, so the growth is checked against the contents and not
  // only against a number.
  EXPECT_LE(second->rect.YMax(), window.YMax());
}

TEST_F(GuiTest, CallsOutsideAPassAreIgnoredWithAnError) {
  LogCapture log(true);
  // No tick is running, so there is no pass to draw in. The call must return false and only log.
  EXPECT_FALSE(Gui::Button({0, 0, 10, 10}, "Nowhere"));
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Gui.Button was called outside a UI pass; immediate-mode calls belong in OnGui."));
}

// Each Begin that is left open, or End that closes the wrong thing, is reported once and only as
// itself; the pass after it starts clean.
TEST_F(GuiTest, UnmatchedBeginAndEndCallsReportExactlyWhatWasLeftOpen) {
  struct Case {
    const char* name;
    std::function<void()> draw;
    // The full list of expected error texts, in logging order. Extra errors fail the comparison
    // just as missing ones do.
    std::vector<std::string> errors;
  };
  const Rect area{10, 10, 300, 200};
  const Case cases[] = {
      {"area left open", [&] { GuiLayout::BeginArea(area); },
       {"GuiLayout.BeginArea was called without a matching GuiLayout.EndArea in this UI pass."}},
      {"group left open", [&] { Gui::BeginGroup(area); },
       {"Gui.BeginGroup was called without a matching Gui.EndGroup in this UI pass."}},
      {"horizontal left open inside an area",
       [&] {
         // Both are left open, and the errors run from the outermost to the innermost: the area
         // first, then the horizontal.
         GuiLayout::BeginArea(area);
         GuiLayout::BeginHorizontal();
       },
       {"GuiLayout.BeginArea was called without a matching GuiLayout.EndArea in this UI pass.",
        "GuiLayout.BeginHorizontal was called without a matching GuiLayout.EndHorizontal in this UI pass."}},
      {"vertical left open inside a closed group",
       [&] {
         // The group and everything in it close properly. What stays open is the second area,
         // whose own vertical is closed, so a single BeginArea error is due.
         Gui::BeginGroup(area);
         GuiLayout::BeginArea(area);
         GuiLayout::BeginVertical();
         GuiLayout::EndVertical();
         GuiLayout::EndArea();
         Gui::EndGroup();
         GuiLayout::BeginArea(area);
         GuiLayout::BeginVertical();
         GuiLayout::EndVertical();
       },
       {"GuiLayout.BeginArea was called without a matching GuiLayout.EndArea in this UI pass."}},
      {"end area without a begin", [&] { GuiLayout::EndArea(); },
       {"GuiLayout.EndArea was called without a matching GuiLayout.BeginArea."}},
      {"end group without a begin", [&] { Gui::EndGroup(); },
       {"Gui.EndGroup was called without a matching Gui.BeginGroup."}},
      {"end group closing an area",
       [&] {
         Gui::BeginGroup(area);
         GuiLayout::BeginArea(area);
         // The area is the innermost open block, so this call is reported and closes nothing. The
         // EndArea and EndGroup after it then match, and no second error appears.
         Gui::EndGroup();
         GuiLayout::EndArea();
         Gui::EndGroup();
       },
       {"Gui.EndGroup does not match GuiLayout.BeginArea, which was begun after it and is still open."}},
      {"end vertical closing a horizontal",
       [&] {
         GuiLayout::BeginArea(area);
         GuiLayout::BeginHorizontal();
         // No vertical is open at all, so the message speaks of a missing begin, not of a
         // mismatch. The horizontal stays open for its own end call.
         GuiLayout::EndVertical();
         GuiLayout::EndHorizontal();
         GuiLayout::EndArea();
       },
       {"GuiLayout.EndVertical was called without a matching GuiLayout.BeginVertical."}},
      {"end area while a horizontal is open",
       [&] {
         GuiLayout::BeginArea(area);
         GuiLayout::BeginHorizontal();
         // Here an area is open, but a horizontal was begun after it, so the error names the block
         // in the way. Both stay open and are closed correctly by the next two calls.
         GuiLayout::EndArea();
         GuiLayout::EndHorizontal();
         GuiLayout::EndArea();
       },
       {"GuiLayout.EndArea does not match GuiLayout.BeginHorizontal, which was begun after it and is still open."}},
      {"group left open in a window function",
       [&] { Gui::Window(3, {400, 100, 200, 150}, [&](int) { Gui::BeginGroup(area); }, "Options"); },
       {"Gui.BeginGroup was called without a matching Gui.EndGroup in the window function of \"Options\"."}},
      {"every pair closed",
       [&] {
         Gui::BeginGroup(area);
         GuiLayout::BeginArea(area);
         GuiLayout::BeginHorizontal();
         GuiLayout::Button("Race!");
         GuiLayout::EndHorizontal();
         GuiLayout::EndArea();
         Gui::EndGroup();
       },
       {}},
  };
  // The cases share one world and one pass, so state left behind by one of them would show up in
  // the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh capture for each case keeps its errors apart from those of the case before.
    LogCapture log(true);
    pass->draw = c.draw;
    world.Tick(0.1f);
    std::vector<std::string> errors;
    for (const LogEntry& entry : log.Entries()) {
      if (entry.level == LogLevel::Error) errors.push_back(entry.text);
    }
    EXPECT_EQ(errors, c.errors);
    // Nothing carries over: a closed pass afterwards reports nothing and places from the screen's corner.
    log.Clear();
    pass->draw = [] { Gui::Label({5, 5, 50, 20}, "After"); };
    world.Tick(0.1f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    ASSERT_NE(ui->FindRecord("Label", "After"), nullptr);
    // A group or area still open from the case would shift this label by its corner, from (5, 5)
    // to (15, 15).
    EXPECT_EQ(ui->FindRecord("Label", "After")->rect, (Rect{5, 5, 50, 20}));
  }
}

}  // namespace
}  // namespace engine
