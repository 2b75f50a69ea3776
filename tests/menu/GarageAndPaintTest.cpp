// The garage's car list and display car, and the paint shop's keys and materials.

#include <gtest/gtest.h>

#include <filesystem>

#include "profile/ArrayPrefsCodec.h"
#include "menu/CUIColorPicker.h"
#include "menu/ChangeColor.h"
#include "menu/GarageCarSelectionManager.h"
#include "profile/ProfileKeys.h"
#include "menu/RaceChoices.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "platform/store/ProfileStore.h"
#include "platform/ui/Image.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"
#include "platform/window/Screen.h"
#include "race/common/VornLevelLoadVariables.h"
#include "race/setup/PlayerCarPaint.h"
#include "support/MenuTestProfile.h"
#include "support/RaceTypes.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempDirectory.h"

namespace vorn {
namespace {

/// The body paint of the car the garage shows (nullptr when none is shown).
engine::Material* DisplayedPaint(const GarageCarSelectionManager& garage) {
  // A null result has two causes: the garage has no display car, or the car has no renderer with
  // the car paint shader. The tests therefore assert on the result before they read a colour from
  // it.
  engine::GameObject* car = garage.tempObj.Get();
  if (!car) return nullptr;
  for (auto* renderer : car->GetComponentsInChildren<engine::MeshRenderer>(true)) {
    // The shared material is only looked at to find the shader by name; material() is asked for on
    // the matching renderer alone. The null check comes first, since a renderer without a material
    // has no shader to name.
    if (renderer->sharedMaterial && renderer->sharedMaterial->shader().name() == "Vorn/Car Paint") {
      return &renderer->material();
    }
  }
  return nullptr;
}

// Holds a world with the race settings and a garage on a turntable, on top of the temporary menu
// profile. SetUp runs no frame, so a test that reads the car list or the display car has to run
// one first, while a test of the settings alone need not.
class GarageTest : public test::MenuProfileTest {
 protected:
  void SetUp() override {
    MenuProfileTest::SetUp();
    // The types and the resource root are in place before the garage exists, so its first frame
    // can already build cars from the templates.
    test::RegisterRaceTypes();
    engine::Resources::SetRoot(std::filesystem::path(VORN_DATA_DIR) / "resources");
    settings = world.CreateGameObject("LevelLoadVariables").AddComponent<VornLevelLoadVariables>();
    settings->carShader = {"Vorn/Car Paint"};
    // The order matters: the display car is expected in the first of these colours, so a red of
    // 200 here is the 200 / 255 checked on the material later.
    settings->carAiColors = {engine::Color32(200, 30, 30, 255), engine::Color32(30, 90, 200, 255)};
    garage = world.CreateGameObject("Turntable").AddComponent<GarageCarSelectionManager>();
  }
  // Looks the material up afresh on each call. Stepping the list replaces the display car, so a
  // pointer kept from before a step may belong to the old car.
  engine::Material* Paint() { return DisplayedPaint(*garage); }
  engine::World world;
  VornLevelLoadVariables* settings = nullptr;
  GarageCarSelectionManager* garage = nullptr;
};

// Checks the wrap at both ends with ten templates: from index 0 a step back gives 9, and a step
// forward from 9 gives 0 again. Each step must also write the new name into the first player's
// settings, because those are what the race reads.
TEST_F(GarageTest, TheListStepsWithWrapAroundAndTheChoiceGoesToTheFirstPlayer) {
  world.RunFrames(1, 0.02f);
  ASSERT_EQ(garage->tempCars.size(), 10u);  // every template of "Cars", in file-name order
  EXPECT_EQ(garage->displayedCarName(), "Camaro");
  garage->PreviousCar();
  EXPECT_EQ(garage->carSelected, 9);
  EXPECT_EQ(garage->displayedCarName(), "Toyota");
  EXPECT_EQ(settings->firstPlayerSettings.selectedCar, "Toyota");
  garage->NextCar();
  EXPECT_EQ(garage->carSelected, 0);
  EXPECT_EQ(settings->firstPlayerSettings.selectedCar, "Camaro");
  // The display car stands still: no AI driving, a kinematic body, painted with the first colour.
  engine::GameObject* car = garage->tempObj.Get();
  ASSERT_NE(car, nullptr);
  EXPECT_TRUE(car->GetComponent<engine::Rigidbody>()->isKinematic);
  EXPECT_EQ(static_cast<int>(car->GetComponent<engine::Rigidbody>()->constraints), 10);
  // Ends the test on an empty list, as front() on an empty container is undefined.
  ASSERT_FALSE(settings->firstPlayerSettings.selectedCarColor.empty());
  EXPECT_EQ(settings->firstPlayerSettings.selectedCarColor.front(), engine::Color32(200, 30, 30, 255));
  ASSERT_NE(Paint(), nullptr);
  // The material holds floats while the setting holds bytes: 200 / 255 is about 0.784, compared
  // with a small tolerance for the conversion.
  EXPECT_NEAR(Paint()->GetColor("_Color").r, 200.0f / 255.0f, 1e-4f);
}

TEST_F(GarageTest, OneTemplateStaysOnItselfAndNoTemplateShowsNothing) {
  world.RunFrames(1, 0.02f);
  // Leaves only the first template, so both ends of the list are index 0: a step either way has to
  // wrap onto the same car and still leave one on display.
  garage->tempCars.resize(1);
  garage->NextCar();
  EXPECT_EQ(garage->carSelected, 0);
  garage->PreviousCar();
  EXPECT_EQ(garage->carSelected, 0);
  EXPECT_NE(garage->tempObj.Get(), nullptr);

  // With no templates there is no valid index, and a wrap computed from the list size would have
  // nothing to wrap to. All three ways of choosing a car are called, and the car shown before must
  // be gone as well.
  garage->tempCars.clear();
  engine::LogCapture log(true);
  garage->NextCar();
  garage->PreviousCar();
  garage->CarSelection(3);
  EXPECT_EQ(garage->tempObj.Get(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "The garage has no car to show: no car templates were found."));
}

// No frame is run and the garage plays no part: Apply turns the stored profile into race settings
// by itself. The keys are written first because it reads them during the call.
TEST_F(GarageTest, TheRaceGetsTheChosenCarItsPaintTheOpponentsAndTheAids) {
  Profile().SetString(ProfileKeys::kSelectedCars, "Toyota");
  ArrayPrefsCodec::SetColor(ProfileKeys::kCarColor, engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
  Profile().SetInt(ProfileKeys::kPlayersCount, 4);
  Profile().SetInt(ProfileKeys::kDifficultyNumber, 3);
  Profile().SetInt("DrivingAids", 2);
  // Three entries, one for each opponent that four players leave.
  settings->driverSettings.resize(3);
  RaceChoices::Apply(*settings, "Miami Track");
  EXPECT_EQ(settings->trackToRace, "Miami Track");
  EXPECT_EQ(settings->firstPlayerSettings.selectedCar, "Toyota");
  ASSERT_FALSE(settings->firstPlayerSettings.selectedCarColor.empty());
  // The profile keeps floats and the settings keep bytes, so the expected value takes the same
  // conversion: 0.2, 0.4 and 0.6 become 51, 102 and 153.
  EXPECT_EQ(settings->firstPlayerSettings.selectedCarColor.front(), engine::Color(0.2f, 0.4f, 0.6f, 1.0f).ToColor32());
  // The player takes one of the four places, which leaves 4 - 1 = 3 computer cars. Difficulty 3
  // becomes level 2 for both the lower and the upper limit, so the opponents share one level.
  EXPECT_EQ(settings->numberOfAiCars, 3);
  EXPECT_EQ(settings->levelOfAICarsMin, 2);
  EXPECT_EQ(settings->levelOfAICarsMax, 2);
  EXPECT_TRUE(settings->firstPlayerSettings.autoSteering);
  EXPECT_TRUE(settings->firstPlayerSettings.autoThrottle);
  // The number at the end of a track name is dropped for the title shown to the player.
  EXPECT_EQ(RaceChoices::TrackTitle("Miami Track 1"), "Miami Track");
}

/// The paint shop as the menu scene builds it: the paint component on the garage's car, a body and
/// a decal picker whose squares are 200 px wide, and the decal-size slider (0.5 to 8, at 1).
struct PaintShop {
  ChangeColor* paint = nullptr;
  CUIColorPicker* body = nullptr;
  CUIColorPicker* decal = nullptr;
  engine::Slider* slider = nullptr;
  engine::Image* pearlOn = nullptr;
  engine::Image* pearlOff = nullptr;

  // The colour a pearl button has while it is not chosen. The restart test compares against it to
  // see that the other button went back to its own colour.
  static constexpr engine::Color kButtonColour{0.16f, 0.18f, 0.22f, 0.95f};

  static PaintShop Build(engine::World& world, GarageCarSelectionManager& garage) {
    PaintShop shop;
    engine::GameObject& paintObject = world.CreateGameObject("Paint");
    shop.paint = paintObject.AddComponent<ChangeColor>();
    shop.paint->garage = engine::Handle<GarageCarSelectionManager>(&garage);
    for (int i = 0; i < 5; ++i) {
      // Five decals, with ids 0 to 4: id 3 is a valid choice in the tests and 9 lies outside the
      // list.
      shop.paint->decalTextures.push_back({"Textures/Menu/Decals/Decal" + std::to_string(i) + ".png", 256, 256});
    }
    // The squares must not overlap, so that a touch reaches one picker only. The body square
    // covers x from 100 to 300 and the decal square x from 700 to 900, both with y from 200 to
    // 400.
    shop.body = AddPicker(world, shop.paint, "Body", false, {200, 300});
    shop.decal = AddPicker(world, shop.paint, "Decal", true, {800, 300});
    shop.slider = world.CreateGameObject("Size").AddComponent<engine::Slider>();
    shop.slider->minValue = 0.5f;
    shop.slider->maxValue = 8.0f;
    // Sets the starting size without telling listeners, so building the shop does not count as the
    // player choosing a size.
    shop.slider->SetValueWithoutNotify(1.0f);
    shop.paint->decalSizeSlider = engine::Handle<engine::Slider>(shop.slider);
    const auto pearlButton = [&world](const std::string& name) {
      engine::GameObject& button = world.CreateGameObject(name);
      auto* image = button.AddComponent<engine::Image>();
      image->color = kButtonColour;
      world.CreateGameObject(name + "Label").transform().SetParent(&button.transform(), false);
      // The label is the button's only child at this point, so child 0 is the object parented on
      // the line before.
      button.transform().GetChild(0)->gameObject().AddComponent<engine::Text>();
      return image;
    };
    shop.pearlOn = pearlButton("PearlOn");
    shop.pearlOff = pearlButton("PearlOff");
    shop.paint->pearlOnButton = engine::Handle<engine::GameObject>(&shop.pearlOn->gameObject());
    shop.paint->pearlOffButton = engine::Handle<engine::GameObject>(&shop.pearlOff->gameObject());
    shop.paint->CarColorPickerToUse = engine::Handle<CUIColorPicker>(shop.body);
    shop.paint->DecalColorPickerToUse = engine::Handle<CUIColorPicker>(shop.decal);
    return shop;
  }
  // A picker whose square is 200 px wide, centred at `centre` (screen pixels, y up).
  static CUIColorPicker* AddPicker(engine::World& world, ChangeColor* paint, const std::string& name, bool isDecal,
                                   engine::Vector2 centre) {
    engine::GameObject& root = world.CreateGameObject(name + "Picker");
    engine::GameObject& square = world.CreateGameObject(name + "Square");
    auto* rect = square.AddComponent<engine::RectTransform>();
    rect->sizeDelta = {200, 200};
    // Both anchors sit in the lower-left corner, so the anchored position counts in pixels from
    // there and the touch positions in the tests can be worked out directly.
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->SetAnchoredPosition(centre);
    square.AddComponent<engine::Image>();
    engine::GameObject& knob = world.CreateGameObject(name + "Knob");
    knob.transform().SetParent(&square.transform(), false);
    auto* picker = root.AddComponent<CUIColorPicker>();
    picker->satvalGO = engine::Handle<engine::GameObject>(&square);
    picker->satvalKnob = engine::Handle<engine::GameObject>(&knob);
    picker->changeColor = engine::Handle<ChangeColor>(paint);
    // Tells the two pickers apart, since both report to the same paint component: a drag on this
    // one must change and save the decal colour and leave the body colour alone.
    picker->decalPicker = isDecal;
    return picker;
  }
};

class PaintShopTest : public GarageTest {
 protected:
  void SetUp() override {
    GarageTest::SetUp();
    engine::Screen::Of(world).SetSize(1280, 720);
    engine::UiService::Of(world);
    // The local shop only carries pointers. The components belong to the world, so the copies kept
    // in the fixture stay valid after SetUp returns.
    const PaintShop shop = PaintShop::Build(world, *garage);
    paint = shop.paint;
    body = shop.body;
    decal = shop.decal;
    slider = shop.slider;
  }
  ChangeColor* paint = nullptr;
  CUIColorPicker* body = nullptr;
  CUIColorPicker* decal = nullptr;
  engine::Slider* slider = nullptr;
};

TEST_F(PaintShopTest, ADragOnTheDecalPickerSavesTheDecalColourOnceAfterRelease) {
  world.RunFrames(2, 0.02f);
  engine::Input& input = engine::Input::Of(world);
  // Press at the top-right of the decal square (full saturation and value), hold, release.
  input.SetTouch(0, {895, 395});
  // The decal square starts at (700, 200) and is 200 wide, so the touch gives a saturation of (895
  // - 700) / 200 = 0.975 and a value of (395 - 200) / 200 = 0.975. That is why the red below is
  // compared with 1 within 0.05.
  world.RunFrames(3, 0.02f);
  EXPECT_TRUE(paint->isDragging);
  EXPECT_FALSE(Profile().HasKey(ProfileKeys::kDecalColor));  // nothing saved while dragging
  ASSERT_NE(Paint(), nullptr);
  EXPECT_NEAR(Paint()->GetColor("_DecalColor").r, 1.0f, 0.05f);
  input.EndTouch(0);
  // The save is due in the frames after the release, so the profile is checked only once these
  // have run.
  world.RunFrames(3, 0.02f);
  EXPECT_FALSE(paint->isDragging);
  EXPECT_TRUE(Profile().HasKey(ProfileKeys::kDecalColor));
  EXPECT_FALSE(Profile().HasKey(ProfileKeys::kCarColor));
  EXPECT_EQ(ArrayPrefsCodec::GetColor(ProfileKeys::kDecalColor), decal->value);
}

TEST_F(PaintShopTest, DecalPearlAndWoodReachTheCarsMaterial) {
  world.RunFrames(2, 0.02f);
  ASSERT_NE(Paint(), nullptr);
  // Choosing a decal does two things at once: it stores the id and puts the texture on the car
  // that is on display.
  paint->SetDecal(3);
  EXPECT_EQ(Profile().GetInt(ProfileKeys::kDecalId), 3);
  EXPECT_NE(Paint()->GetTexture("_Decal"), nullptr);
  engine::LogCapture log(true);
  paint->SetDecal(9);  // no such decal: nothing changes, nothing saved
  EXPECT_EQ(Profile().GetInt(ProfileKeys::kDecalId), 3);

  body->SetColor(engine::Color(1, 0, 0, 1));  // pure red: its hue colour is red
  paint->IsPearl();
  // The pearl switch alone is not checked; the body material is applied again after it. With pearl
  // on, the pearlescent colour is the opposite of the hue: red (1, 0, 0) gives (0, 1, 1). With
  // pearl off it equals the body colour.
  paint->SetBodyMaterial(0);
  EXPECT_EQ(Paint()->GetColor("_PearlescentColor"), engine::Color(0, 1, 1, 1));
  paint->IsNotPearl();
  paint->SetBodyMaterial(0);
  EXPECT_EQ(Paint()->GetColor("_PearlescentColor"), body->value);

  paint->IsWood();
  // The wood scale of 25 lies far above the slider's maximum of 8, so it cannot have come from the
  // slider. A later slider change replaces it, here with the slider's minimum of 0.5.
  EXPECT_FLOAT_EQ(Paint()->GetFloat("_DecalUVScale"), 25.0f);
  slider->SetValue(0.5f);
  paint->SliderValueChange();
  EXPECT_FLOAT_EQ(Paint()->GetFloat("_DecalUVScale"), 0.5f);
}

TEST_F(PaintShopTest, SavedPaintComesBackOnTheNextCarShown) {
  world.RunFrames(2, 0.02f);
  body->SetColor(engine::Color(0.1f, 0.5f, 0.9f, 1.0f));
  paint->SaveColor();
  const engine::Color saved = ArrayPrefsCodec::GetColor(ProfileKeys::kCarColor);
  EXPECT_EQ(saved, body->value);  // the codec gives back exactly the floats written
  // The next car is a new object with its own material, so its colour shows that the saved paint
  // is put on again, and not that the old material was kept.
  garage->NextCar();
  world.RunFrames(1, 0.02f);
  ASSERT_NE(Paint(), nullptr);
  EXPECT_EQ(Paint()->GetColor("_BaseColor"), saved);
}

TEST(PaintShopRestartTest, TheShopsChoicesSurviveARestartAndComeBackWhenItOpens) {
  test::TempDirectory profile;
  test::ScopedEnvironmentVariable profileDir("VORN_PROFILE_DIR", profile.Path().string());
  // Closes a store left open by an earlier test. The variable has just been set, so the next use
  // opens the temporary folder instead.
  engine::ProfileStore::CloseDefault();
  test::RegisterRaceTypes();
  engine::Resources::SetRoot(std::filesystem::path(VORN_DATA_DIR) / "resources");
  // The menu scene's paint shop in a world of its own: one run of the program.
  struct Run {
    engine::World world;
    GarageCarSelectionManager* garage = nullptr;
    PaintShop shop;
    Run() {
      auto* settings = world.CreateGameObject("LevelLoadVariables").AddComponent<VornLevelLoadVariables>();
      settings->carShader = {"Vorn/Car Paint"};
      garage = world.CreateGameObject("Turntable").AddComponent<GarageCarSelectionManager>();
      engine::Screen::Of(world).SetSize(1280, 720);
      engine::UiService::Of(world);
      shop = PaintShop::Build(world, *garage);
      // The shop is complete before the first frame, so these frames are where the stored choices
      // reach the slider, the buttons and the car.
      world.RunFrames(2, 0.02f);
    }
  };
  engine::Color bodyColour;
  engine::Color decalColour;
  {
    Run first;
    first.shop.body->SetColor(engine::Color(0.1f, 0.3f, 0.9f, 1.0f));
    first.shop.paint->SaveColor();
    // Keeps the colour the picker really holds, not the one passed in, so a rounding inside the
    // picker cannot fail the comparison after the restart.
    bodyColour = first.shop.body->value;
    // Goes through the named action with a text argument, as a button of the menu does, so the
    // parsing of "3" into a decal id is covered too.
    first.shop.paint->RunUiAction("IsPearl", "");
    first.shop.paint->RunUiAction("SetDecal", "3");
    first.shop.decal->SetColor(engine::Color(0.95f, 0.85f, 0.1f, 1.0f));
    first.shop.paint->SaveDecalColor();
    decalColour = first.shop.decal->value;
    first.shop.slider->SetValue(2.5f);  // the player drags the size slider
    ASSERT_NE(DisplayedPaint(*first.garage), nullptr);
    EXPECT_FLOAT_EQ(DisplayedPaint(*first.garage)->GetFloat("_DecalUVScale"), 2.5f);
  }
  // The first run's world is already destroyed here by the end of its block. Closing the store
  // makes the second run read from disk, not from values still in memory.
  engine::ProfileStore::CloseDefault();  // the program ends; the next one opens the same folder

  Run second;
  EXPECT_TRUE(second.shop.paint->isPearl);
  EXPECT_EQ(second.shop.pearlOn->color, second.shop.paint->chosenButtonColor) << "pearl on shows as chosen";
  EXPECT_EQ(second.shop.pearlOff->color, PaintShop::kButtonColour);
  EXPECT_FLOAT_EQ(second.shop.slider->value(), 2.5f);
  const engine::Material* shown = DisplayedPaint(*second.garage);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetColor("_BaseColor"), bodyColour);
  const engine::Color hue = PlayerCarPaint::PureHueOf(bodyColour);
  // The pearl colour is worked out from the saved body colour, channel by channel. A blue like
  // (0.1, 0.3, 0.9) has a pure hue of about (0, 0.25, 1), which gives about (1, 0.75, 0).
  EXPECT_EQ(shown->GetColor("_PearlescentColor"), engine::Color(1.0f - hue.r, 1.0f - hue.g, 1.0f - hue.b, 1.0f));
  // Compares the texture object, not its pixels, so it counts on a second load of the same path
  // giving the same texture.
  EXPECT_EQ(shown->GetTexture("_Decal"), engine::Texture2D::Load("Textures/Menu/Decals/Decal3.png"));
  EXPECT_EQ(shown->GetColor("_DecalColor"), decalColour);
  EXPECT_FLOAT_EQ(shown->GetFloat("_DecalUVScale"), 2.5f);
  // The pearl choice is the player's to take back: off is kept as well.
  second.shop.paint->RunUiAction("IsNotPearl", "");
  EXPECT_EQ(engine::ProfileStore::Default().GetInt(ProfileKeys::kCarPearl), 0);
  EXPECT_EQ(second.shop.pearlOff->color, second.shop.paint->chosenButtonColor);
  EXPECT_EQ(second.shop.pearlOn->color, PaintShop::kButtonColour);
  EXPECT_EQ(engine::ProfileStore::Default().GetInt(ProfileKeys::kDecalId), 3);
  // The world shuts down while its store is still open, and the store closes while the folder
  // still exists. Locals are destroyed in reverse order, so the temporary folder goes last.
  second.world.Shutdown();
  engine::ProfileStore::CloseDefault();
}

// The hue strip runs from 0 to 6 with a main colour at each whole number: 0 is red, 2 green, 4
// blue. At 4.5, halfway from blue to magenta, blue stays full and red is at 0.5.
TEST(ColorPickerTest, HueStripAndSquareColours) {
  EXPECT_EQ(CUIColorPicker::HueAt(0.0f), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(CUIColorPicker::HueAt(2.0f), engine::Color(0, 1, 0, 1));
  EXPECT_EQ(CUIColorPicker::HueAt(6.0f), engine::Color(1, 0, 0, 1));  // the top of the strip is red again
  const engine::Color mid = CUIColorPicker::HueAt(4.5f);                // blue to magenta
  EXPECT_NEAR(mid.r, 0.5f, 1e-6f);
  EXPECT_NEAR(mid.b, 1.0f, 1e-6f);
  const engine::Color red(1, 0, 0, 1);
  EXPECT_EQ(CUIColorPicker::SatValColor(red, 1, 1), red);
  // Without saturation the hue drops out and full value gives white; with value 0 the result is
  // black whatever the saturation.
  EXPECT_EQ(CUIColorPicker::SatValColor(red, 0, 1), engine::Color(1, 1, 1, 1));
  EXPECT_EQ(CUIColorPicker::SatValColor(red, 0.5f, 0), engine::Color(0, 0, 0, 1));
  float h = 0, s = 0, v = 0;
  CUIColorPicker::ToHsv(engine::Color(0, 0, 1, 1), h, s, v);
  // The hue comes back in the strip's own units, so blue is 4 and not 240 degrees.
  EXPECT_FLOAT_EQ(h, 4.0f);
  EXPECT_FLOAT_EQ(s, 1.0f);
  EXPECT_FLOAT_EQ(v, 1.0f);
}

}  // namespace
}  // namespace vorn
