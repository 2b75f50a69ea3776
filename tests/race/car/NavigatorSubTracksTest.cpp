// Branch tracks: the choice modes, the pending branches, SwitchTrack into and out of a branch,
// a car driving through a branch, and the entrance gate of a human-driven car.

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "NavigatorFixture.h"

namespace vorn::testing {
namespace {

/// A straight main track of 60 waypoints 10 m apart (590 m), with branches added per test.
class NavigatorSubTracksTest : public NavigatorFixture {
 protected:
  // Leaves activation to `StartCar`, because the branches of a test have to be added first.
  void SetUp() override {
    NavigatorFixture::SetUp();
    BuildTrack(StraightTrack(60, 10.0f));
  }

  /// A branch along the main track from main waypoint 20 to 40 (21 waypoints 10 m apart) with
  /// average radii `sub` and `main` and a lap length `total`.
  VornSubTrackData& Branch(float sub, float main, float total = 500.0f, int from = 0, int initial = 20) {
    // `from` is the track the branch leaves, 0 being the main track, and `initial` the waypoint
    // where it leaves. The branch leads back to main waypoint 40. Branches are numbered from 1 in
    // the order they are added.
    VornSubTrackData& branch = AddSubTrack(StraightTrack(21, 10.0f, {0.0f, 0.0f, 200.0f}), from, initial, 0, 40);
    // The two averages decide the fastest modes. The lap length decides the shortest mode, where
    // it is compared with the 590 m of the main track.
    branch.avarageRadiusForSpeedSubTrack = sub;
    branch.avarageRadiusForSpeedMainTrack = main;
    branch.myTotalDistance = total;
    branch.myRealMainTrackInitialWaypoint = 20;
    branch.myRealMainTrackEndWaypoint = 40;
    // Waypoint of the branch where a human driver starts after passing its entrance gate. The
    // computer's switch starts at 0 instead.
    branch.myEntranceWP = 3;
    return branch;
  }

