// What happens around the end of a race and in the race's menus: the finish screen opens once for the
// player (and again after a restart), finished cars stop and the player gets the car back, the pause
// menu stops and resumes time and sound and leaves neither at 0 in the next scene, the graphics list,
// the development key Y refused on a short grid, the HUD buttons' way to the menu, no restart of a
// scored championship race, the pause menu's way out of a championship, and the cars' name tags
// hidden while the finish screen covers the race.

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "HudFixture.h"
#include "platform/audio/AudioListener.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/QualitySettings.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Animator.h"
#include "platform/ui/UiService.h"
#include "race/car/VornDrivetrain.h"
#include "race/hud/EndRaceForceStop.h"
#include "race/hud/FinishRaceEventGlobal.h"
#include "race/hud/GiveBackCarControl.h"
#include "race/hud/InGameUIManager.h"
#include "platform/window/Screen.h"
#include "race/hud/PauseMenu.h"
#include "race/hud/RestartRace.h"
#include "race/hud/VornStatsGUI.h"
#include "race/setup/ChampionShipSystem.h"
#include "race/setup/VornDriverNameLabel.h"
#include "race/setup/VornPlaceCars.h"
#include "results/FinishUI.h"

namespace vorn {
namespace {

/// Scenes that exist by name and hold nothing.
class EmptyScenes final : public engine::SceneSource {
 public:
  explicit EmptyScenes(std::set<std::string> names) : names_(std::move(names)) {}
  bool Exists(const std::string& name) const override { return names_.count(name) > 0; }
  bool Populate(engine::World&, const std::string& name, int) override {
    loaded.push_back(name);
    return true;
  }
  std::vector<std::string> Names() const override { return {names_.begin(), names_.end()}; }
  std::vector<std::string> loaded;

 private:
  std::set<std::string> names_;
};

class RaceFlowTest : public test_support::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    auto source = std::make_unique<EmptyScenes>(std::set<std::string>{"Race", "CarChooseScene"});
    scenes_ = source.get();
    world_.scenes().SetSource(std::move(source));
    engine::AudioListener::SetVolume(1.0f);
  }
  void TearDown() override {
    engine::AudioListener::SetVolume(1.0f);
    ChampionShipSystem::currentChampionShip.reset();
    HudTest::TearDown();
  }

  /// The finish screen object and the overlay canvas the race-end glue looks up.
  FinishUI& FinishScreen() {
    engine::GameObject& finishObject = world_.CreateGameObject("FinishUI");
    auto* finish = finishObject.AddComponent<FinishUI>();
    engine::GameObject& hud = world_.CreateGameObject("Hud");
    finish->Hud = engine::Handle<engine::GameObject>(&hud);
    engine::GameObject& panel = world_.CreateGameObject("FinishPanel");
    panel.SetActive(false);
    finish->Finish = engine::Handle<engine::GameObject>(&panel);
    world_.CreateGameObject("Canvas").AddComponent<VornStatsGUI>();
    return *finish;
  }

  void KeyTap(engine::KeyCode key) {
    engine::Input::Of(world_).SetKey(key, true);
    Frames(1);
    engine::Input::Of(world_).SetKey(key, false);
    Frames(1);
  }

  EmptyScenes* scenes_ = nullptr;
};

TEST_F(RaceFlowTest, ThePlayersFinishOpensTheFinishScreenOnceAndAgainAfterARestart) {
  VornCarControllerAI& rival = Car("Rival");
  VornCarControllerAI& player = Car("Player", true);
  statistics_->InitializeDriverList();
  FinishUI& finish = FinishScreen();
  world_.CreateGameObject("RaceFlow").AddComponent<FinishRaceEventGlobal>();
  Frames(1);

  rival.NavigateTWaypoints->OnRaceEnded.Invoke();  // an opponent's finish opens nothing
  EXPECT_FALSE(log_.Contains(engine::LogLevel::Message, "FINISHED!"));
  player.NavigateTWaypoints->OnRaceEnded.Invoke();
  player.NavigateTWaypoints->OnRaceEnded.Invoke();  // a second rule ending the race changes nothing
  EXPECT_EQ(std::count_if(log_.Entries().begin(), log_.Entries().end(), [](const engine::LogEntry& e) { return e.text == "FINISHED!"; }), 2);
  EXPECT_TRUE(finish.Finish->activeSelf());
  EXPECT_FALSE(finish.Hud->activeSelf());

  // A restart replaces the cars; the new player's finish opens the screen again.
  manager_->opponentsVar.clear();
  world_.DestroyImmediate(player.gameObject());
  VornCarControllerAI& newPlayer = Car("Player again", true);
  statistics_->InitializeDriverList();
  statistics_->Initialize();  // raises onRaceRestarted
  EXPECT_FALSE(finish.Finish->activeSelf());
  EXPECT_TRUE(finish.Hud->activeSelf());
  log_.Clear();
  newPlayer.NavigateTWaypoints->OnRaceEnded.Invoke();
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Message, "FINISHED!"));
  EXPECT_TRUE(finish.Finish->activeSelf());
}

