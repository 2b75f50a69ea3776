// A whole short race headless, as the game runs it: a shipped track scene with its HUD and finish
// screen, the player's car on its driving aids. The player's finish logs "FINISHED!" once, the finish
// screen shows the player's place, name and time, and "money" grows by the place's reward nine
// seconds later, once. A time trial started on its own (no game mode saved) runs as a time trial
// over the laps asked for, ends, and shows its panel with the total, last and best lap and the
// track record, paying nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GameTypes.h"
#include "platform/core/Log.h"
#include "platform/host/GameHost.h"
#include "platform/store/ProfileStore.h"
#include "platform/ui/Text.h"
#include "profile/ProfileKeys.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/common/RaceState.h"
#include "race/control/VornStatistics.h"
#include "race/setup/ChampionShipSystem.h"
#include "race/setup/PlayerDrivingAids.h"
#include "race/setup/VornPlaceCars.h"
#include "race/track/TrackInfo.h"
#include "results/FinishUI.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempDirectory.h"

namespace vorn {
namespace {

/// A shipped track run as the game runs it, outside any championship, on a profile of its own.
class PlayerRaceEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ChampionShipSystem::currentChampionShip.reset();
    engine::ProfileStore::CloseDefault();
  }
  void TearDown() override { engine::ProfileStore::CloseDefault(); }

  static engine::GameHostSettings Settings() {
    engine::GameHostSettings settings;
    settings.dataDirectory = VORN_DATA_DIR;
    settings.seed = 4;
    settings.registerTypes = RegisterGameTypes;
    return settings;
  }

  /// Runs frames until the player's race ends, three minutes at the most (the short tracks take
  /// well under that); true when it ended.
  static bool RaceToTheEnd(engine::GameHost& host, const VornCarControllerAI& player) {
    for (int frames = 0; !player.endRace && frames < 180 * 50; ++frames) {
      host.RunFrames(1, 0.02f);
    }
    return player.endRace;
  }

  test::TempDirectory profile_;
  test::ScopedEnvironmentVariable profileDir_{"VORN_PROFILE_DIR", profile_.Path().string()};
};

TEST_F(PlayerRaceEndToEndTest, ThePlayerOnAidsFinishesSeesTheFinishScreenAndIsPaidOnce) {
  engine::ProfileStore& store = engine::ProfileStore::Default();
  store.SetString(ProfileKeys::kGameMode, ProfileKeys::kGameModeRacing);
  store.SetInt(ProfileKeys::kLapsCount, 1);
  store.SetString(ProfileKeys::kSomeSaveName, "Alex");
  store.SetString(ProfileKeys::kSelectedCars, "Porsche 918");
  store.SetInt(ProfileKeys::kMoney, 1000);

  engine::LogCapture log(true);
  {
    engine::GameHost host(Settings());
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

    ASSERT_TRUE(RaceToTheEnd(host, *player)) << "the player's car did not finish";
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
}

TEST_F(PlayerRaceEndToEndTest, ATimeTrialEndsAfterItsLapsAndShowsItsPanel) {
  engine::ProfileStore& store = engine::ProfileStore::Default();
  store.SetInt(ProfileKeys::kLapsCount, 1);
  store.SetInt(ProfileKeys::kMoney, 1000);

  engine::LogCapture log(true);
  {
    engine::GameHost host(Settings());
    ASSERT_TRUE(host.LoadScene("Classic City Track 1"));
    engine::World& world = host.world();
    ASSERT_TRUE(world.FindObjectOfType<TrackInfo>()->timeTrial);
    EXPECT_EQ(store.GetString(ProfileKeys::kGameMode), ProfileKeys::kGameModeTimeTrack);
    EXPECT_EQ(RaceState::Of(world).totalLaps, 1);
    ASSERT_EQ(EnablePlayerDrivingAids(world), 1);
    VornCarControllerAI* player = VornStatistics::CurrentCar(world).Get();
    ASSERT_TRUE(player && player->IsPlayer);
    FinishUI* finish = world.FindObjectOfType<FinishUI>();
    ASSERT_NE(finish, nullptr);
    host.RunFrames(1, 0.02f);
    EXPECT_TRUE(finish->TimeHud->activeSelf());  // the time-trial HUD, not the race's
    EXPECT_FALSE(finish->RaceHud->activeSelf());

    ASSERT_TRUE(RaceToTheEnd(host, *player)) << "the time trial did not end";
    host.RunFrames(10, 0.02f);  // the panel's own labels start
    EXPECT_TRUE(finish->TimeFinish->activeSelf());
    EXPECT_FALSE(finish->Finish->activeSelf());
    EXPECT_FALSE(finish->Hud->activeSelf());
    const std::string total = player->GetTotalTimeString();
    EXPECT_NE(total, "00:00:00");
    EXPECT_EQ(finish->timeTrialTotalTimeText->text, total);
    EXPECT_EQ(finish->BestLapText->text, player->GetCurrentLapTimeString());  // the last lap driven
    EXPECT_EQ(finish->timeTrialBestLapText->text, player->GetBestLapTimeString());
    const engine::GameObject* record = world.Find("FinishUI/TimeFinish/Stats/Record/Value");
    ASSERT_NE(record, nullptr);
    const std::string saved = store.GetString(ProfileKeys::BestTimeKey("Classic City Track 1"));
    EXPECT_FALSE(saved.empty());
    EXPECT_EQ(record->GetComponent<engine::Text>()->text, saved);
    host.RunFrames(10 * 50, 0.02f);
    EXPECT_EQ(store.GetInt(ProfileKeys::kMoney), 1000);  // a time trial pays no reward
  }
}

// The laps of a time trial: the count the player chose, else three (nothing chosen, or the
// open-ended preset the menu's time-trial button writes).
TEST(TimeTrialLapsTest, TheChosenLapsElseThree) {
  struct Case {
    int saved;
    int laps;
  };
  for (const Case c : {Case{0, 3}, Case{-4, 3}, Case{1, 1}, Case{8, 8}, Case{998, 998},
                       Case{ProfileKeys::kTimeTrialLaps, 3}, Case{2147483647, 3}}) {
    EXPECT_EQ(VornPlaceCars::TimeTrialLaps(c.saved), c.laps) << c.saved;
  }
}

}  // namespace
}  // namespace vorn