  Car StartCar(SubTrackChooseModes mode, bool human = false) {
    Activate();
    Car car = AddCar({0.0f, 0.0f, 0.0f}, 0.0f, human);
    // Has to be set before the frame, since the navigator makes its first choice there.
    car.nav->subTrackChoosedMode = mode;
    Frame();
    return car;
  }
};

// `chosen` is the number of the expected branch, or 0 for staying on the main track.
struct ChoiceCase {
  const char* name;
  SubTrackChooseModes mode;
  std::vector<std::array<float, 3>> branches;  // average radius of the branch and of the main section, lap length
  int chosen;
};

class SubTrackChoiceTest : public NavigatorSubTracksTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(SubTrackChoiceTest, EachModePicksItsBranchOrStaysOnTheMainTrack) {
  const ChoiceCase& c = GetParam();
  for (const auto& [sub, main, total] : c.branches) {
    Branch(sub, main, total);
  }
  Car car = StartCar(c.mode);
  // No explicit call is needed: the choice was made in the frame that `StartCar` runs.
  EXPECT_EQ(car.nav->nextTrack, c.chosen);
}

using Modes = SubTrackChooseModes;
// A branch qualifies as fastest when its own average beats that of the main section. In the first
// case 120 is the wider but loses to 130, so 80 against 60 wins. For the shortest mode, 580, 450
// and 520 are all below the main lap of 590 m and the second is picked, while 600 is not below it.
INSTANTIATE_TEST_SUITE_P(
    Table, SubTrackChoiceTest,
    ::testing::Values(
        ChoiceCase{"FastestPicksTheWidestQualifying", Modes::Fastest, {{80, 60, 500}, {120, 130, 500}}, 1},
        ChoiceCase{"FastestTieKeepsTheEarlier", Modes::Fastest, {{80, 60, 500}, {80, 60, 500}}, 1},
        ChoiceCase{"FastestNoneQualifies", Modes::Fastest, {{50, 60, 500}}, 0},
        ChoiceCase{"ShortestPicksTheShortestBelowTheLap", Modes::Shortest, {{1, 1, 580}, {1, 1, 450}, {1, 1, 520}}, 2},
        ChoiceCase{"ShortestNoneBelowTheLap", Modes::Shortest, {{1, 1, 600}}, 0},
        // Branch figure 500 / 100 = 5 against the main section's 200 / 50 = 4: slower.
        ChoiceCase{"FastestAndShortestNoneQualifies", Modes::Fastest_and_Shortest, {{100, 50, 500}}, 0},
        // 300 / 100 = 3 against 4: quicker.
        ChoiceCase{"FastestAndShortestQualifies", Modes::Fastest_and_Shortest, {{100, 50, 500}, {100, 50, 300}}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigatorSubTracksTest, RandomlyWithTwoBranchesDrawsEveryChoiceFromZeroToTwo) {
  Branch(1, 1);
  Branch(1, 1);
  Car car = StartCar(Modes::Randomly);
  std::set<int> drawn;
  // With three equally likely results, 200 draws would miss one of them with a chance far below
  // one in a billion, so the test is stable without a fixed seed.
  for (int i = 0; i < 200; ++i) {
    car.nav->SubTrackChoose();
    drawn.insert(car.nav->nextTrack);
  }
  EXPECT_EQ(drawn, (std::set<int>{0, 1, 2}));
}

TEST_F(NavigatorSubTracksTest, HumansWithoutAutoSteeringAndPoliceOffPatrolDoNotChoose) {
  Branch(80, 60);
  Car human = StartCar(Modes::Fastest, true);
  // The branch qualifies with 80 against 60, so 0 shows that no choice was made. With automatic
  // steering on, the same call picks it.
  EXPECT_EQ(human.nav->nextTrack, 0);
  human.ai->autoSteering = true;
  human.nav->SubTrackChoose();
  EXPECT_EQ(human.nav->nextTrack, 1);

  Car cop = AddCar({0.0f, 0.0f, 0.0f});
  // Set before the frame so that the first choice already sees a police car. Off patrol it stays
  // at 0, and on patrol it chooses like any other computer driver.
  cop.ai->copMode = true;
  Frame();
  EXPECT_EQ(cop.nav->nextTrack, 0);
  cop.ai->copPatrolMode = true;
  cop.nav->SubTrackChoose();
  EXPECT_EQ(cop.nav->nextTrack, 1);
}

TEST_F(NavigatorSubTracksTest, OnABranchTheSelectiveModesChooseTheMainTrack) {
  Branch(80, 60);
  Car car = StartCar(Modes::Fastest);
  // Sets the number alone, without binding the branch's path, which is enough for the choice. From
  // the main track this branch would be picked.
  car.nav->currentTrack = 1;
  car.nav->SubTrackChoose();
  EXPECT_EQ(car.nav->nextTrack, 0);
}

TEST_F(NavigatorSubTracksTest, ABranchOfABranchIsPendingBehindItsParent) {
  Branch(1, 1);
  Branch(1, 1);
  Branch(1, 1, 500, 2, 5);  // sub-track 3 leaves sub-track 2
  Car car = StartCar(Modes::Randomly);
  // The random mode may already have queued a branch in the first frame, which would spoil the
  // comparison below.
  car.nav->nextTrackPath.clear();
  car.nav->nextTrack = 3;
  car.nav->AddNextTrackToPath();
  // The list is read from the back: the parent, 2, is added after its branch, 3, and is therefore
  // taken first. The wish in `nextTrack` is reset once it has been queued.
  EXPECT_EQ(car.nav->nextTrackPath, (std::vector<int>{3, 2})) << "the car meets sub-track 2 first";
  EXPECT_EQ(car.nav->nextTrack, 0);
}

TEST_F(NavigatorSubTracksTest, AClosedBranchIsNotEnteredAndThePendingBranchesAreForgotten) {
  Branch(1, 1).isOpen = false;
  Car car = StartCar(Modes::Randomly);
  car.nav->nextTrackPath = {1};
  // The refusal leaves track and path as they were, still with the 60 main waypoints, but drops
  // the queue so that the car does not try the closed branch again.
  EXPECT_FALSE(car.nav->SwitchTrack(1, false, -1));
  EXPECT_TRUE(car.nav->nextTrackPath.empty());
  EXPECT_EQ(car.nav->currentTrack, 0);
  EXPECT_EQ(car.nav->waypoints.size(), 60u);
}

TEST_F(NavigatorSubTracksTest, EnteringABranchBindsItsPathAndStartsAtItsFirstWaypoint) {
  Branch(1, 1);
  Car car = StartCar(Modes::Randomly);
  car.nav->nextTrackPath = {1};
  // A value other than 0, so that the reset on entering the branch can be seen.
  car.ai->currentCheckPoint = 2;
  ASSERT_TRUE(car.nav->SwitchTrack(1, false, -1));
  EXPECT_EQ(car.nav->currentTrack, 1);
  EXPECT_EQ(car.nav->waypoints.size(), 21u);
  EXPECT_EQ(car.nav->currentWaypoint, 0);
  EXPECT_EQ(car.nav->currentWaypointS, 0);
  EXPECT_EQ(car.nav->currentWaypointLaps, 0);
  EXPECT_TRUE(car.nav->nextTrackPath.empty());
  EXPECT_EQ(car.ai->currentCheckPoint, 0);
}

// `waypoint` is where the branch rejoins the main track, and `refillFrom` the expected start of
// the speed table's refill.
struct ReturnCase {
  int mainCount;
  int waypoint;
  int refillFrom;
};

class ReturnToMainTest : public NavigatorFixture, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnToMainTest, ReturningToTheMainTrackRefillsTheSpeedTableFromFifteenWaypointsBack) {
  const ReturnCase& c = GetParam();
  BuildTrack(StraightTrack(c.mainCount, 10.0f));
  AddSubTrack(StraightTrack(5, 10.0f), 0, 2, 0, c.waypoint);
  Activate();
  Car car = AddCar({0.0f, 0.0f, 0.0f});
  Frame();
  ASSERT_TRUE(car.nav->SwitchTrack(1, false, -1));
  // Queued again on purpose, to show that the return empties the list.
  car.nav->nextTrackPath = {1};
  // The end of the speed window must survive the return; just its start is moved back.
  const int window = car.nav->currentWaypointsForSpeed;
  // With -1 the car takes the branch's own rejoining waypoint. A number of 0 or more names the
  // waypoint directly, as in the checkpoint test below.
  ASSERT_TRUE(car.nav->SwitchTrack(0, true, -1));
  EXPECT_EQ(car.nav->currentTrack, 0);
  EXPECT_EQ(car.nav->lastWaypointsForSpeed, c.refillFrom);
  EXPECT_EQ(car.nav->currentWaypointsForSpeed, window);
  EXPECT_EQ(car.nav->currentWaypoint, c.waypoint);
  EXPECT_EQ(car.nav->currentWaypointS, c.waypoint);
  EXPECT_EQ(car.nav->currentWaypointLeft, c.waypoint) << "the limit indices take the waypoint number itself";
  EXPECT_TRUE(car.nav->nextTrackPath.empty());
  EXPECT_EQ(car.nav->waypoints.size(), static_cast<size_t>(c.mainCount));
}

// From 40 the refill starts at 40 - 15 = 25. Rejoining at 15 or earlier starts it 15 before the
// end of the list, at 200 - 15 = 185, so 10 and 15 give the same result.
INSTANTIATE_TEST_SUITE_P(Table, ReturnToMainTest,
                         ::testing::Values(ReturnCase{200, 10, 185}, ReturnCase{200, 40, 25},
                                           ReturnCase{200, 15, 185}),
                         [](const auto& info) { return "At" + std::to_string(info.param.waypoint); });

TEST_F(NavigatorSubTracksTest, ReturningToTheMainTrackPicksTheCheckpointAtOrBeyondTheWaypoint) {
  Branch(1, 1);
  for (int i = 0; i < 3; ++i) {
    auto* checkPoint = Gate("CheckPoint_0" + std::to_string(i)).gameObject().AddComponent<VornCheckPoints>();
    checkPoint->myCheckPointNumber = i;
    checkPoint->myCheckPointWaypoint = 15 * (i + 1);  // 15, 30, 45
    waypointManager->checkPoints.emplace_back(checkPoint);
  }
  Car car = StartCar(Modes::Randomly);
  ASSERT_TRUE(car.nav->SwitchTrack(1, false, -1));
  // Reset so that the 2 below must come from the switch. Waypoint 40 is past the gates at 15 and
  // 30, so the next one due is at 45.
  car.ai->currentCheckPoint = 0;
  ASSERT_TRUE(car.nav->SwitchTrack(0, true, 40));
  EXPECT_EQ(car.ai->currentCheckPoint, 2);
}

TEST_F(NavigatorSubTracksTest, ACarDrivesThroughTheChosenBranchAndBackOntoTheMainTrack) {
  Branch(80, 60);
  Car car = StartCar(Modes::Fastest);
  EXPECT_EQ(car.nav->nextTrack, 1);
  bool onBranch = false;
  float lastDistance = car.ai->myDistance;
  for (float z = 0.0f; z < 550.0f; z += 0.4f) {
    car.Place({0.0f, 0.0f, z});
    Steps(1);
    onBranch = onBranch || car.nav->currentTrack == 1;
    if (car.nav->currentTrack == 1) {
      // Track number and bound path must change together, or the indices would be read against the
      // wrong list.
      EXPECT_EQ(car.nav->waypoints.size(), 21u);
    }
    // The distance falls as the car moves on. The 12 m allow for a jump of about one waypoint
    // spacing when the path changes, while a wrongly mapped branch would jump much further.
    EXPECT_LT(car.ai->myDistance, lastDistance + 12.0f) << "the lap distance keeps falling, at z " << z;
    lastDistance = car.ai->myDistance;
  }
  EXPECT_TRUE(onBranch);
  EXPECT_EQ(car.nav->currentTrack, 0);
  EXPECT_GE(car.nav->currentWaypoint, 55);
  // The drive ends just short of z = 550, where waypoint 55 lies, so the progress has caught up
  // after the branch.
  EXPECT_EQ(car.nav->currentWaypointS, 55);
  EXPECT_TRUE(car.nav->nextTrackPath.empty());
}

TEST_F(NavigatorSubTracksTest, AHumanDriverTakesTheBranchWhoseEntranceGateItDrivesThrough) {
  Branch(1, 1);
  Car car = StartCar(Modes::Fastest, true);
  engine::GameObject* branchFolder = world.Find("VornManager/SubTrack_1");
  ASSERT_NE(branchFolder, nullptr);
  // The human has chosen no branch beforehand; the gate alone makes the switch.
  Enter(car, Gate("SubTrack_1_myEntrance", "Untagged", branchFolder));
  EXPECT_EQ(car.nav->currentTrack, 1);
  EXPECT_EQ(car.nav->currentWaypointS, 3) << "the branch's entrance waypoint";

  // A gate with the entrance name but outside a branch folder must leave the car on its track and
  // log one error.
  engine::GameObject& stray = world.CreateGameObject("Scenery");
  Enter(car, Gate("Rock_myEntrance", "Untagged", &stray));
  EXPECT_EQ(car.nav->currentTrack, 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

}  // namespace
}  // namespace vorn::testing
