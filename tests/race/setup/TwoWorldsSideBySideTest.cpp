// Two race worlds in one process, stepping frame by frame side by side on different tracks with
// different lap counts: each keeps its own race state, track data, scene singletons and followed car.
// Before the race state and the track data belonged to their world, the second race drove the
// first one's waypoints and both raced the last lap count set.

#include <gtest/gtest.h>

#include "platform/data/ComponentRegistry.h"
#include "platform/host/GameHost.h"
#include "platform/store/ProfileStore.h"
#include "profile/ProfileKeys.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/common/RaceState.h"
#include "race/control/VornStatistics.h"
#include "race/track/VornWPManager.h"
#include "race/setup/ShippedRaceHost.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempDirectory.h"

namespace vorn {
namespace {

constexpr float kFrame = 0.02f;  // s

struct RaceWorld {
  const char* track;
  int laps;
  std::unique_ptr<engine::GameHost> host;
  engine::World& world() const { return host->world(); }
};

TEST(TwoWorldsSideBySideTest, EachRaceKeepsItsOwnStateTrackAndCars) {
  test::TempDirectory profile;
  test::ScopedEnvironmentVariable profileDir("VORN_PROFILE_DIR", profile.Path().string());
  RaceWorld races[] = {{"Green Lands Track", 2, nullptr}, {"Track_MoutainBeach", 5, nullptr}};
  engine::ProfileStore::Default().SetString(ProfileKeys::kGameMode, ProfileKeys::kGameModeRacing);
  for (RaceWorld& race : races) {
    // The lap count is the player's saved choice, read by the set-up when the race scene starts.
    engine::ProfileStore::Default().SetInt(ProfileKeys::kLapsCount, race.laps);
    race.host = std::make_unique<engine::GameHost>(test::ShippedRaceHostSettings());
    ASSERT_TRUE(race.host->LoadScene(race.track)) << race.track;
    race.host->RunFrames(1, kFrame);
  }

  // Side by side through the countdown and into the race.
  for (int frame = 0; frame < 8 * 50; ++frame) {
    for (RaceWorld& race : races) race.host->RunFrames(1, kFrame);
  }

  size_t waypointCounts[2] = {};
  for (int i = 0; i < 2; ++i) {
    const RaceWorld& race = races[i];
    SCOPED_TRACE(race.track);
    const RaceState& state = RaceState::Of(race.world());
    EXPECT_TRUE(state.canRace);
    EXPECT_EQ(state.totalLaps, race.laps);

    // The track data the navigators read is this world's own manager's.
    const VornWPManager* manager = VornWPManager::Instance(race.world());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(&manager->world(), &race.world());
    const VornWPManager::TrackData& track = VornWPManager::Track(race.world());
    ASSERT_FALSE(track.waypoints.empty());
    EXPECT_EQ(track.waypoints.size(), manager->waypointsSerialized.size());
    EXPECT_EQ(&track.waypoints.front()->world(), &race.world());
    waypointCounts[i] = track.waypoints.size();

    // The statistics, its cars and the followed car are this world's; every AI car drives on.
    const VornStatistics* statistics = VornStatistics::Instance(race.world());
    ASSERT_NE(statistics, nullptr);
    EXPECT_EQ(&statistics->world(), &race.world());
    ASSERT_EQ(statistics->DriverCount(), 8);
    const VornCarControllerAI* followed = VornStatistics::CurrentCar(race.world()).Get();
    ASSERT_NE(followed, nullptr);
    EXPECT_EQ(&followed->world(), &race.world());
    for (const auto& car : statistics->OpponentsVar) {
      ASSERT_TRUE(car);
      EXPECT_EQ(&car->world(), &race.world());
      ASSERT_NE(car->NavigateTWaypoints.Get(), nullptr);
      if (car->IsPlayer) continue;  // nobody presses the player's pedals here
      EXPECT_GT(car->NavigateTWaypoints->currentWaypoint, 0) << car->driverName << " left the grid";
    }
  }
  EXPECT_NE(waypointCounts[0], waypointCounts[1]) << "two different tracks";

  // One race ending leaves the other running on its own track.
  races[0].host->world().Shutdown();
  races[0].host.reset();
  for (int frame = 0; frame < 50; ++frame) races[1].host->RunFrames(1, kFrame);
  EXPECT_TRUE(RaceState::Of(races[1].world()).canRace);
  EXPECT_EQ(VornWPManager::Track(races[1].world()).waypoints.size(), waypointCounts[1]);
  EXPECT_NE(VornStatistics::Instance(races[1].world()), nullptr);
  races[1].host.reset();
  engine::ProfileStore::CloseDefault();
}

}  // namespace
}  // namespace vorn
