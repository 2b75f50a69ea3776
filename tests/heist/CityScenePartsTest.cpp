// The city's own parts: the garage's car put on the street and driven at once in the player's
// paint, the pause menu and its way out, the HUD's timer panel, objective and drop-point arrow.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "GameTypes.h"
#include "support/GameHostTest.h"
#include "heist/CityPauseMenu.h"
#include "heist/CityPlayerCar.h"
#include "heist/DropPointArrow.h"
#include "heist/HeistHud.h"
#include "heist/HeistManager.h"
#include "profile/ArrayPrefsCodec.h"
#include "profile/ProfileKeys.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/core/Log.h"
#include "platform/host/GameHost.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/store/ProfileStore.h"
#include "platform/ui/Text.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornDrivetrain.h"
#include "race/common/RaceState.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempDirectory.h"

namespace vorn {
namespace {

// Builds the city's parts one by one in an empty scene named "City", wires their fields by hand
// and checks what they do to the world, the profile and the interface objects. The car and pause
// menu tests mostly see results as soon as a call returns, whereas the HUD and arrow tests run a
// frame after each change, since those parts refresh as the world steps. All tests share one log
// capture that lives as long as the fixture. Tests that loop over cases in one world therefore
// clear the log, destroy what they made and reset the saved values, or a case would be judged by
// leftovers of the one before.
class CityScenePartsTest : public ::test::GameHostTest {
 protected:
  void SetUp() override {
    GameHostTest::SetUp();
    world().scenes().CreateScene("City");
  }

  // Entries pile up until Clear is called, so a warning from one case would still be found in the
  // next.
  engine::LogCapture log_{true};
};

// The three cases are a known car, no saved car and a name that matches none. The last two both
// fall back to the Camaro, but just the unknown name is worth a warning; an empty choice is normal
// for a new player.
TEST_F(CityScenePartsTest, TheGaragesCarStandsOnTheStreetTaggedPlayerInFirstGearAndMayDrive) {
  struct Case {
    const char* selected;
    const char* made;
    bool warned;
  };
  for (const Case c : {Case{"Tesla", "Tesla(Clone)", false}, Case{"", "Camaro(Clone)", false},
                       Case{"Hovercraft", "Camaro(Clone)", true}}) {
    SCOPED_TRACE(c.selected);
    log_.Clear();
    // Checked at the top of each case, this also shows that the one before it has withdrawn its
    // permission to drive.
    ASSERT_FALSE(RaceState::Of(world()).canRace);
    engine::ProfileStore::Default().SetString(ProfileKeys::kSelectedCars, c.selected);
    engine::GameObject& start = world().CreateGameObject("PlayerStart");
    start.transform().SetPosition({10, 0.4f, 20});
    // The car is made while the component is being added, with no frame in between. The saved
    // choice and the position of the start therefore have to be in place before this line.
    auto* spawner = start.AddComponent<CityPlayerCar>();
    engine::GameObject* car = spawner->car.Get();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name(), c.made);
    EXPECT_EQ(car->tag(), "Player");
    EXPECT_EQ(car->transform().position(), (engine::Vector3{10, 0.4f, 20}));
    EXPECT_TRUE(car->GetComponentInChildren<VornCarControllInput>(true)->carPilot);
    EXPECT_EQ(car->GetComponentInChildren<VornDrivetrain>(true)->gear, VornDrivetrain::kFirst);
    EXPECT_TRUE(RaceState::Of(world()).canRace) << "no race start holds the brakes in the city";
    // Comparing two truth values checks both directions: a missing warning for "Hovercraft" fails,
    // and so does an unwanted one for the other two.
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning) > 0, c.warned);
    // The car is destroyed separately from its start object, and at once rather than at the end of
    // a frame, so the next case begins without a second object tagged "Player".
    world().DestroyImmediate(*car);
    world().DestroyImmediate(start);
    EXPECT_FALSE(RaceState::Of(world()).canRace) << "leaving the city leaves no race running";
  }
}