TEST_F(RaceFlowTest, FinishedCarsStopAndThePlayerGetsTheCarBack) {
  VornCarControllerAI& rival = Car("Rival");
  VornCarControllerAI& player = Car("Player", true);
  auto* drivetrain = player.gameObject().AddComponent<VornDrivetrain>();
  drivetrain->automatic = true;
  player.drivetrain = engine::Handle<VornDrivetrain>(drivetrain);
  statistics_->InitializeDriverList();
  auto* stop = world_.CreateGameObject("RaceFlow").AddComponent<EndRaceForceStop>();
  Frames(1);
  EXPECT_FLOAT_EQ(manager_->roadWidth, stop->lapCountWidth);
  ASSERT_NE(player.gameObject().GetComponent<GiveBackCarControl>(), nullptr);
  ASSERT_NE(rival.gameObject().GetComponent<GiveBackCarControl>(), nullptr);

  player.carInputs->carPilot = false;  // the aids drove it
  drivetrain->automatic = false;
  player.NavigateTWaypoints->OnRaceEnded.Invoke();
  rival.carInputs->carPilot = false;
  rival.NavigateTWaypoints->OnRaceEnded.Invoke();
  EXPECT_TRUE(player.carInputs->carPilot);
  EXPECT_TRUE(drivetrain->automatic);
  EXPECT_FALSE(rival.carInputs->carPilot);  // an opponent stays with its driver
  EXPECT_EQ(std::count_if(log_.Entries().begin(), log_.Entries().end(),
                          [](const engine::LogEntry& e) { return e.text == "OnRaceEnd, giving control back to player"; }),
            1);
  Frames(2);
  for (VornCarControllerAI* car : {&rival, &player}) {
    SCOPED_TRACE(car->driverName);
    EXPECT_TRUE(car->endRace);
    EXPECT_FALSE(car->enabled());
    EXPECT_FLOAT_EQ(car->carInputs->inputTorque, 0.0f);
    EXPECT_FLOAT_EQ(car->carInputs->brake, 1.0f);
    EXPECT_FLOAT_EQ(car->carInputs->handbrake, 1.0f);
  }
}

