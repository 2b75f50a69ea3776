// The AI driver's lap timer and time texts, set-up copies from the level-load settings, respawn
// placement on the track, the pit stop; and the two race displays that write the profile.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"
#include "platform/store/ProfileStore.h"
#include "profile/ProfileKeys.h"
#include "race/car/RaceCarTypes.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/common/VornLevelLoadVariables.h"
#include "race/control/VornStatistics.h"
#include "race/control/VornUIBestTime.h"
#include "platform/ui/Text.h"
#include "race/control/VornUIPosition.h"
#include "race/setup/RaceSetupTypes.h"
#include "race/track/RaceTrackTypes.h"
#include "race/track/VornManager.h"
#include "race/track/VornWPManager.h"
#include "support/RaceTypes.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempDirectory.h"

namespace vorn {
namespace {

// Puts the AI driver on bare objects, without a drivable car, and checks its methods one at a time
// against values set by hand. The fixture gives each of its tests a world with a scene named Oval
// and a profile store in a temporary directory; since the default store is shared by the whole
// process, it is closed before and after the test. Car() builds the driver with its input adapter
// and navigator. Timing tests move the clock with RunFrames, others call the driver or fire events
// of the navigator and statistics, then read back fields, texts and stored profile values.
class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::RegisterRaceTypes();
    // Closing here makes the next access open the store in this test's directory, not reuse one
    // left open earlier.
    engine::ProfileStore::CloseDefault();
    world_.scenes().CreateScene("Oval");
  }
  void TearDown() override {
    world_.Shutdown();
    engine::ProfileStore::CloseDefault();
  }

  // The adapter and the navigator are added before the driver; the pit test reaches them through
  // the driver's own links without setting those. External physics spares the car a drivetrain and
  // wheels. The world owns the object behind the returned reference.
  VornCarControllerAI& Car(const std::string& name = "Car") {
    engine::GameObject& object = world_.CreateGameObject(name);
    object.AddComponent<VornCarControllInput>()->isThirdPartyPhysics = true;
    object.AddComponent<VornNavigateTWaypoints>();
    return *object.AddComponent<VornCarControllerAI>();
  }

  test::TempDirectory dir_;
  // Must follow dir_, whose path it reads: members are built in the order of declaration and
  // destroyed in reverse, so the variable's scope ends before the directory goes.
  test::ScopedEnvironmentVariable profileDir_{"VORN_PROFILE_DIR", dir_.Path().string()};
  engine::LogCapture log_{true};
  engine::World world_;
};

TEST_F(DriverTest, LapTimerHoldsTheFinishedLapAndTimesTheNext) {
  VornCarControllerAI& ai = Car();
  world_.RunFrames(10, 0.1f);
  ai.SetStartTime(1.0f);
  world_.RunFrames(655, 0.1f);  // 66.5 s on the clock, 65.5 s into the first lap
  EXPECT_EQ(ai.GetCurrentLapTimeString(), "01:05:50");
  EXPECT_EQ(ai.GetCurrentTotalRaceTimeString(), "01:05:50");
  // Closes the lap: 66.5 - 1.0 = 65.5 s is kept in EllapsedTime and the timer start moves to 66.5,
  // from which the next lap counts.
  ai.UpdateEllapsedTime();
  EXPECT_NEAR(ai.EllapsedTime, 65.5f, 1e-3f);
  EXPECT_NEAR(ai.TimerStart(), 66.5f, 1e-3f);
  world_.RunFrames(20, 0.1f);
  EXPECT_EQ(ai.GetCurrentLapTimeString(), "00:02:00");
  EXPECT_NEAR(ai.EllapsedTime, 65.5f, 1e-3f) << "the finished lap stays until the next gate";

  ai.totalTime = 130.0f;
  // After the end the texts stop following the clock: the lap text shows EllapsedTime (65.5 s) and
  // the total shows totalTime, 130 s = 2 min 10 s.
  ai.OnRaceEnded();
  EXPECT_TRUE(ai.endRace);
  EXPECT_EQ(ai.GetCurrentLapTimeString(), "01:05:50");
  EXPECT_EQ(ai.GetCurrentTotalRaceTimeString(), "02:10:00");
  EXPECT_EQ(ai.GetTotalTimeString(), "02:10:00");
}

