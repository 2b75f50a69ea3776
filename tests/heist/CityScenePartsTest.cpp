// The city's own parts: the garage's car put on the street and driven at once, the pause menu
// and its way out, the HUD's timer panel and objective.

#include <gtest/gtest.h>

#include "GameTypes.h"
#include "heist/CityPauseMenu.h"
#include "heist/CityPlayerCar.h"
#include "heist/HeistHud.h"
#include "heist/HeistManager.h"
#include "profile/ProfileKeys.h"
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

class CityScenePartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ProfileStore::CloseDefault();
    engine::GameHostSettings settings;
    settings.dataDirectory = VORN_DATA_DIR;
    settings.registerTypes = RegisterGameTypes;
    host_ = std::make_unique<engine::GameHost>(settings);
    world().scenes().CreateScene("City");
  }
  void TearDown() override {
    host_->world().Shutdown();
    host_.reset();
    engine::ProfileStore::CloseDefault();
  }
  engine::World& world() { return host_->world(); }

  test::TempDirectory profileDir_;
  test::ScopedEnvironmentVariable profile_{"VORN_PROFILE_DIR", profileDir_.Path().string()};
  engine::LogCapture log_{true};
  std::unique_ptr<engine::GameHost> host_;
};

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
    ASSERT_FALSE(RaceState::Of(world()).canRace);
    engine::ProfileStore::Default().SetString(ProfileKeys::kSelectedCars, c.selected);
    engine::GameObject& start = world().CreateGameObject("PlayerStart");
    start.transform().SetPosition({10, 0.4f, 20});
    auto* spawner = start.AddComponent<CityPlayerCar>();
    engine::GameObject* car = spawner->car.Get();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name(), c.made);
    EXPECT_EQ(car->tag(), "Player");
    EXPECT_EQ(car->transform().position(), (engine::Vector3{10, 0.4f, 20}));
    EXPECT_TRUE(car->GetComponentInChildren<VornCarControllInput>(true)->carPilot);
    EXPECT_EQ(car->GetComponentInChildren<VornDrivetrain>(true)->gear, VornDrivetrain::kFirst);
    EXPECT_TRUE(RaceState::Of(world()).canRace) << "no race start holds the brakes in the city";
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning) > 0, c.warned);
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
  EXPECT_FALSE(menu->GoToMainMenu());
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error,
                            "Main Menu: the scene \"No Such Garage\" is missing; staying in the city."));
  EXPECT_TRUE(menu->paused()) << "the menu stays up";
  menu->mainMenuScene = "Demo";
  EXPECT_TRUE(menu->GoToMainMenu());
  EXPECT_EQ(world().time().timeScale(), 1.0f) << "the next scene runs";
  host_->RunFrames(1, 0.02f);
  EXPECT_EQ(world().scenes().activeScene().name, "Demo");
}

TEST_F(CityScenePartsTest, TheHudShowsTheTimerOnlyDuringAHeistAndTurnsItRedAtTheEnd) {
  engine::GameObject& managerObject = world().CreateGameObject("HeistManager");
  auto* manager = managerObject.AddComponent<HeistManager>();
  engine::GameObject& timerObject = world().CreateGameObject("Timer");
  auto* timer = timerObject.AddComponent<engine::Text>();
  manager->timerText = timer;
  engine::GameObject& panel = world().CreateGameObject("TimerPanel");
  engine::GameObject& objectiveObject = world().CreateGameObject("Objective");
  auto* objective = objectiveObject.AddComponent<engine::Text>();
  engine::GameObject& hudObject = world().CreateGameObject("Hud");
  auto* hud = hudObject.AddComponent<HeistHud>();
  hud->heistManager = manager;
  hud->timerPanel = panel;
  hud->objectiveText = objective;
  host_->RunFrames(1, 0.02f);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_EQ(objective->text, HeistHud::kRobObjective);
  manager->StartHeist();
  host_->RunFrames(1, 0.02f);
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_EQ(objective->text, HeistHud::kDropObjective);
  EXPECT_EQ(timer->color, hud->timerColor);
  manager->timeLeft = 9.5f;
  host_->RunFrames(1, 0.02f);
  EXPECT_EQ(timer->color, hud->warningColor);
  manager->EndHeist();
  host_->RunFrames(1, 0.02f);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_EQ(objective->text, HeistHud::kDoneObjective);
}

}  // namespace
}  // namespace vorn
