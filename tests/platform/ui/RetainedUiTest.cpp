// Retained UI: rectangles from anchors, recording, clicks (scripted and by pointer), widgets'
// values, text widths, keyboard navigation and the animator stand-in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"
#include "support/UiElements.h"

namespace engine {
namespace {

// Checks the retained UI by building small element trees in a fresh world, running frames and then
// reading the records, the widgets' values or the listeners' calls. The fixture supplies an 800 x
// 600 screen and one screen canvas, on which most pixel numbers in the tests rest. Input comes
// from a script handed to Play before the first frame, whose steps take effect as the frames run.
// Rectangles, slider values and text widths are asked of the component directly and need no frame,
// whereas records exist only after a tick. The animator test stands apart with a world of its own.
class RetainedUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(std::filesystem::path(VORN_DATA_DIR) / "resources");
    Screen::Of(world).SetSize(800, 600);
    ui = &UiService::Of(world);
    canvasObject = &world.CreateGameObject("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvas = canvasObject->AddComponent<Canvas>();
  }
  /// A child element of `parent` with a centred anchor, at `position` (canvas pixels, y up).
  GameObject& Element(const std::string& name, GameObject& parent, Vector2 position, Vector2 size) {
    return test::UiElement(world, name, parent, position, size);
  }
  // The label is a child object of the same size as its button, so the button's path is "Canvas/"
  // and its name, and the label's is one level deeper.
  Button& LabelledButton(const std::string& name, Vector2 position, const std::string& label) {
    GameObject& object = Element(name, *canvasObject, position, {160, 40});
    GameObject& text = Element("Text", object, {0, 0}, {160, 40});
    text.AddComponent<Text>()->text = label;
    return *object.AddComponent<Button>();
  }
  // The number after @ counts frames from 1: a step at @2 has not happened after the first tick
  // and has happened after the second. Call this before running frames.
  void Play(const char* script) { world.AddService<InputScriptPlayer>(world, InputScript::Parse(script, "test")); }