TEST_F(DriverTest, SetUpCopiesComeFromTheLevelLoadSettings) {
  auto* settings = world_.CreateGameObject("LevelLoad").AddComponent<VornLevelLoadVariables>();
  settings->agresivenessMultiplier = 2.0f;
  settings->copBrakeRange = 12.0f;
  settings->copPatrolSpeed = 30.0f;
  settings->copLockOnDistance = 7.0f;
  settings->respawnTime = 4.0f;
  settings->unstuckTime = 1.5f;
  settings->alwaysRespawnPlayers = true;
  settings->overrideNitroInputPlayer = true;
  settings->firstPlayerSettings.imACop = true;
  settings->raceStartType = RaceStartType::Rolling;
  settings->rollingStartInitialSpeed = 18.0f;
  settings->rollingStartSpeedRestriction = 22.0f;
  VornCarControllerAI& ai = Car();
  auto* body = ai.gameObject().AddComponent<engine::Rigidbody>();

  ai.SetCopSettings(true);
  EXPECT_TRUE(ai.copMode);
  EXPECT_EQ(ai.copAgressivenessMultiplier, 2.0f);
  EXPECT_EQ(ai.copBrakeRange, 12.0f);
  EXPECT_EQ(ai.copPatrolSpeed, 30.0f);
  EXPECT_EQ(ai.copLockOnDistance, 7.0f);

  ai.SetGeneralSettings();
  EXPECT_EQ(ai.resetTime, 4.0f);
  EXPECT_EQ(ai.resetTime1, 1.5f);
  EXPECT_TRUE(ai.alwaysRespawn);
  EXPECT_TRUE(ai.overrideNitroInput);
  EXPECT_TRUE(ai.copMode);

  ai.SetRollingStartSettings();
  EXPECT_TRUE(ai.rollingStart);
  // The two rolling-start speeds go to different places: the restriction (22) becomes the driver's
  // speedOverride, the initial speed (18) is given to the body.
  EXPECT_EQ(ai.speedOverride, 22.0f);
  EXPECT_NEAR(body->velocity().z, 18.0f, 1e-4f);

  VornPlayerSettings player;
  player.autoSteering = true;
  player.pitsAutoPilot = true;
  player.SetPlayerName("Robin");
  ai.SetPlayerSettings(player);
  EXPECT_EQ(ai.driverName, "Robin");
  EXPECT_TRUE(ai.autoSteering);
  EXPECT_TRUE(ai.pitsAutopilot);
  EXPECT_FALSE(ai.autoBrake);
}

TEST_F(DriverTest, OpponentTablesFollowTheOpponentList) {
  VornCarControllerAI& a = Car("A");
  VornCarControllerAI& b = Car("B");
  a.OpponentsVar = {&b, &b};
  a.UpdateOppQuantity();
  EXPECT_EQ(a.opponentInFront.size(), 2u);
  EXPECT_EQ(a.oppSpeed.size(), 2u);
  a.OpponentsVar.pop_back();
  a.UpdateOppQuantity();
  EXPECT_EQ(a.frontDistance.size(), 1u);
}

TEST_F(DriverTest, FlipPutsTheCarOnTheNearestWaypointFacingTheTrack) {
  engine::GameObject& wp0 = world_.CreateGameObject("WP0");
  engine::GameObject& wp1 = world_.CreateGameObject("WP1");
  wp1.transform().SetPosition({0, 0, 20});
  wp1.transform().SetEulerAngles({0, 90, 8});  // the road turns right and is banked
  VornWPManager::Track(world_).waypoints = {&wp0.transform(), &wp1.transform()};
  VornCarControllerAI& ai = Car();
  ai.respawnHeight = 0.5f;
  auto* body = ai.gameObject().AddComponent<engine::Rigidbody>();
  body->SetVelocity({3, 0, 3});
  // WP1 is the nearest: it is sqrt(2^2 + 3^2) = 3.6 m away, WP0 about 17.1 m.
  ai.transform().SetPosition({2, 0, 17});
  ai.transform().SetEulerAngles({0, 0, 180});  // on its roof
  ai.overtakeOffsetX = 2.0f;
  ai.FlipCar();
  EXPECT_LT(engine::Vector3::Distance(ai.transform().position(), {0, 0.5f, 20}), 1e-4f);
  EXPECT_GT(engine::Vector3::Dot(ai.transform().forward(), engine::Vector3::Right()), 0.999f);
  // The heading follows the waypoint but its 8 degree bank does not: with the bank kept the
  // product would be cos 8 = 0.990 and fail.
  EXPECT_GT(engine::Vector3::Dot(ai.transform().up(), engine::Vector3::Up()), 0.999f);
  EXPECT_EQ(body->velocity().SqrMagnitude(), 0.0f);
  EXPECT_EQ(ai.overtakeOffsetX, 0.0f);
}