TEST_F(CityScenePartsTest, PauseStopsTheClockAndMainMenuSaysSoWhenItsSceneIsMissing) {
  engine::GameObject& object = world().CreateGameObject("PauseMenu");
  auto* menu = object.AddComponent<CityPauseMenu>();
  menu->Pause();
  EXPECT_TRUE(menu->paused());
  EXPECT_EQ(world().time().timeScale(), 0.0f);
  menu->Resume();
  EXPECT_EQ(world().time().timeScale(), 1.0f);
  menu->mainMenuScene = "No Such Garage";
  menu->Pause();
  // A failed switch must change nothing: the call returns false, logs the scene's name and leaves
  // the game paused, so the player is not dropped back into moving traffic.
  EXPECT_FALSE(menu->GoToMainMenu());
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error,
                            "Main Menu: the scene \"No Such Garage\" is missing; staying in the city."));
  EXPECT_TRUE(menu->paused()) << "the menu stays up";
  menu->mainMenuScene = "Demo";
  EXPECT_TRUE(menu->GoToMainMenu());
  // The clock has to be running again before the new scene takes over, since a time scale of 0
  // belongs to the world and would otherwise freeze that scene too.
  EXPECT_EQ(world().time().timeScale(), 1.0f) << "the next scene runs";
  // The new scene is looked for after one more frame, not directly after the call.
  host_->RunFrames(1, 0.02f);
  EXPECT_EQ(world().scenes().activeScene().name, "Demo");
}

TEST_F(CityScenePartsTest, TheHudShowsTheTimerOnlyDuringAHeistAndTurnsItRedAtTheEnd) {
  engine::GameObject& managerObject = world().CreateGameObject("HeistManager");
  auto* manager = managerObject.AddComponent<HeistManager>();
  engine::GameObject& timerObject = world().CreateGameObject("Timer");
  auto* timer = timerObject.AddComponent<engine::Text>();
  // The timer is handed to the manager alone. The HUD gets the manager, the panel and the
  // objective, yet its timerColor and warningColor are expected on this text further down.
  manager->timerText = timer;
  engine::GameObject& panel = world().CreateGameObject("TimerPanel");
  engine::GameObject& objectiveObject = world().CreateGameObject("Objective");
  auto* objective = objectiveObject.AddComponent<engine::Text>();
  engine::GameObject& hudObject = world().CreateGameObject("Hud");
  auto* hud = hudObject.AddComponent<HeistHud>();
  hud->heistManager = manager;
  hud->timerPanel = panel;
  hud->objectiveText = objective;
  // One frame lets the HUD read the manager's state; the same step follows each change below.
  host_->RunFrames(1, 0.02f);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_EQ(objective->text, HeistHud::kRobObjective);
  manager->StartHeist();
  host_->RunFrames(1, 0.02f);
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_EQ(objective->text, HeistHud::kDropObjective);
  EXPECT_EQ(timer->color, hud->timerColor);
  // Setting the time by hand saves running some 90 s of countdown. After the next frame about 9.48
  // s are left, which is already in the range shown in the warning colour.
  manager->timeLeft = 9.5f;
  host_->RunFrames(1, 0.02f);
  EXPECT_EQ(timer->color, hud->warningColor);
  manager->EndHeist();
  host_->RunFrames(1, 0.02f);
  EXPECT_FALSE(panel.activeSelf());
  // A finished heist has its own text, so "not active" alone does not decide the objective: before
  // the first heist the same state shows kRobObjective.
  EXPECT_EQ(objective->text, HeistHud::kDoneObjective);
}

/// The car's renderers drawn with the car paint shader.
std::vector<engine::MeshRenderer*> PaintRenderers(engine::GameObject& car) {
  std::vector<engine::MeshRenderer*> painted;
  for (engine::MeshRenderer* renderer : car.GetComponentsInChildren<engine::MeshRenderer>(true)) {
    // Filtering by shader leaves out parts of the car that are not drawn in car paint. Renderers
    // without a material are skipped before the shader is asked for, and the shared material is
    // read so that looking does not touch the car's own paint.
    if (renderer->sharedMaterial && renderer->sharedMaterial->shader().name() == "Vorn/Car Paint") {
      painted.push_back(renderer);
    }
  }
  return painted;
}