  // Owns the objects that the pointers below refer to, and is new for each test.
  World world;
  UiService* ui = nullptr;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

struct RectCase {
  const char* what;
  Vector2 anchorMin, anchorMax, pivot, sizeDelta, position, scale;
  // With 0 the canvas stays unscaled, although the test sets a reference height in each case.
  float referenceWidth;  ///< canvas reference resolution width (0: none), height 300
  Rect expected;         ///< screen pixels, origin top left
};

// The fixture is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class RectTransformTest : public RetainedUiTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectTransformTest, ScreenRectFollowsAnchorsPivotScaleAndCanvasScale) {
  const RectCase& c = GetParam();
  canvas->referenceWidth = c.referenceWidth;
  canvas->referenceHeight = 300.0f;
  // At 1 the height alone sets the scale: 600 / 300 = 2 in the case that has a reference width.
  canvas->matchWidthOrHeight = 1.0f;
  GameObject& object = Element("Panel", *canvasObject, c.position, c.sizeDelta);
  auto* rect = object.GetComponent<RectTransform>();
  // The position was set while the anchor was still central. It stays an offset from whatever the
  // anchor becomes, so (10, -10) with a top-left anchor ends up 10 pixels in from that corner.
  rect->anchorMin = c.anchorMin;
  rect->anchorMax = c.anchorMax;
  rect->pivot = c.pivot;
  object.transform().SetLocalScale({c.scale.x, c.scale.y, 1.0f});
  // No frame has run: the rectangle is worked out from the fields on request. The cases use sizes
  // such as 262.5 that a float holds exactly.
  EXPECT_EQ(rect->ScreenRect(), c.expected) << c.what;
}

// Worked examples: "moved up and right" has its centre at (400 + 20, 300 - 100) = (420, 200), less
// half of 100 x 50 gives (370, 175). At canvas scale 2 the offset of 50 becomes 100 and the size
// 200 x 100, so the top is 300 - 100 - 50 = 150.
INSTANTIATE_TEST_SUITE_P(
    Layouts, RectTransformTest,
    ::testing::Values(
        RectCase{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {1, 1}, 0, {350, 275, 100, 50}},
        RectCase{"moved up and right", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {20, 100}, {1, 1}, 0,
                 {370, 175, 100, 50}},
        RectCase{"top-left corner, pivot top left", {0, 1}, {0, 1}, {0, 1}, {120, 30}, {10, -10}, {1, 1}, 0,
                 {10, 10, 120, 30}},
        RectCase{"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}, {1, 1}, 0,
                 {20, 20, 760, 560}},
        RectCase{"scaled about the pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {1.5f, 1.5f}, 0,
                 {325, 262.5f, 150, 75}},
        RectCase{"canvas at twice its 300-pixel reference height", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                 {100, 50}, {0, 50}, {1, 1}, 400, {300, 150, 200, 100}}));

TEST_F(RetainedUiTest, EnabledCanvasesAreRecordedInTreeOrderWithPaths) {
  GameObject& panel = Element("Panel", *canvasObject, {0, 0}, {400, 300});
  Image* image = panel.AddComponent<Image>();
  image->sprite = {"Textures/Panel.png", 64, 64};
  image->type = ImageType::Filled;
  image->fillAmount = 0.25f;
  Element("Title", panel, {0, 100}, {200, 40}).AddComponent<Text>()->text = "#1";
  world.Tick(0.1f);
  // The canvas object makes no record of its own, and the panel comes before its child because
  // parents are drawn first.
  ASSERT_EQ(ui->LastFrame().size(), 2u);
  const UiRecord& first = ui->LastFrame()[0];
  EXPECT_EQ(first.kind, "Image");
  EXPECT_EQ(first.text, "Textures/Panel.png");
  EXPECT_EQ(first.objectPath, "Canvas/Panel");
  // For a filled image the record's value is its fill amount.
  EXPECT_FLOAT_EQ(first.value, 0.25f);
  const UiRecord& second = ui->LastFrame()[1];
  EXPECT_EQ(second.kind, "Text");
  EXPECT_EQ(second.text, "#1");
  EXPECT_EQ(second.objectPath, "Canvas/Panel/Title");
  // Centre at (400, 300 - 100) = (400, 200), less half of 200 x 40.
  EXPECT_EQ(second.rect, (Rect{300, 180, 200, 40}));

  canvas->SetEnabled(false);
  world.Tick(0.1f);
  EXPECT_TRUE(ui->LastFrame().empty());
  // Enabled again before the panel is switched off, so that the second empty frame can only come
  // from the inactive panel, which takes its child Title with it.
  canvas->SetEnabled(true);
  panel.SetActive(false);
  world.Tick(0.1f);
  EXPECT_TRUE(ui->LastFrame().empty());
}

TEST_F(RetainedUiTest, ScriptedClickAtAPathRunsTheListenersInOrder) {
  Button& play = LabelledButton("Play", {0, 0}, "Play");
  std::vector<int> calls;
  play.onClick.AddListener([&] { calls.push_back(1); });
  play.onClick.AddListener([&] { calls.push_back(2); });
  // The second click is there for the end of the test, when the listeners have been removed.
  Play("@2 click-object Canvas/Play\n@3 click-object Canvas/Play\n");
  world.Tick(0.1f);
  EXPECT_TRUE(calls.empty());
  world.Tick(0.1f);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  EXPECT_EQ(ui->FindRecord("Button", "Play")->objectPath, "Canvas/Play");
  // Must come before the third tick, so that the click at frame 3 finds the button but no
  // listener, and the count stays at 2.
  play.onClick.RemoveAllListeners();
  world.Tick(0.1f);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(RetainedUiTest, ClicksOnLockedOrMissingButtonsAreRefused) {
  Button& shop = LabelledButton("Shop", {0, 0}, "Shop");
  int clicks = 0;
  shop.onClick.AddListener([&] { ++clicks; });
  // Set on the canvas object, not on the button: the lock has to reach down to the elements below
  // it.
  canvasObject->AddComponent<CanvasGroup>()->interactable = false;
  LogCapture log(true);
  ui->ClickObject("Canvas/Shop");
  // There is no such object. A missing button is refused with the same words as a locked one, and
  // neither stops the frame.
  ui->ClickObject("Canvas/Garage");
  world.Tick(0.1f);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "Scripted click at \"Canvas/Shop\": no active, interactable button or field is there."));
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "Scripted click at \"Canvas/Garage\": no active, interactable button or field is there."));
}