TEST_F(DriverTest, WheelCentreSitsBetweenTheFrontWheels) {
  VornCarControllerAI& ai = Car();
  engine::GameObject& left = world_.CreateGameObject("FL");
  engine::GameObject& right = world_.CreateGameObject("FR");
  left.transform().SetPosition({-0.8f, 0.3f, 1.4f});
  right.transform().SetPosition({0.8f, 0.3f, 1.4f});
  ai.SetVornWheelsCenter({&left.transform(), &right.transform()});
  ASSERT_TRUE(ai.wheelsCenter);
  EXPECT_LT(engine::Vector3::Distance(ai.wheelsCenter->position(), {0, 0.3f, 1.4f}), 1e-5f);
  EXPECT_EQ(ai.wheelsCenter->parent(), &ai.transform());
}

TEST_F(DriverTest, PitStopHoldsTheCarForItsStopTime) {
  VornCarControllerAI& ai = Car();
  ai.pitStopTime = 2.0f;
  // Gives the components a frame to start up before the navigator's events are fired.
  world_.Tick(0.1f);
  ai.NavigateTWaypoints->OnOverrideMaxSpeed.Invoke(true);
  EXPECT_TRUE(ai.overrideMaxSpeed);
  ai.NavigateTWaypoints->OnPitsStop.Invoke();
  world_.RunFrames(10, 0.1f);
  EXPECT_TRUE(ai.isPitting);
  EXPECT_EQ(ai.carInputs->brake, 1.0f);
  // Brings the total to 2.2 s, just beyond the stop time of 2.0 s; the margin takes up rounding in
  // the frame times.
  world_.RunFrames(12, 0.1f);
  EXPECT_FALSE(ai.isPitting);
  EXPECT_TRUE(ai.alreadyPit);
  ai.NavigateTWaypoints->OnRaceEnded.Invoke();
  EXPECT_TRUE(ai.endRace);
}

TEST_F(DriverTest, CorneringLimit) {
  VornCarControllerAI& ai = Car();
  ai.mu = 1.2f;
  // The product overflows to infinity, which stands for no crest at index 0; index 1 has a crest
  // of 80 m radius.
  VornWPManager::Track(world_).radiusHill = {1e30f * 1e30f, 80.0f};
  const std::vector<float> radii{50.0f, 50.0f};
  const std::vector<engine::Handle<engine::Transform>> none;
  EXPECT_NEAR(ai.GetMaxSpeed(0, radii, none), std::sqrt(9.81f * 50.0f * 1.2f), 1e-3f);
  // The crest gives sqrt(784.8) = 28.0 m/s and is returned although the corner alone would give
  // 24.3.
  EXPECT_NEAR(ai.GetMaxSpeed(1, radii, none), std::sqrt(9.81f * 80.0f), 1e-3f) << "a crest limits first";
  EXPECT_EQ(ai.GetMaxSpeed(5, radii, none), std::numeric_limits<float>::max());
}

TEST_F(DriverTest, DipLimitsTheSpeedWhereTheRoadBendsUpwards) {
  // A road along z with waypoints every 4 m; the car reads the limit at the middle one. At the
  // bottom of a dip the springs take v^2 / R on top of g, and past 0.5 g the body strikes the road
  // (a long fast dip too: at 0.65 g a car at 66 m/s struck it and spun).
  VornCarControllerAI& ai = Car();
  ai.mu = 1.2f;
  constexpr float kInfinite = std::numeric_limits<float>::infinity();
  constexpr float kLargest = std::numeric_limits<float>::max();
  struct Case {
    const char* road;
    float (*height)(float z);  // m
    float limit;               // m/s
  };
  // A height of z^2 / (2R) has radius R at z = 0. With 0.5 g to spare the limits are sqrt(0.5 x
  // 9.81 x 100) = 22.1 m/s and, for 700 m, 58.6 m/s; the crest and the even slope must give no
  // limit.
  const Case cases[] = {
      {"dip of 100 m radius", [](float z) { return z * z / 200.0f; }, std::sqrt(0.5f * 9.81f * 100.0f)},
      {"long fast dip of 700 m radius", [](float z) { return z * z / 1400.0f; }, std::sqrt(0.5f * 9.81f * 700.0f)},
      {"crest (its own table rules it)", [](float z) { return -z * z / 200.0f; }, kLargest},
      {"steady climb", [](float z) { return 0.1f * z; }, kLargest},
  };
  for (const Case& c : cases) {
    std::vector<engine::Handle<engine::Transform>> waypoints;
    for (int i = 0; i <= 20; ++i) {
      // i runs from 0 to 20, so z runs from -40 to 40 m and index 10 sits at z = 0, the lowest
      // point of the dips.
      const float z = 4.0f * static_cast<float>(i - 10);
      engine::GameObject& object = world_.CreateGameObject("Waypoint");
      object.transform().SetPositionAndRotation(engine::Vector3(0.0f, c.height(z), z), engine::Quaternion::Identity());
      waypoints.emplace_back(&object.transform());
    }
    // Infinite corner radii leave the shape of the road as the only source of a limit.
    const std::vector<float> radii(waypoints.size(), kInfinite);
    const float limit = ai.GetMaxSpeed(10, radii, waypoints);
    if (c.limit == kLargest) {
      EXPECT_EQ(limit, kLargest) << c.road;
    } else {
      // The tolerance allows for a radius worked out from points 4 m apart instead of the true
      // curve.
      EXPECT_NEAR(limit, c.limit, 0.3f) << c.road;
    }
  }
}

