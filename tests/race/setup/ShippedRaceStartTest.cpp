// A shipped race scene loaded as the game loads it: the player's car and seven AI cars
// stand on distinct grid slots, the countdown runs and the race starts.

#include <gtest/gtest.h>

#include <set>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneFiles.h"
#include "platform/host/GameHost.h"
#include "platform/store/ProfileStore.h"
#include "race/common/RaceState.h"
#include "race/car/VornCarControllerAI.h"
#include "race/common/VornLevelLoadVariables.h"
#include "race/control/VornStatistics.h"
#include "race/setup/VornDriverNameLabel.h"
#include "race/setup/VornPlaceCars.h"
#include "race/track/VornManager.h"
#include "race/track/VornWPManager.h"
#include "race/setup/ShippedRaceHost.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempDirectory.h"

namespace vorn {
namespace {

TEST(ShippedRaceStartTest, GreenLandsPlacesEightCarsAndStartsAfterTheCountdown) {
  test::TempDirectory profile;
  test::ScopedEnvironmentVariable profileDir("VORN_PROFILE_DIR", profile.Path().string());
  engine::LogCapture log(true);
  engine::GameHost host(test::ShippedRaceHostSettings());
  ASSERT_TRUE(host.LoadScene("Green Lands Track"));

  VornStatistics* statistics = VornStatistics::Instance(host.world());
  ASSERT_NE(statistics, nullptr);
  host.RunFrames(1, 0.02f);
  ASSERT_EQ(statistics->DriverCount(), 8);
  std::set<int> slots;
  int players = 0;
  for (const auto& car : statistics->OpponentsVar) {
    ASSERT_TRUE(car);
    slots.insert(car.Get()->myGridPosition);
    players += car.Get()->IsPlayer ? 1 : 0;
    // Each car wears the name label, showing its own driver once a frame has passed.
    const auto* label = car.Get()->gameObject().GetComponentInChildren<VornDriverNameLabel>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->shownName(), car.Get()->driverName);
  }
  EXPECT_EQ(slots.size(), 8u);
  EXPECT_EQ(players, 1);
  EXPECT_FALSE(RaceState::Of(host.world()).canRace);

  host.RunFrames(6 * 50, 0.02f);  // a countdown of a few seconds
  EXPECT_TRUE(RaceState::Of(host.world()).canRace);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << (log.Entries().empty() ? "" : log.Entries().front().text);
  engine::ProfileStore::CloseDefault();
}

TEST(ShippedRaceStartTest, EveryShippedTemplateInstantiatesWithoutErrors) {
  engine::LogCapture log(true);
  engine::GameHost host(test::ShippedRaceHostSettings());
  int count = 0;
  for (const char* folder : {"Cars", "PoliceCars", "Labels", "Flags"}) {
    for (const auto& found : engine::Resources::LoadAllTemplates(folder)) {
      EXPECT_NE(engine::Instantiate(host.world(), found->ref()), nullptr) << found->path();
      ++count;
    }
  }
  EXPECT_EQ(count, 10 + 2 + 1 + 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << (log.Entries().empty() ? "" : log.Entries().front().text);
}

}  // namespace
}  // namespace vorn