TEST_F(RetainedUiTest, TouchClicksTheTopmostButtonUnderIt) {
  Button& lower = LabelledButton("Lower", {0, 0}, "Lower");
  Button& upper = LabelledButton("Upper", {40, 0}, "Upper");  // drawn later, overlapping
  std::vector<std::string> clicked;
  lower.onClick.AddListener([&] { clicked.push_back("lower"); });
  upper.onClick.AddListener([&] { clicked.push_back("upper"); });
  // Screen centre is (400, 300): the overlap spans x 360..480.
  Play("@2 touch 400 300\n@5 touch 330 300\n@8 touch 400 100\n");
  world.RunFrames(10, 0.1f);
  // Lower covers x 320..480 and Upper 360..520, both y 280..320. The touch at x 400 is inside both
  // and goes to Upper alone, the one at x 330 is inside Lower only, and the one at y 100 hits
  // nothing and adds no entry.
  EXPECT_EQ(clicked, (std::vector<std::string>{"upper", "lower"}));
}

TEST_F(RetainedUiTest, SliderClampsRoundsAndNotifiesOnlyOnChange) {
  Slider* slider = Element("Opponents", *canvasObject, {0, 0}, {200, 20}).AddComponent<Slider>();
  slider->minValue = 1.0f;
  slider->maxValue = 10.0f;
  slider->wholeNumbers = true;
  std::vector<float> changes;
  slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
  slider->SetValue(4.4f);
  slider->SetValue(4.0f);
  slider->SetValue(40.0f);
  slider->SetValueWithoutNotify(2.0f);
  // 4.4 rounds to 4 and notifies; 4.0 is then no change and stays silent; 40 is clamped to 10 and
  // notifies; the last call stores 2 without telling the listener.
  EXPECT_EQ(changes, (std::vector<float>{4.0f, 10.0f}));
  EXPECT_EQ(slider->value(), 2.0f);
  // A click three quarters along the bar (x 300..500).
  Play("@2 touch 450 300\n");
  world.RunFrames(3, 0.1f);
  EXPECT_EQ(slider->value(), 8.0f);  // 1 + 9 * 0.75 = 7.75, rounded
}

TEST_F(RetainedUiTest, TextWidthComesFromTheFontAndGrowsWithItsSize) {
  Text* text = Element("Name", *canvasObject, {0, 0}, {300, 40}).AddComponent<Text>();
  text->text = "WWWW";
  text->fontSize = 20;
  const float wide = text->preferredWidth();
  text->text = "iiii";
  const float narrow = text->preferredWidth();
  // The tests compare widths with each other and not with fixed pixel counts, so they do not
  // depend on the exact metrics of the font. A font with equal widths for all letters would fail
  // here.
  EXPECT_GT(wide, 2.0f * narrow);
  text->fontSize = 40;
  EXPECT_NEAR(text->preferredWidth(), 2.0f * narrow, 0.01f);
  text->text = "ii\niiii";
  // At size 40 the longer line is twice the width measured at size 20; adding up both lines would
  // give three times.
  EXPECT_NEAR(text->preferredWidth(), 2.0f * narrow, 0.01f);  // the widest line
  text->fontStyle = FontStyle::Bold;
  EXPECT_GT(text->preferredWidth(), 2.0f * narrow);
}

TEST_F(RetainedUiTest, EventSystemMovesDownAndSubmits) {
  Button& first = LabelledButton("Race", {0, 100}, "Race");
  Button& second = LabelledButton("Garage", {0, 0}, "Garage");
  LabelledButton("Shop", {0, -100}, "Shop");
  int garage = 0;
  second.onClick.AddListener([&] { ++garage; });
  auto* events = world.CreateGameObject("EventSystem").AddComponent<EventSystem>();
  // Gives the keyboard a starting point: DownArrow moves from here to the nearest button below,
  // Garage and not Shop.
  events->firstSelectedGameObject = &first.gameObject();
  Play("@2 tap DownArrow\n@4 tap Return\n");
  world.RunFrames(2, 0.1f);
  EXPECT_EQ(events->currentSelectedGameObject(), &second.gameObject());
  // Runs on to frame 5, past the Return at frame 4, which clicks the selected button once.
  world.RunFrames(3, 0.1f);
  EXPECT_EQ(garage, 1);
  EXPECT_EQ(EventSystem::current(world), events);
}