// ---------------------------------------------------------------- displays

TEST_F(DriverTest, PositionDisplayWritesThePlayersPlace) {
  world_.CreateGameObject("Manager").AddComponent<VornManager>();
  auto* statistics = world_.CreateGameObject("Statistics").AddComponent<VornStatistics>();
  statistics->startRaceManually = true;
  auto* display = world_.CreateGameObject("Position").AddComponent<VornUIPosition>();
  display->useTotalDrivers = true;
  statistics->onCurrentCarPositionChanged.Invoke(3);
  // The place comes from the event; no car was added to the statistics, so the number of drivers
  // is 0.
  EXPECT_EQ(display->positionText, "3/0");
  EXPECT_EQ(engine::ProfileStore::Default().GetInt(ProfileKeys::kPlayerPos), 3);
}

TEST_F(DriverTest, BestTimeDisplayKeepsTheFasterLap) {
  world_.CreateGameObject("Manager").AddComponent<VornManager>();
  auto* statistics = world_.CreateGameObject("Statistics").AddComponent<VornStatistics>();
  statistics->startRaceManually = true;
  VornCarControllerAI& player = Car("Player");
  player.IsPlayer = true;
  statistics->AddOpponent(&player);
  engine::GameObject& label = world_.CreateGameObject("BestLap");
  auto* shown = label.AddComponent<engine::Text>();
  auto* best = label.AddComponent<VornUIBestTime>();
  best->playerBestLapTime = &label;
  world_.Tick(0.02f);
  const std::string key = ProfileKeys::BestTimeKey("Oval");
  EXPECT_EQ(best->playerBestLapTimeText, "00:00:00");
  EXPECT_EQ(shown->text, "--:--:--");  // no record yet: not a record of zero

  player.fastestLapTime = 65.25f;
  // The lap time is taken from the player's fastestLapTime, not from the event's number: 65.25 s
  // becomes 01:05:25.
  statistics->onCurrentCarLapCompleted.Invoke(2);
  EXPECT_EQ(best->playerBestLapTimeText, "01:05:25");
  EXPECT_EQ(shown->text, "01:05:25");
  EXPECT_EQ(engine::ProfileStore::Default().GetString(key), "01:05:25");

  player.fastestLapTime = 70.0f;  // slower: the stored best stays
  statistics->onCurrentCarLapCompleted.Invoke(3);
  EXPECT_EQ(engine::ProfileStore::Default().GetString(key), "01:05:25");

  // 3725.5 s is 1 h 2 min 5.5 s. The text cannot be parsed, so an error is logged and the earlier
  // best is kept.
  player.fastestLapTime = 3725.5f;  // an hour-long lap has no minutes:seconds:hundredths text
  statistics->onCurrentCarLapCompleted.Invoke(4);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, VornUIBestTime::kParseError));
  EXPECT_EQ(best->playerBestLapTimeText, "01:05:25");

  best->playerBestLapTime.Reset();
  statistics->onCurrentCarLapCompleted.Invoke(5);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, VornUIBestTime::kMissingLabelWarning));
}

TEST(LapTimeTextTest, ParsesTwoDigitFields) {
  // The result is in hundredths of a second: (1 x 60 + 5) x 100 + 25 = 6525.
  EXPECT_EQ(VornUIBestTime::ParseLapTime("01:05:25"), 6525);
  EXPECT_EQ(VornUIBestTime::ParseLapTime("00:00:00"), 0);
  // Refused in turn are a one-digit field, a wrong separator and five fields in place of three.
  EXPECT_FALSE(VornUIBestTime::ParseLapTime("1:05:25"));
  EXPECT_FALSE(VornUIBestTime::ParseLapTime("01-05-25"));
  EXPECT_FALSE(VornUIBestTime::ParseLapTime("00:01:02:05:50"));
}

}  // namespace
}  // namespace vorn