TEST_F(CityScenePartsTest, TheCityCarWearsThePaintSavedInThePaintShop) {
  const std::vector<engine::TextureRef> decals = {{"Textures/Menu/Decals/Decal0.png"},
                                                  {"Textures/Menu/Decals/Decal1.png"},
                                                  {"Textures/Menu/Decals/Decal2.png"}};
  struct Case {
    const char* what;
    std::optional<engine::Color> body;  ///< saved "CarColor"
    int decal;                          ///< saved "DecalID" (-1: none saved)
    // Left empty, it means the colour of the shared material is expected unchanged.
    std::optional<engine::Color> painted;
    int decalShown;                     ///< index into decals, -1: the template's
  };
  const engine::Color teal{0.1f, 0.7f, 0.6f, 1.0f};
  // With nothing saved the decal number counts as 0, so the first picture shows. Alpha works as a
  // "was chosen" mark: 0 keeps the template's paint, while 0.5 applies the colour but is shown
  // fully opaque with alpha 1. Decal 7 lies outside the list of three, so the template's decal
  // texture stays and a warning is logged.
  for (const Case& c : {Case{"nothing saved keeps the template's paint", std::nullopt, -1, std::nullopt, 0},
                        Case{"colour and decal", teal, 2, teal, 2},
                        Case{"a colour with alpha 0 was never chosen", engine::Color{0.1f, 0.7f, 0.6f, 0.0f}, 1,
                             std::nullopt, 1},
                        Case{"a decal the list lacks shows none", engine::Color{0.9f, 0.2f, 0.1f, 0.5f}, 7,
                             engine::Color{0.9f, 0.2f, 0.1f, 1.0f}, -1}}) {
    SCOPED_TRACE(c.what);
    engine::ProfileStore& store = engine::ProfileStore::Default();
    // Without this the colour saved in an earlier case would still be there for a case that saves
    // none; the selected car has to be saved again afterwards.
    store.DeleteAll();
    store.SetString(ProfileKeys::kSelectedCars, "Tesla");
    if (c.body) ArrayPrefsCodec::SetColor(store, ProfileKeys::kCarColor, *c.body);
    if (c.decal >= 0) store.SetInt(ProfileKeys::kDecalId, c.decal);
    const engine::Color decalColour{0.2f, 0.3f, 0.9f, 1.0f};
    ArrayPrefsCodec::SetColor(store, ProfileKeys::kDecalColor, decalColour);
    engine::GameObject& start = world().CreateGameObject("PlayerStart");
    start.SetActive(false);  // the car is made when the object wakes, with the fields set
    auto* spawner = start.AddComponent<CityPlayerCar>();
    spawner->decalTextures = decals;
    start.SetActive(true);
    engine::GameObject* car = spawner->car.Get();
    ASSERT_NE(car, nullptr);
    const auto painted = PaintRenderers(*car);
    ASSERT_FALSE(painted.empty()) << "the car has a body in car paint";
    for (engine::MeshRenderer* renderer : painted) {
      // The shared material still holds the template's values, while material() gives what this
      // car actually shows, so comparing the two tells whether the paint was replaced.
      const engine::Color templateColour = renderer->sharedMaterial->GetColor("_BaseColor");
      const engine::Color shown = renderer->material().GetColor("_BaseColor");
      EXPECT_EQ(shown, c.painted.value_or(templateColour));
      const auto decal = renderer->material().GetTexture("_Decal");
      if (c.decalShown >= 0) {
        EXPECT_EQ(decal, engine::Texture2D::Load(decals[static_cast<size_t>(c.decalShown)].path));
        EXPECT_EQ(renderer->material().GetColor("_DecalColor"), decalColour);
      } else {
        EXPECT_EQ(decal, renderer->sharedMaterial->GetTexture("_Decal"));
      }
    }
    // The left side is true just for the case with decal 7, so the warning must appear there and
    // must be absent in the other three.
    EXPECT_EQ(c.decalShown < 0 && c.decal >= 0, log_.Contains(engine::LogLevel::Warning, "There is no decal 7; the car shows none."));
    log_.Clear();
    world().DestroyImmediate(*car);
    world().DestroyImmediate(start);
  }
}

