// A whole short race headless, as the game runs it: a shipped track scene with its HUD and finish
// screen, the player's car on its driving aids. The player's finish logs "FINISHED!" once, the finish
// screen shows the player's place, name and time, and "money" grows by the place's reward nine
// seconds later, once.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GameTypes.h"
#include "platform/core/Log.h"
#include "platform/host/GameHost.h"
#include "platform/store/ProfileStore.h"
#include "profile/ProfileKeys.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/control/VornStatistics.h"
#include "race/setup/ChampionShipSystem.h"
#include "race/setup/PlayerDrivingAids.h"
#include "results/FinishUI.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempDirectory.h"

namespace vorn {
namespace {

TEST(PlayerRaceEndToEndTest, ThePlayerOnAidsFinishesSeesTheFinishScreenAndIsPaidOnce) {
  ChampionShipSystem::currentChampionShip.reset();
  test::TempDirectory profile;
  test::ScopedEnvironmentVariable profileDir("VORN_PROFILE_DIR", profile.Path().string());
  engine::ProfileStore::CloseDefault();
  engine::ProfileStore& store = engine::ProfileStore::Default();
  store.SetString(ProfileKeys::kGameMode, ProfileKeys::kGameModeRacing);
  store.SetInt(ProfileKeys::kLapsCount, 1);
  store.SetString(ProfileKeys::kSomeSaveName, "Alex");
  store.SetString(ProfileKeys::kSelectedCars, "Porsche 918");
  store.SetInt(ProfileKeys::kMoney, 1000);

  engine::LogCapture log(true);
  engine::GameHostSettings settings;
  settings.dataDirectory = VORN_DATA_DIR;
  settings.seed = 4;
  settings.registerTypes = RegisterGameTypes;
  {
    engine::GameHost host(settings);
    ASSERT_TRUE(host.LoadScene("Modern City Track"));
    engine::World& world = host.world();
    ASSERT_EQ(EnablePlayerDrivingAids(world), 1);
    VornCarControllerAI* player = nullptr;
    for (VornCarControllerAI* car : world.FindObjectsOfType<VornCarControllerAI>()) {
      if (car->IsPlayer) player = car;
    }
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->gameObject().CompareTag("Player"));
    FinishUI* finish = world.FindObjectOfType<FinishUI>();
    ASSERT_NE(finish, nullptr);

    // Race until the player's race ends (the short track takes well under three minutes).
    int frames = 0;
    while (!player->endRace && frames < 180 * 50) {
      host.RunFrames(1, 0.02f);
      ++frames;
    }
    ASSERT_TRUE(player->endRace) << "the player's car did not finish";
    const auto finished = [&log] {
      return std::count_if(log.Entries().begin(), log.Entries().end(), [](const engine::LogEntry& e) { return e.text == "FINISHED!"; });
    };
    EXPECT_EQ(finished(), 1);
    const int place = store.GetInt(ProfileKeys::kPlayerPos, 0);
    ASSERT_GE(place, 1);
    const PlaceReward row = FinishUI::RewardForPlace(place);
    EXPECT_TRUE(finish->Finish->activeSelf());
    EXPECT_FALSE(finish->Hud->activeSelf());
    EXPECT_EQ(finish->labelText->text, row.label);
    EXPECT_EQ(finish->countText->text, row.suffix);
    EXPECT_EQ(finish->nameText->text, "Alex");
    EXPECT_EQ(finish->TotalTimeText->text, player->GetTotalTimeString());
    EXPECT_NE(finish->TotalTimeText->text, "00:00:00");

    host.RunFrames(8 * 50, 0.02f);  // 8 s: the account is still counting
    EXPECT_EQ(store.GetInt(ProfileKeys::kMoney), 1000);
    host.RunFrames(2 * 50, 0.02f);  // past 9 s: paid
    EXPECT_EQ(store.GetInt(ProfileKeys::kMoney), 1000 + row.reward);
    EXPECT_EQ(finish->accountMoney->text, std::to_string(1000 + row.reward));
    EXPECT_FALSE(finish->rewardPending());
    host.RunFrames(5 * 50, 0.02f);
    EXPECT_EQ(finished(), 1);
  }
  // Leaving the scene afterwards pays nothing more.
  EXPECT_EQ(store.GetInt(ProfileKeys::kMoney), 1000 + FinishUI::RewardForPlace(store.GetInt(ProfileKeys::kPlayerPos, 0)).reward);
  engine::ProfileStore::CloseDefault();
}

}  // namespace
}  // namespace vorn