TEST_F(RaceFlowTest, EscapePausesAndResumesAndTheMenuLeavesTimeAndSoundRunning) {
  auto* pause = world_.CreateGameObject("RaceFlow").AddComponent<PauseMenu>();
  Frames(1);
  KeyTap(engine::KeyCode::Escape);
  EXPECT_TRUE(pause->pauseEnabled);
  EXPECT_FLOAT_EQ(world_.time().timeScale(), 0.0f);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
  const engine::UiService& ui = engine::UiService::Of(world_);
  ASSERT_NE(ui.FindRecord("Box", "Pause Menu"), nullptr);
  KeyTap(engine::KeyCode::Escape);
  EXPECT_FALSE(pause->pauseEnabled);
  EXPECT_FLOAT_EQ(world_.time().timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
  EXPECT_EQ(ui.FindRecord("Box", "Pause Menu"), nullptr);

  // The graphics list: one button per quality level, evenly spaced without overlapping, beside the
  // menu and on the screen.
  KeyTap(engine::KeyCode::Escape);
  engine::UiService::Of(world_).ClickGuiButton("Change Graphics Quality");
  Frames(2);
  const auto& names = engine::QualitySettings::names();
  const engine::UiRecord* menu = ui.FindRecord("Box", "Pause Menu");
  ASSERT_NE(menu, nullptr);
  float previousY = 0.0f;
  float pitch = 0.0f;
  for (size_t i = 0; i < names.size(); ++i) {
    const engine::UiRecord* level = ui.FindRecord("Button", names[i]);
    ASSERT_NE(level, nullptr) << names[i];
    EXPECT_GE(level->rect.x, menu->rect.x + menu->rect.width) << names[i];
    EXPECT_LE(level->rect.x + level->rect.width, static_cast<float>(engine::Screen::Of(world_).width())) << names[i];
    EXPECT_LE(level->rect.y + level->rect.height, static_cast<float>(engine::Screen::Of(world_).height())) << names[i];
    if (i == 1) pitch = level->rect.y - previousY;
    if (i > 0) {
      EXPECT_FLOAT_EQ(level->rect.y - previousY, pitch) << names[i];
      EXPECT_GE(level->rect.y - previousY, level->rect.height) << names[i];
    }
    previousY = level->rect.y;
  }
  engine::UiService::Of(world_).ClickGuiButton(names[1]);
  Frames(1);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);

  // "Main Menu" while paused: the menu scene runs with time and sound.
  engine::UiService::Of(world_).ClickGuiButton("Main Menu");
  Frames(2);
  ASSERT_EQ(scenes_->loaded, std::vector<std::string>{"CarChooseScene"});
  EXPECT_FLOAT_EQ(world_.time().timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
}

// Leaving a championship race by the pause menu ends the championship as the HUD's Menu button
// does; otherwise the garage would go on showing the team's cars instead of the player's.
TEST_F(RaceFlowTest, ThePauseMenusMainMenuEndsTheChampionshipOnTheWayOut) {
  world_.CreateGameObject("RaceFlow").AddComponent<PauseMenu>();
  auto* system = world_.CreateGameObject("ChampionShipSystem").AddComponent<ChampionShipSystem>();
  system->mainMenuScene = "CarChooseScene";
  ChampionShipSystem::currentChampionShip = ChampionShipData{};
  Frames(1);
  KeyTap(engine::KeyCode::Escape);
  engine::UiService::Of(world_).ClickGuiButton("Main Menu");
  Frames(2);
  EXPECT_FALSE(ChampionShipSystem::currentChampionShip.has_value());
  EXPECT_EQ(scenes_->loaded, std::vector<std::string>{"CarChooseScene"});
  EXPECT_FLOAT_EQ(world_.time().timeScale(), 1.0f);
  world_.Destroy(system->gameObject());
}

TEST_F(RaceFlowTest, KeyYOnAGridShorterThanTheFieldMovesNoCar) {
  engine::GameObject& grid = world_.CreateGameObject("Grid");
  engine::GameObject& slot = world_.CreateGameObject("Slot_0");
  slot.transform().SetParent(&grid.transform(), false);
  slot.transform().SetPosition({0, 0, -10});
  engine::GameObject& placer = world_.CreateGameObject("RaceSetup");
  placer.SetActive(false);
  auto* place = placer.AddComponent<VornPlaceCars>();
  place->gridPositionsCars = engine::Handle<engine::Transform>(&grid.transform());
  world_.CreateGameObject("Keys").AddComponent<RestartRace>();
  VornCarControllerAI& a = Car("A");
  VornCarControllerAI& b = Car("B");
  a.transform().SetPosition({5, 0, 5});
  b.transform().SetPosition({7, 0, 5});
  placer.SetActive(true);
  Frames(1);
  log_.Clear();
  KeyTap(engine::KeyCode::Y);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Restart keys: the grid has 1 slots for 2 cars; the cars stay where they are."));
  EXPECT_EQ(a.transform().position(), (engine::Vector3{5, 0, 5}));
  EXPECT_EQ(b.transform().position(), (engine::Vector3{7, 0, 5}));
}

TEST_F(RaceFlowTest, TheMenuButtonHandsOverToTheChampionshipAndAMissingMenuSceneKeepsTheRace) {
  auto* buttons = world_.CreateGameObject("Buttons").AddComponent<InGameUIManager>();
  Frames(1);
  buttons->mainMenuScene = "NoSuchMenu";
  buttons->ReturnToMainMenu();
  Frames(1);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Race menu: the menu scene \"NoSuchMenu\" does not exist; staying in the race."));
  EXPECT_TRUE(scenes_->loaded.empty());

  auto* system = world_.CreateGameObject("ChampionShipSystem").AddComponent<ChampionShipSystem>();
  system->mainMenuScene = "CarChooseScene";
  ChampionShipSystem::currentChampionShip = ChampionShipData{};
  world_.time().SetTimeScale(0.0f);
  buttons->ReturnToMainMenu();
  Frames(1);
  EXPECT_FALSE(ChampionShipSystem::currentChampionShip.has_value());  // the championship ended it
  EXPECT_EQ(scenes_->loaded, std::vector<std::string>{"CarChooseScene"});
  EXPECT_FLOAT_EQ(world_.time().timeScale(), 1.0f);
  world_.Destroy(system->gameObject());
}