TEST_F(RetainedUiTest, InputFieldTakesTypingAfterAClickAndReportsTheEndOfTheEdit) {
  InputField* field = Element("Name", *canvasObject, {0, 0}, {200, 30}).AddComponent<InputField>();
  field->text = "Pla";
  // Leaves room for three more characters: "Pla" takes "yer" and the rest of the typed text is
  // dropped.
  field->characterLimit = 6;
  std::vector<std::string> ended;
  field->onEndEdit.AddListener([&](const std::string& text) { ended.push_back(text); });
  // The click comes first because typing goes to the field that has the focus. Return then ends
  // the edit, reports the text once and gives up the focus.
  Play("@2 click-object Canvas/Name\n@4 type \"yer One\"\n@6 tap Return\n");
  world.RunFrames(7, 0.1f);
  EXPECT_EQ(field->text, "Player");
  EXPECT_EQ(ended, std::vector<std::string>{"Player"});
  EXPECT_FALSE(field->isFocused());
}

TEST(AnimatorTest, PlaysStatesAndFollowsTriggersAndBools) {
  World world;
  auto* animator = world.CreateGameObject("Finish").AddComponent<Animator>();
  animator->defaultState = "Idle";
  // Each entry names the state to leave, the state to enter and the trigger or bool that causes
  // it.
  animator->transitions = {{"Idle", "Play", "raceEnded"}, {"", "Wait", "standBy"}};
  // Called by hand after the fields are filled in, so that the default state is entered before any
  // frame has run.
  animator->OnCreate();
  EXPECT_EQ(animator->currentState(), "Idle");
  animator->SetTrigger("raceEnded");
  // The state changes within the SetTrigger call itself, without waiting for a frame.
  EXPECT_EQ(animator->currentState(), "Play");
  animator->SetTrigger("raceEnded");  // no transition from Play: kept for later
  EXPECT_EQ(animator->currentState(), "Play");
  animator->speed = 2.0f;
  world.RunFrames(5, 0.1f);
  // Five frames of 0.1 s at speed 2 make 1.0 s; the tolerance covers the rounding of the summed
  // steps.
  EXPECT_NEAR(animator->stateTime(), 1.0f, 1e-5f);
  animator->SetBool("standBy", true);
  EXPECT_TRUE(animator->IsInState("Wait"));
  // Enters a state directly, with no transition, and starts its time again from zero.
  animator->Play("Play");
  EXPECT_EQ(animator->stateTime(), 0.0f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A name tag on a world-space canvas is drawn where the main camera sees it, smaller when further away.
TEST_F(RetainedUiTest, WorldSpaceLabelsAreDrawnWhereTheMainCameraSeesThem) {
  GameObject& cameraObject = world.CreateGameObject("Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.AddComponent<Camera>();  // at the origin, looking along +z

  const auto tagAt = [&](const std::string& name, float distance) -> GameObject& {
    GameObject& tagCanvas = world.CreateGameObject(name);
    tagCanvas.transform().SetPosition({0.0f, 0.0f, distance});
    tagCanvas.transform().SetLocalScale({0.01f, 0.01f, 0.01f});  // 100 canvas units a metre
    tagCanvas.AddComponent<RectTransform>()->sizeDelta = {200, 50};
    tagCanvas.AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
    // The text repeats the canvas name, which is how FindRecord tells the three labels apart
    // below.
    Element("Label", tagCanvas, {0, 0}, {200, 50}).AddComponent<Text>()->text = name;
    return tagCanvas;
  };
  tagAt("Near", 10.0f);
  tagAt("Far", 20.0f);
  tagAt("Behind", -10.0f);
  world.Tick(0.02f);

  const UiRecord* nearTag = ui->FindRecord("Text", "Near");
  const UiRecord* farTag = ui->FindRecord("Text", "Far");
  const UiRecord* behind = ui->FindRecord("Text", "Behind");
  ASSERT_NE(nearTag, nullptr);
  ASSERT_NE(farTag, nullptr);
  // A label behind the camera is still recorded, although it is not projected.
  ASSERT_NE(behind, nullptr);
  EXPECT_NEAR(nearTag->rect.Center().x, 400.0f, 0.5f);  // the middle of an 800 x 600 screen
  EXPECT_NEAR(nearTag->rect.Center().y, 300.0f, 0.5f);
  // Perspective makes size fall with distance: 10 m against 20 m gives twice the width.
  EXPECT_NEAR(nearTag->rect.width, 2.0f * farTag->rect.width, 0.5f);
  // Behind the camera nothing is projected: the label keeps its rectangle in the canvas plane.
  EXPECT_NEAR(behind->rect.width, 200.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
