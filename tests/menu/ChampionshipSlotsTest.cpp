// The main menu's championship lists: the cups of the shipped championship data as slots, the
// team slots that follow the chosen cup, and the start of the chosen championship.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <utility>

#include "menu/ChampionshipSlotManager.h"
#include "menu/RaceChoices.h"
#include "menu/TeamSlotManager.h"
#include "platform/data/Resources.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/ProfileKeys.h"
#include "race/common/VornLevelLoadVariables.h"
#include "race/setup/ChampionShipSystem.h"
#include "race/setup/VornSlotDetail.h"
#include "support/MenuTestProfile.h"
#include "support/RaceTypes.h"

namespace vorn {
namespace {

// Every scene name exists and loads empty: the test watches which one is asked for.
class AnyScene : public engine::SceneSource {
 public:
  bool Exists(const std::string&) const override { return true; }
  bool Populate(engine::World&, const std::string&, int) override { return true; }
  std::vector<std::string> Names() const override { return {}; }
};

class ChampionshipSlotsTest : public test::MenuProfileTest {
 protected:
  void SetUp() override {
    MenuProfileTest::SetUp();
    test::RegisterRaceTypes();  // slots are copies of a live template: their types must be known
    ChampionShipSystem::currentChampionShip.reset();
    engine::Resources::SetRoot(std::filesystem::path(VORN_DATA_DIR) / "resources");
    world.scenes().SetSource(std::make_unique<AnyScene>());
    world.scenes().LoadSceneNow("Menu");
    settings = world.CreateGameObject("LevelLoadVariables").AddComponent<VornLevelLoadVariables>();
    settings->numberOfAiCars = 3;

    // A slot list: a container with an inactive card template holding one named label.
    const auto list = [this](const char* name, const char* label) -> std::pair<engine::GameObject*, engine::GameObject*> {
      engine::GameObject& container = world.CreateGameObject(name);
      container.SetActive(false);
      engine::GameObject& card = world.CreateGameObject("Card");
      card.transform().SetParent(&container.transform());
      card.AddComponent<engine::RectTransform>();
      card.AddComponent<engine::Button>();
      engine::GameObject& text = world.CreateGameObject(label);
      text.transform().SetParent(&card.transform());
      text.AddComponent<engine::Text>();
      card.SetActive(false);
      return {&container, &card};
    };
    const auto [teamsList, teamCard] = list("Teams", "teamname");
    engine::GameObject& teamsObject = *teamsList;
    teams = teamsObject.AddComponent<TeamSlotManager>();
    teams->showTeamCars = false;
    teams->slotsParent = engine::Handle<engine::Transform>(&teamsObject.transform());
    teams->slotPrefab = engine::Handle<engine::GameObject>(teamCard);
    teams->cellSize = {300.0f, 200.0f};
    teams->spacing = {10.0f, 0.0f};
    teams->columns = 3;
    const auto [cupsList, cupCard] = list("Cups", "cupname");
    engine::GameObject& cupsObject = *cupsList;
    cups = cupsObject.AddComponent<ChampionshipSlotManager>();
    cups->slotsParent = engine::Handle<engine::Transform>(&cupsObject.transform());
    cups->slotPrefab = engine::Handle<engine::GameObject>(cupCard);
    cups->teamSlots = engine::Handle<TeamSlotManager>(teams);
    // The cups first, as in the menu scene: they bring the championship system along.
    cupsObject.SetActive(true);
    teamsObject.SetActive(true);
    world.RunFrames(1, 0.02f);
    system = ChampionShipSystem::Instance(world);
  }
  void TearDown() override {
    ChampionShipSystem::currentChampionShip.reset();
    world.Shutdown();
    MenuProfileTest::TearDown();
  }

  int ShownTeamSlots() const {
    int shown = 0;
    for (const auto& slot : teams->slots) shown += slot.Get() && slot.Get()->gameObject().activeSelf() ? 1 : 0;
    return shown;
  }
  static void Click(const engine::Handle<VornSlotDetail>& slot) {
    slot.Get()->gameObject().GetComponent<engine::Button>()->Click();
  }

  engine::World world;
  VornLevelLoadVariables* settings = nullptr;
  TeamSlotManager* teams = nullptr;
  ChampionshipSlotManager* cups = nullptr;
  ChampionShipSystem* system = nullptr;
};

TEST_F(ChampionshipSlotsTest, TheTeamSlotsFollowTheChosenCupAndAClickPicksTheTeam) {
  ASSERT_NE(system, nullptr);
  ASSERT_EQ(cups->slots.size(), system->championShipData.size());
  EXPECT_EQ(cups->slots[1].Get()->GetSlotComponent("cupname")->text.Get()->text, "Grand Tour");
  // The first cup is chosen at the start: its four teams show, three to a row.
  EXPECT_EQ(cups->chosenChampionship(), 0);
  EXPECT_EQ(ShownTeamSlots(), 4);
  EXPECT_EQ(teams->slots[1].Get()->GetSlotComponent("teamname")->text.Get()->text, "Papaya Racing");
  EXPECT_FLOAT_EQ(teams->slots[1].Get()->gameObject().transform().localPosition().x, 310.0f);
  EXPECT_FLOAT_EQ(teams->slots[3].Get()->gameObject().transform().localPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(teams->slots[3].Get()->gameObject().transform().localPosition().y, -200.0f);

  Click(teams->slots[1]);
  EXPECT_EQ(system->playerSelectedTeam, 1);
  // The six teams of the second cup; the team chosen races there too and stays.
  Click(cups->slots[1]);
  EXPECT_EQ(ShownTeamSlots(), 6);
  EXPECT_EQ(system->playerSelectedTeam, 1);
  // A team of the second cup only: back on the first cup the player drives for its first team.
  Click(teams->slots[5]);
  EXPECT_EQ(system->playerSelectedTeam, 5);
  Click(cups->slots[0]);
  EXPECT_EQ(ShownTeamSlots(), 4);
  EXPECT_EQ(system->playerSelectedTeam, 0);
}

TEST_F(ChampionshipSlotsTest, StartingAppliesTheCupWithTheTeamAndLoadsItsFirstTrack) {
  ASSERT_NE(system, nullptr);
  Profile().SetString(ProfileKeys::kGameMode, ProfileKeys::kGameModeTimeTrack);
  Profile().SetInt(ProfileKeys::kPlayersCount, 3);
  Click(teams->slots[2]);
  ASSERT_TRUE(cups->StartChampionship());
  ASSERT_TRUE(ChampionShipSystem::currentChampionShip.has_value());
  EXPECT_EQ(ChampionShipSystem::currentChampionShip->ChampionShipName, "Coastal Cup");
  EXPECT_TRUE(system->championshipTeams[2].isPlayerAssignedToTeam);
  // Four teams of two, the player in one seat: seven computer drivers on the grid.
  EXPECT_EQ(settings->numberOfAiCars, 7);
  EXPECT_EQ(settings->trackToRace, "Green Lands Track");
  // A championship is raced, not timed.
  EXPECT_EQ(Profile().GetString(ProfileKeys::kGameMode), ProfileKeys::kGameModeRacing);
  // The loading screen's hand-over keeps the championship's field, not the single race's count.
  RaceChoices::Apply(*settings, settings->trackToRace);
  EXPECT_EQ(settings->numberOfAiCars, 7);
  world.RunFrames(1, 0.02f);
  EXPECT_EQ(world.scenes().activeScene().name, "Green Lands Track");
}

}  // namespace
}  // namespace vorn