TEST_F(RaceFlowTest, TheStatsOverlayShowsWithTheCountdownAndHidesOnARestart) {
  engine::GameObject& overlay = world_.CreateGameObject("Canvas");
  overlay.AddComponent<engine::RectTransform>();
  auto* canvas = overlay.AddComponent<engine::Canvas>();
  canvas->SetEnabled(false);
  auto* stats = overlay.AddComponent<VornStatsGUI>();
  stats->mainUICanvas = engine::Handle<engine::Canvas>(canvas);
  Frames(1);
  statistics_->StartTheRace();  // no window: nothing would draw the overlay, it stays hidden
  Frames(1);
  EXPECT_FALSE(canvas->enabled());
  statistics_->Initialize();
  stats->showWithoutWindow = true;
  statistics_->StartTheRace();
  Frames(1);
  EXPECT_TRUE(canvas->enabled());
  statistics_->Initialize();
  EXPECT_FALSE(canvas->enabled());
  // Without an animator, showing activates the overlay's own object.
  overlay.SetActive(false);
  stats->OnRaceInitialCounting();
  EXPECT_TRUE(overlay.activeSelf());

  struct Case {
    int place;
    const char* label;
    const char* count;
    const char* status;
  };
  for (const Case& c : {Case{1, "#1", "st", "YOU WON!"}, Case{3, "#3", "rd", "YOU WON!"}, Case{4, "#4", "th", "YOU LOSE!"},
                        Case{12, "#8", "th", "YOU LOSE!"}}) {
    const auto labels = VornStatsGUI::LabelsForPlace(c.place);
    ASSERT_TRUE(labels.has_value());
    EXPECT_EQ(labels->label, c.label);
    EXPECT_EQ(labels->count, c.count);
    EXPECT_EQ(labels->status, c.status);
  }
  EXPECT_FALSE(VornStatsGUI::LabelsForPlace(0).has_value());
}

// Once a championship has scored the race its points stand: Restart is hidden on the finish screen,
// and the keys and the button's operation refuse it the same way (saying so), so the standings
// window never stays over a race run again. Before the scoring the same key restarts.
TEST_F(RaceFlowTest, AScoredChampionshipRaceIsNotRestartedByKeyOrButton) {
  engine::GameObject& grid = world_.CreateGameObject("Grid");
  for (int i = 0; i < 3; ++i) {
    engine::GameObject& slot = world_.CreateGameObject("Slot_" + std::to_string(i));
    slot.transform().SetParent(&grid.transform(), false);
    slot.transform().SetPosition({0, 0, -10.0f * static_cast<float>(i + 1)});
  }
  engine::GameObject& placer = world_.CreateGameObject("RaceSetup");
  placer.SetActive(false);
  auto* place = placer.AddComponent<VornPlaceCars>();
  place->gridPositionsCars = engine::Handle<engine::Transform>(&grid.transform());
  world_.CreateGameObject("Keys").AddComponent<RestartRace>();
  auto* buttons = world_.CreateGameObject("Buttons").AddComponent<InGameUIManager>();
  VornCarControllerAI& a = Car("A");
  VornCarControllerAI& b = Car("B", true);
  a.transform().SetPosition({5, 0, 5});
  b.transform().SetPosition({7, 0, 5});
  auto* system = world_.CreateGameObject("ChampionShipSystem").AddComponent<ChampionShipSystem>();
  ChampionShipData cup;
  cup.ChampionShipName = "Test Cup";
  cup.championshipTracks.resize(2);
  ChampionShipSystem::currentChampionShip = cup;
  system->enableGUI = true;  // the race has been scored
  placer.SetActive(true);
  Frames(1);
  int restarts = 0;
  const auto restartListener = VornStatistics::OnRaceRestarted(world_).Add([&restarts] { ++restarts; });

  struct Case {
    const char* what;
    std::function<void()> ask;
  };
  const Case cases[] = {
      {"Key R", [&] { KeyTap(engine::KeyCode::R); }},
      {"Key Y", [&] { KeyTap(engine::KeyCode::Y); }},
      {"Restart", [&] { buttons->RestartRace(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log_.Clear();
    c.ask();
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Message,
                              std::string(c.what) +
                                  ": this championship race has been scored and cannot be restarted; Next Race or Main "
                                  "Menu lead on."));
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(a.transform().position(), (engine::Vector3{5, 0, 5}));
    EXPECT_EQ(b.transform().position(), (engine::Vector3{7, 0, 5}));
    EXPECT_TRUE(system->ResultsShown());
  }
  // The last track's standings name the one way on.
  ChampionShipSystem::currentChampionShip->currentTrack = 1;
  log_.Clear();
  KeyTap(engine::KeyCode::R);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Message,
                            "Key R: this championship race has been scored and cannot be restarted; Main Menu leads on."));

  // Not scored yet: key Y puts the cars back on the grid as always.
  system->enableGUI = false;
  log_.Clear();
  KeyTap(engine::KeyCode::Y);
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(a.transform().position(), (engine::Vector3{0, 0, -10}));
  EXPECT_FALSE(log_.Contains(engine::LogLevel::Message, "cannot be restarted"));
  VornStatistics::OnRaceRestarted(world_).Remove(restartListener);
  world_.Destroy(system->gameObject());
}