TEST_F(CityScenePartsTest, TheArrowPicksThePictureNearestTheBearingToTheDropPoint) {
  struct Case {
    engine::Vector3 target;
    float bearing;
    int picture;
  };
  // Camera at the origin looking north (+z); one picture every 11.25 degrees, clockwise.
  for (const Case c : {Case{{0, 0, 50}, 0.0f, 0}, Case{{50, 0, 0}, 90.0f, 8}, Case{{0, 0, -50}, 180.0f, 16},
                       Case{{-50, 0, 0}, -90.0f, 24}, Case{{50, 30, 50}, 45.0f, 4},
                       Case{{-5.5f, 0, 100}, -3.148f, 0}, Case{{-12, 0, 100}, -6.843f, 31}}) {
    SCOPED_TRACE(c.bearing);
    // The view direction is tilted down by 0.3 and one target lies 30 higher, but the expected
    // bearings are those on the ground plane: {50, 30, 50} still gives 45 degrees.
    const float bearing = DropPointArrow::Bearing({0, -0.3f, 1}, {0, 0, 0}, c.target);
    EXPECT_NEAR(bearing, c.bearing, 0.01f);
    // The bearing is divided by 11.25, rounded to the nearest picture and wrapped into 0 to 31.
    // -90 gives -8 and so 24; -3.148 gives about -0.28 and stays at 0; -6.843 gives about -0.61,
    // rounds to -1 and becomes 31.
    EXPECT_EQ(DropPointArrow::DirectionIndex(bearing), c.picture);
  }
  EXPECT_EQ(DropPointArrow::DistanceText(86.4f), "86 m");
  EXPECT_EQ(DropPointArrow::DistanceText(1234.6f), "1235 m");
  // A negative distance is shown as zero rather than with a minus sign.
  EXPECT_EQ(DropPointArrow::DistanceText(-3.0f), "0 m");
}

TEST_F(CityScenePartsTest, TheDropArrowShowsOnlyWhileAHeistRunsAndPointsFromTheCarAsTheCameraSeesIt) {
  engine::GameObject& managerObject = world().CreateGameObject("HeistManager");
  auto* manager = managerObject.AddComponent<HeistManager>();
  engine::GameObject& drop = world().CreateGameObject("DropPoint");
  // With the car at x = 10 the drop point is 120 to its right while the camera looks along +z,
  // which gives a bearing of 90 degrees and picture 90 / 11.25 = 8.
  drop.transform().SetPosition({130, 0, 0});
  engine::GameObject& car = world().CreateGameObject("Car");
  car.SetTag("Player");
  car.transform().SetPosition({10, 0.4f, 0});
  engine::GameObject& eye = world().CreateGameObject("Camera");
  eye.SetTag("MainCamera");
  eye.AddComponent<engine::Camera>();
  eye.transform().SetPosition({10, 3, -8});  // behind the car, looking north
  engine::GameObject& panel = world().CreateGameObject("DropArrow");
  auto* image = world().CreateGameObject("Arrow").AddComponent<engine::Image>();
  auto* distance = world().CreateGameObject("Distance").AddComponent<engine::Text>();
  auto* arrow = world().CreateGameObject("Hud").AddComponent<DropPointArrow>();
  arrow->heistManager = manager;
  arrow->target = &drop.transform();
  arrow->panel = panel;
  arrow->arrowImage = image;
  arrow->distanceText = distance;
  host_->RunFrames(1, 0.02f);
  EXPECT_FALSE(panel.activeSelf()) << "no arrow before the heist";
  // -1 stands for "no picture chosen yet", since 0 is a real direction.
  EXPECT_EQ(arrow->shownDirection(), -1);

  manager->StartHeist();
  host_->RunFrames(1, 0.02f);
  EXPECT_TRUE(panel.activeSelf());
  // All directions share one texture; the picture is chosen by moving uvRect over it, not by
  // swapping the sprite.
  EXPECT_EQ(image->sprite.texture, DropPointArrow::ArrowPictures());
  EXPECT_EQ(arrow->shownDirection(), 8) << "the drop point lies to the right";
  EXPECT_EQ(distance->text, "120 m");
  EXPECT_FLOAT_EQ(image->uvRect.x, 0.0f);
  // 32 pictures with eight to a row make four rows, each 1/4 of the height. Index 8 is column 0 of
  // row 1, hence x = 0 and y = 0.25.
  EXPECT_FLOAT_EQ(image->uvRect.y, 0.25f) << "the ninth picture starts the second row";
  // The camera turns to face east: the drop point is now straight ahead.
  eye.transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
  // Halving the gap from 120 to 60 checks that the distance is measured afresh, while the turned
  // camera alone accounts for the new direction.
  car.transform().SetPosition({70, 0.4f, 0});
  host_->RunFrames(1, 0.02f);
  EXPECT_EQ(arrow->shownDirection(), 0);
  EXPECT_EQ(distance->text, "60 m");

  manager->EndHeist();
  host_->RunFrames(1, 0.02f);
  EXPECT_FALSE(panel.activeSelf()) << "no arrow once the heist has ended";
}

}  // namespace
}  // namespace vorn
