// The input module without the pointer: while it is enabled the retained buttons take keys only
// (update, then move, then submit or cancel, to the selected widget); disabled, the pointer works
// again.

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "menu/IgnoreMouseInputs.h"
#include "platform/data/Resources.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"
#include "platform/window/Screen.h"
#include "support/UiElements.h"

namespace vorn {
namespace {

// Drives two stacked buttons through touches, scripted clicks and keys while an IgnoreMouseInputs
// module is in charge, and counts the clicks that arrive. The event system holds the selection,
// which starts on the upper button, and key presses act on that selection wherever the pointer is.
// Input set on the world takes effect only when frames are run, so the helpers set it, run frames
// and leave the checks to the tests.
class IgnoreMouseInputsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::SetRoot(std::filesystem::path(VORN_DATA_DIR) / "resources");
    engine::Screen::Of(world).SetSize(800, 600);
    engine::UiService::Of(world);
    canvas = &world.CreateGameObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    // Two buttons, one above the other, in the middle of the screen: (400, 200) and (400, 300).
    race = test::UiElement(world, "Race", *canvas, {0, 100}, {160, 40}).AddComponent<engine::Button>();
    // The canvas centre is (400, 300) and the offsets count from it, so Race at offset 100 lies at
    // y = 300 - 100 = 200, above Shop. The down arrow therefore goes from Race to Shop.
    shop = test::UiElement(world, "Shop", *canvas, {0, 0}, {160, 40}).AddComponent<engine::Button>();
    race->onClick.AddListener([this] { ++raceClicks; });
    shop->onClick.AddListener([this] { ++shopClicks; });
    events = world.CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();
    events->firstSelectedGameObject = &race->gameObject();
    module = world.CreateGameObject("Input").AddComponent<IgnoreMouseInputs>();
  }
  /// Keys held down together for one frame, then released.
  void Tap(std::initializer_list<engine::KeyCode> keys) {
    engine::Input& input = engine::Input::Of(world);
    for (engine::KeyCode key : keys) input.SetKey(key, true);
    world.RunFrames(1, 0.1f);
    for (engine::KeyCode key : keys) input.SetKey(key, false);
    // The second frame lets the release be seen, so the same key in a later tap counts as a new
    // press and not as one long hold.
    world.RunFrames(1, 0.1f);
  }
  void Play(const std::string& script, int frames) {
    world.AddService<engine::InputScriptPlayer>(world, engine::InputScript::Parse(script, "test"));
    // The frame count has to reach past the last "@" step of the script, or that step would not be
    // played before the checks.
    world.RunFrames(frames, 0.1f);
  }

  engine::World world;
  engine::GameObject* canvas = nullptr;
  engine::Button* race = nullptr;
  engine::Button* shop = nullptr;
  engine::EventSystem* events = nullptr;
  IgnoreMouseInputs* module = nullptr;
  int raceClicks = 0;
  int shopClicks = 0;
};

TEST_F(IgnoreMouseInputsTest, TouchesAndScriptedClicksDoNothingUntilTheModuleIsDisabled) {
  // Tries both pointer routes on the same button: a touch at its centre and a click addressed by
  // its object path. Neither may count.
  Play("@2 touch 400 200\n@4 click-object Canvas/Race\n", 6);
  EXPECT_EQ(raceClicks, 0);
  EXPECT_EQ(engine::BaseInputModule::Active(world), module);
  module->SetEnabled(false);
  // With the module disabled no input module is active at all, and the same touch now presses the
  // button exactly once.
  EXPECT_EQ(engine::BaseInputModule::Active(world), nullptr);
  Play("@2 touch 400 200\n", 4);
  EXPECT_EQ(raceClicks, 1);
}

TEST_F(IgnoreMouseInputsTest, KeysMoveSubmitAndCancelTheSelectedButton) {
  using Key = engine::KeyCode;
  struct Case {
    const char* what;
    std::vector<std::vector<Key>> taps;  // one entry per frame
    bool navigation;
    int race, shop;
    const char* selected;
  };
  const Case cases[] = {
      {"Return submits the selection", {{Key::Return}}, true, 1, 0, "Race"},
      {"Space submits it too", {{Key::Space}}, true, 1, 0, "Race"},
      {"Escape cancels: nothing is pressed", {{Key::Escape}}, true, 0, 0, "Race"},
      {"a move that frame takes the place of the submit", {{Key::DownArrow, Key::Return}}, true, 0, 0, "Shop"},
      {"down, then Return presses the button below", {{Key::DownArrow}, {Key::Return}}, true, 0, 1, "Shop"},
      {"no navigation events: no move and no submit", {{Key::DownArrow}, {Key::Return}}, false, 0, 0, "Race"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one world, so counters, selection and the navigation flag are set again for
    // each. Otherwise a row that ends on Shop would start the next one there.
    raceClicks = shopClicks = 0;
    events->SetSelectedGameObject(&race->gameObject());
    events->sendNavigationEvents = c.navigation;
    for (const auto& keys : c.taps) {
      engine::Input& input = engine::Input::Of(world);
      // All keys of one entry go down before the frame runs, so the module sees them together.
      // This is what makes the row with the arrow and Return a test of which one wins.
      for (Key key : keys) input.SetKey(key, true);
      world.RunFrames(1, 0.1f);
      for (Key key : keys) input.SetKey(key, false);
      world.RunFrames(1, 0.1f);
    }
    EXPECT_EQ(raceClicks, c.race);
    EXPECT_EQ(shopClicks, c.shop);
    // The name is read through this pointer next. A missing selection ends the whole test,
    // including the rows still to come.
    ASSERT_NE(events->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(events->currentSelectedGameObject()->name(), c.selected);
  }
}

TEST_F(IgnoreMouseInputsTest, AFocusedTextFieldUsesTheUpdateSoArrowsAndReturnDoNotNavigateOrSubmit) {
  // The field lies at y = 300 - 200 = 100, above Race, so a down arrow that did navigate would
  // have a button to move to.
  auto* field = test::UiElement(world, "Name", *canvas, {0, 200}, {200, 30}).AddComponent<engine::InputField>();
  field->ActivateInputField();
  events->SetSelectedGameObject(&field->gameObject());
  Tap({engine::KeyCode::DownArrow});
  // The selection must stay on the field and the edit must go on: the arrow was used up by the
  // field's update and no move followed.
  EXPECT_EQ(events->currentSelectedGameObject(), &field->gameObject());
  EXPECT_TRUE(field->isFocused());
  // Return ends the edit in the field itself, once: no submit follows to open it again.
  Tap({engine::KeyCode::Return});
  EXPECT_EQ(events->currentSelectedGameObject(), &field->gameObject());
  EXPECT_FALSE(field->isFocused());
  // Neither counter can go below zero, so a sum of 0 means that neither button was pressed.
  EXPECT_EQ(raceClicks + shopClicks, 0);
}

}  // namespace
}  // namespace vorn