// The name tags are drawn over the 3D view, so the panels over it would show them through: they
// hide while the pause menu is open, when the finish screen comes up (until a restart) and while
// the championship standings are up; one screen going does not bring them back under another.
TEST_F(RaceFlowTest, TheNameTagsHideUnderThePauseMenuTheFinishScreenAndTheStandings) {
  engine::GameObject& cameraObject = world_.CreateGameObject("RaceCamera");
  cameraObject.SetTag("MainCamera");
  cameraObject.AddComponent<engine::Camera>();
  VornCarControllerAI& rival = Car("Rival");
  VornCarControllerAI& player = Car("Player", true);
  rival.transform().SetPosition({0, 0, 20});  // in sight of the camera, at a readable distance
  engine::GameObject& tag = world_.CreateGameObject("DriverNameLabel");
  tag.transform().SetParent(&rival.transform(), false);
  auto* tagCanvas = tag.AddComponent<engine::Canvas>();
  tag.AddComponent<VornDriverNameLabel>();
  statistics_->InitializeDriverList();
  FinishUI& finish = FinishScreen();
  world_.CreateGameObject("RaceFlow").AddComponent<FinishRaceEventGlobal>();
  world_.CreateGameObject("Pause").AddComponent<PauseMenu>();
  Frames(1);
  EXPECT_TRUE(tagCanvas->enabled());
  KeyTap(engine::KeyCode::Escape);
  EXPECT_FALSE(tagCanvas->enabled()) << "the tag shows through the pause menu";
  KeyTap(engine::KeyCode::Escape);
  EXPECT_TRUE(tagCanvas->enabled());

  player.NavigateTWaypoints->OnRaceEnded.Invoke();
  Frames(1);
  ASSERT_TRUE(finish.Finish->activeSelf());
  EXPECT_FALSE(tagCanvas->enabled()) << "the tag shows through the finish screen";
  KeyTap(engine::KeyCode::Escape);
  KeyTap(engine::KeyCode::Escape);  // paused and resumed over the finish screen: still covered
  EXPECT_FALSE(tagCanvas->enabled());
  statistics_->Initialize();  // a restart: the finish screen goes, the tags come back
  Frames(1);
  EXPECT_TRUE(tagCanvas->enabled());

  auto* system = world_.CreateGameObject("ChampionShipSystem").AddComponent<ChampionShipSystem>();
  ChampionShipSystem::currentChampionShip = ChampionShipData{};
  system->enableGUI = true;
  Frames(1);
  EXPECT_FALSE(tagCanvas->enabled()) << "the tag shows through the standings";
  system->enableGUI = false;
  Frames(1);
  EXPECT_TRUE(tagCanvas->enabled());
  world_.Destroy(system->gameObject());
}

}  // namespace
}  // namespace vorn
