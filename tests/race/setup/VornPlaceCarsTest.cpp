// The race set-up: the car limit, the validations, template path lists, grid slots, the
// placement on a small track, racing numbers, AI tuning and colours, template lookups,
// run-time add and remove, and the capture-the-flag preparation.

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <set>

#include "RaceSceneFixture.h"
#include "platform/data/SceneFiles.h"
#include "profile/ProfileKeys.h"
#include "race/common/RaceState.h"
#include "race/setup/ChampionShipSystem.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/control/VornraceLineRenderer.h"
#include "race/track/VornObstacle.h"

namespace vorn {
namespace {

using engine::LogLevel;
using test_support::RaceSceneTest;

// ---------------------------------------------------------------- car limit

struct MaxCarsCase {
  // Becomes the suffix of the generated test's name, so it has to be unique in the table and made
  // of letters, digits or underscores.
  const char* label;
  int names;
  // Human players besides the first. They take places in the field too: the AssignedDrivers row
  // wants 1 first player + 1 other player + 3 AI cars = 5 cars.
  int otherPlayers;
  int aiCars;
  int slots;
  // With the demo on, the first car counts as an AI car as well, so the wanted AI count equals the
  // wanted car count (9 and 9) instead of being one below it (9 and 8).
  bool aiCarDemo;
  int assignedDrivers;  ///< -1: cars are not assigned to drivers
  int pitBoxes;         ///< 0: no pits
  int wantMaxCars;
  // Compared with numberOfAiCars in the settings after the call, because the set-up writes the
  // reduced count back there.
  int wantAiCars;
  const char* wantLimit;  ///< the limit the set-up names (and warns about), "" when every car fits
};

// Joins the race scene fixture with the case table, so every row gets a fresh scene, settings and
// log.
class SetMaxCarsTest : public RaceSceneTest, public ::testing::WithParamInterface<MaxCarsCase> {};

// Builds the scene one row describes, runs the limit by hand and reads back the field size, the AI
// count, the limit's name and the warning. In the GridCap row 20 AI cars meet 12 slots, so 12 cars
// remain, 11 of them AI, and the limit named is the grid.
TEST_P(SetMaxCarsTest, LimitsCarsAndAiCars) {
  const MaxCarsCase& c = GetParam();
  VornLevelLoadVariables& settings = Settings();
  // The entries are all alike because the length of the list is what limits the field, not its
  // contents.
  settings.driversNames.assign(static_cast<size_t>(c.names), "Name");
  settings.otherPlayers.assign(static_cast<size_t>(c.otherPlayers), VornPlayerSettings{});
  settings.numberOfAiCars = c.aiCars;
  settings.AIcarDemo = c.aiCarDemo;
  // Zero would be a different case from -1: it would switch assignment on with an empty driver
  // list.
  if (c.assignedDrivers >= 0) {
    settings.assignCarsToAIDrivers = true;
    settings.carsDrivers.assign(static_cast<size_t>(c.assignedDrivers), AICarsDrivers{});
  }
  VornWPManager& track = Track();
  // The pit numbers are inclusive at both ends, hence the -1: four boxes starting at 2 are numbers
  // 2 to 5.
  if (c.pitBoxes > 0) {
    track.pitsActive = true;
    track.initalPitNumber = 2;
    track.finalPitNumber = 2 + c.pitBoxes - 1;
  }
  Grid(c.slots);
  VornPlaceCars& place = IdlePlaceCars();
  place.InitializeLocalProperties();
  // The argument is the length of the grid position list, which has one entry more than there are
  // slots. Twelve slots are therefore passed as 13.
  place.SetMaxCars(c.slots + 1);
  EXPECT_EQ(place.maxCars, c.wantMaxCars);
  EXPECT_EQ(settings.numberOfAiCars, c.wantAiCars);
  if (c.pitBoxes > 0) {
    // The first pit number handed out is the track's first box, not zero.
    EXPECT_EQ(place.pitNumber, 2);
  }
  EXPECT_EQ(place.fieldLimit, c.wantLimit);
  // The warning names the cars asked for, the cars placed and the limit.
  const std::string wantWarning = std::string(c.wantLimit).empty()
                                      ? std::string()
                                      : "Race set-up: " + std::to_string(place.carsAskedFor) +
                                            " cars are asked for but " + std::to_string(c.wantMaxCars) +
                                            " can be placed: " + c.wantLimit + ".";
  // When every car fits, the expected text is empty and the check turns round: the log must then
  // give no match. The number of cars asked for is read from the component, so the table doesn't
  // have to repeat it.
  EXPECT_EQ(log_.Contains(LogLevel::Warning, wantWarning), !wantWarning.empty()) << wantWarning;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetMaxCarsTest,
    ::testing::Values(
        // Names cap the field: 8 names allow 9 cars and 8 AI cars.
        MaxCarsCase{"NamesCap", 8, 0, 20, 30, false, -1, 0, 9, 8, "there are 8 driver names"},
        // The AI demo drives the first car too: one more AI car.
        MaxCarsCase{"AiDemo", 8, 0, 20, 30, true, -1, 0, 9, 9, "there are 8 driver names"},
        // Twelve slots: twelve cars, eleven of them AI.
        MaxCarsCase{"GridCap", 20, 0, 20, 12, false, -1, 0, 12, 11, "the grid has 12 slots"},
        // Four pit boxes: four cars.
        MaxCarsCase{"PitCap", 10, 0, 7, 30, false, -1, 4, 4, 3, "the pit lane has 4 pit boxes"},
        // Three assigned drivers and a second player.
        MaxCarsCase{"AssignedDrivers", 10, 1, 7, 30, false, 3, 0, 5, 3, "3 drivers are assigned to cars"},
        // Fewer AI cars than room: the field shrinks to them.
        MaxCarsCase{"FewAiCars", 10, 0, 3, 10, false, -1, 0, 4, 3, ""},
        // Counts set from code at the int limits: no overflow, the player alone or a full field.
        MaxCarsCase{"NegativeAiCars", 10, 0, -2147483647, 10, false, -1, 0, 1, 0, ""},
        MaxCarsCase{"HugeAiCars", 10, 0, 2147483647, 10, false, -1, 0, 10, 9, "the grid has 10 slots"}),
    [](const ::testing::TestParamInfo<MaxCarsCase>& info) { return std::string(info.param.label); });

// An empty grid still passes a list length of 1, the extra entry alone, and that must come out as
// no cars and a warning rather than as one car.
TEST_F(RaceSceneTest, ZeroMaxCarsWarns) {
  Settings().numberOfAiCars = 3;
  Track();
  Grid(0);
  VornPlaceCars& place = IdlePlaceCars();
  place.InitializeLocalProperties();
  place.SetMaxCars(1);
  EXPECT_EQ(place.maxCars, 0);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, VornPlaceCars::kZeroMaxCarsWarning));
}

// The two lists are indexed differently: slot s has its flag at usedGridPosition[s] but its
// transform at gridPositions()[s + 1]. Code that mixes them up is off by one slot, and at the last
// slot it runs past the end of the flags.
TEST_F(RaceSceneTest, TwelveSlotContainerGivesThirteenEntriesAndTwelveFlags) {
  Settings().numberOfAiCars = 20;
  Settings().driversNames.assign(20, "Name");
  Track();
  Statistics();
  Grid(12);
  VornPlaceCars& place = IdlePlaceCars();
  place.InitializeAllFromLevelloadObjectSettings();
  EXPECT_EQ(place.gridPositions().size(), 13u);
  EXPECT_EQ(place.usedGridPosition.size(), 12u);
  // Twenty AI cars are asked for, so the grid has to hold the field to its twelve slots.
  EXPECT_LE(place.maxCars, 12);
}

// ---------------------------------------------------------------- validations and lists

TEST_F(RaceSceneTest, DriversNamesValidation) {
  VornLevelLoadVariables& settings = Settings();
  Track();
  Grid(4);
  VornPlaceCars& place = IdlePlaceCars();
  settings.driversNames.clear();
  settings.numberOfAiCars = 0;
  // An empty name list is valid as long as no AI car needs a name from it.
  EXPECT_TRUE(place.ValidateDriversNamesLength());
  settings.numberOfAiCars = 3;
  EXPECT_FALSE(place.ValidateDriversNamesLength());
  EXPECT_TRUE(log_.Contains(LogLevel::Warning,
                            "You are trying to spawn 3AI cars, but the drivers names list is empty, no car would be "
                            "spawned if the drivers names list is empty"));
  // Assigned drivers lift the need for the name list, so the same empty list and the same three AI
  // cars now pass.
  settings.assignCarsToAIDrivers = true;
  EXPECT_TRUE(place.ValidateDriversNamesLength());
}

// Nothing but the grid exists at first, so the warning lists three missing objects in a fixed
// order, each followed by a space. Creating the settings takes just the first name off the list.
TEST_F(RaceSceneTest, MissingInstancesAreNamedInOrder) {
  Grid(4);
  VornPlaceCars& place = IdlePlaceCars();
  EXPECT_FALSE(place.ValidateNeededInstances());
  EXPECT_TRUE(log_.Contains(LogLevel::Warning,
                            "You are trying to use the AI system without VornLevelLoadVariables VornManager VornWPManager "));
  Settings();
  // Empties the log so that the next check can be met by the second call alone.
  log_.Clear();
  EXPECT_FALSE(place.ValidateNeededInstances());
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "You are trying to use the AI system without VornManager VornWPManager "));
}

TEST(CreateCarsListTest, TakesEnabledGroupsForTheirUse) {
  // The three booleans are, in order: enabled, usable for AI cars, usable for the player.
  // CreateCarsList takes its own flags in another order (player, AI, police), so the two are easy
  // to swap.
  VornCarsPaths players{{"Cars/A", "Cars/B"}, "p", true, false, true};
  VornCarsPaths ais{{"Cars/C"}, "a", true, true, false};
  // Both uses are set here, so the enabled flag is the one thing that can keep Cars/D out of the
  // results.
  VornCarsPaths off{{"Cars/D"}, "d", false, true, true};
  const std::vector<VornCarsPaths> groups{players, ais, off};
  EXPECT_EQ(VornPlaceCars::CreateCarsList(groups, true, false, false), (std::vector<std::string>{"Cars/A", "Cars/B"}));
  EXPECT_EQ(VornPlaceCars::CreateCarsList(groups, false, true, false), (std::vector<std::string>{"Cars/C"}));
  // Police take every enabled group, never a disabled one.
  EXPECT_EQ(VornPlaceCars::CreateCarsList(groups, false, false, true),
            (std::vector<std::string>{"Cars/A", "Cars/B", "Cars/C"}));
}

// ---------------------------------------------------------------- grid slots

TEST_F(RaceSceneTest, RandomGridUsesEverySlotOnce) {
  // Three AI cars and the player need four slots, so the draw must come from slots 0 to 3 and
  // leave no gap in the grid, although ten slots exist.
  VornLevelLoadVariables& settings = Settings();
  settings.numberOfAiCars = 3;
  Track();
  Grid(10);
  VornPlaceCars& place = IdlePlaceCars();
  // Takes the list length again, one more than the ten slots.
  place.InitializeUsedGridPositions(11);
  // The used flags are set up once, before the loop, so the twenty draws also show that one draw
  // doesn't use up slots for the next.
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    world_.random().SetSeed(seed);
    std::vector<int> slots;
    place.GetOtherPlayersPositions(slots, 1, 10, true);
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_EQ(std::set<int>(slots.begin(), slots.end()), (std::set<int>{0, 1, 2, 3})) << "seed " << seed;
  }
}

TEST_F(RaceSceneTest, FixedGridResetsAFirstPlayerNumberOutsideTheRange) {
  VornLevelLoadVariables& settings = Settings();
  settings.numberOfAiCars = 3;
  // Slot 7 exists on this ten-slot grid but lies outside the four slots that four cars use (0 to
  // 3). The range follows the number of cars, not the size of the grid.
  settings.firstPlayerSettings.gridPosNumber = 7;
  Track();
  Grid(10);
  VornPlaceCars& place = IdlePlaceCars();
  place.InitializeUsedGridPositions(11);
  std::vector<int> slots;
  place.GetOtherPlayersPositions(slots, 1, 10, false);
  ASSERT_EQ(slots.size(), 4u);
  EXPECT_EQ(slots[0], 0);
  // The correction is written back to the settings, so later readers see slot 0 as well and not
  // the 7 that was asked for.
  EXPECT_EQ(settings.firstPlayerSettings.gridPosNumber, 0);
  EXPECT_EQ(std::set<int>(slots.begin(), slots.end()).size(), 4u);
}

TEST_F(RaceSceneTest, AssignedGridNumbersOutsideTheRangeAreDrawnInstead) {
  VornLevelLoadVariables& settings = Settings();
  settings.numberOfAiCars = 2;
  settings.assignCarsToAIDrivers = true;
  settings.randomGridAI = false;
  settings.carsDrivers.resize(2);
  // With the player and two assigned drivers the slots in use are 0 to 2. Driver 0 asks for 1 and
  // must get it; driver 1 asks for 40 and must get one of the slots left over.
  settings.carsDrivers[0].gridPosNumber = 1;
  settings.carsDrivers[1].gridPosNumber = 40;
  Track();
  Grid(10);
  VornPlaceCars& place = IdlePlaceCars();
  place.InitializeUsedGridPositions(11);
  std::vector<int> slots;
  place.GetOtherPlayersPositions(slots, 1, 10, true);
  ASSERT_EQ(slots.size(), 3u);
  // Entry 0 belongs to the player, so assigned driver i is found at entry i + 1.
  EXPECT_EQ(slots[1], 1);
  for (int slot : slots) {
    EXPECT_GE(slot, 0);
    EXPECT_LT(slot, 3);
  }
  EXPECT_EQ(std::set<int>(slots.begin(), slots.end()).size(), 3u);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning,
                            "Grid placement: assigned driver 1 asks for grid slot 40, outside the 3 slots in use; a "
                            "free slot is drawn instead."));
}

// Seven cars on three slots can't all have their own, so the test asks for seven valid entries and
// leaves out the check for distinct ones. What matters is that no index reaches past the grid and
// that the draw ends although the free slots run out.
TEST_F(RaceSceneTest, SlotRangeLargerThanTheGridIsBounded) {
  VornLevelLoadVariables& settings = Settings();
  settings.numberOfAiCars = 6;
  Track();
  Grid(3);
  VornPlaceCars& place = IdlePlaceCars();
  place.InitializeUsedGridPositions(4);
  std::vector<int> slots;
  place.GetOtherPlayersPositions(slots, 1, 10, true);  // asks for 7 slots of 3
  ASSERT_EQ(slots.size(), 7u);
  for (int slot : slots) {
    EXPECT_GE(slot, 0);
    EXPECT_LT(slot, 3);
  }
  EXPECT_TRUE(log_.Contains(LogLevel::Warning,
                            "Grid placement: 7 grid slots are needed but the grid has 3; slots are drawn from the 3 "
                            "there are."));
}

// ---------------------------------------------------------------- placement

class PlacementTest : public RaceSceneTest {
 protected:
  // Builds a whole race and places it. PlaceCars comes last because placement works from what the
  // lines above prepare: the car templates, the chosen car, the settings, the track, the
  // statistics and the grid. The field is aiCars + 1 cars, as the player is added.
  void Place(int aiCars, int slots) {
    WriteCar("Cars", "Alpha");
    WriteCar("Cars", "Beta");
    // The player gets Beta so that a test can tell by the car's name that the saved choice was
    // used.
    engine::ProfileStore::Default().SetString(ProfileKeys::kSelectedCars, "Beta");
    Settings().numberOfAiCars = aiCars;
    Track();
    statistics_ = &Statistics();
    Grid(slots);
    place_ = &PlaceCars();
  }
  // Searches the world on each call, so the result is current after a restart or a removal. Don't
  // keep the pointers across those.
  std::vector<VornCarControllerAI*> Cars() const { return world_.FindObjectsOfType<VornCarControllerAI>(); }

  // Both pointers stay null until a test calls Place or sets them itself.
  VornStatistics* statistics_ = nullptr;
  VornPlaceCars* place_ = nullptr;
};

TEST_F(PlacementTest, EveryCarGetsItsOwnSlotFacingTheTrack) {
  Place(7, 10);
  const std::vector<VornCarControllerAI*> cars = Cars();
  ASSERT_EQ(cars.size(), 8u);
  std::set<int> slots;
  int players = 0;
  for (const VornCarControllerAI* ai : cars) {
    slots.insert(ai->myGridPosition);
    // The + 1 skips the extra first entry of the list: a car with myGridPosition 0 stands at entry
    // 1.
    const engine::Transform* slot = place_->gridPositions()[static_cast<size_t>(ai->myGridPosition + 1)].Get();
    EXPECT_LT(engine::Vector3::Distance(ai->transform().position(), slot->position()), 1e-4f) << ai->GetCarName();
    // A dot product above 0.999 lets the car's heading differ from +z by about 2.5 degrees at
    // most.
    EXPECT_GT(engine::Vector3::Dot(ai->transform().forward(), engine::Vector3::Forward()), 0.999f);
    EXPECT_TRUE(ai->NavigateTWaypoints->enabled());
    EXPECT_FALSE(ai->carNumber.empty());
    players += ai->IsPlayer ? 1 : 0;
  }
  // Eight cars and eight different slot numbers mean that no two cars share a slot.
  EXPECT_EQ(slots.size(), 8u);
  EXPECT_EQ(players, 1);
  EXPECT_EQ(VornManager::Instance(world_)->opponentsVar.size(), 8u);
  EXPECT_EQ(statistics_->OpponentsVar.size(), 8u);
  ASSERT_TRUE(VornStatistics::CurrentCar(world_));
  EXPECT_TRUE(VornStatistics::CurrentCar(world_)->IsPlayer);
  EXPECT_EQ(VornStatistics::CurrentCar(world_)->GetCarName(), "Beta(Clone)");
  // AI drivers take the names in order.
  std::set<std::string> names;
  for (const VornCarControllerAI* ai : cars) {
    if (!ai->IsPlayer) names.insert(ai->driverName);
  }
  // Comparing sets shows that these seven names were used, one for each of the seven AI cars. It
  // doesn't show which car got which name.
  EXPECT_EQ(names, (std::set<std::string>{"Ana", "Ben", "Cleo", "Dan", "Eva", "Finn", "Gus"}));
  // Each car's depth point for the camera.
  for (const VornCarControllerAI* ai : cars) {
    EXPECT_NE(ai->transform().Find("Depth"), nullptr);
  }
}

// Capture the flag makes every driver a police car; the standings then count every car placed,
// with the player's car at the wheel of the player or of the AI (the demo), even where the scene
// leaves police out of the standings in its other modes.
TEST_F(PlacementTest, CaptureTheFlagStandingsHoldEveryCarPlaced) {
  // The player's pass has to run first: it calls Place, which sets place_ and statistics_. The
  // demo pass then restarts that same race with the first car driven by the AI.
  for (const bool demo : {false, true}) {
    SCOPED_TRACE(demo ? "AI demo" : "player");
    Settings().raceModes = static_cast<int>(VornManager::RaceModes::CaptureTheFlag);
    // Set again in each pass because preparing this mode clears it. The check at the end of the
    // pass wants it false in the statistics too.
    Settings().dontAddCops = true;
    Settings().AIcarDemo = demo;
    if (demo) {
      place_->RestartRaceAutoPositionCarsOnGrid();
    } else {
      Place(7, 10);
    }
    EXPECT_EQ(Cars().size(), 8u);
    EXPECT_EQ(statistics_->OpponentsVar.size(), 8u);
    EXPECT_FALSE(statistics_->dontAddCops);
  }
}

// Goes without Place because Place would write the Alpha and Beta templates, and the point here is
// a car folder with nothing in it. Placement has to get through that with an empty standings list.
TEST_F(PlacementTest, EmptyTemplateFolderPlacesNothingButBuildsTheList) {
  Settings().numberOfAiCars = 3;
  Track();
  statistics_ = &Statistics();
  Grid(6);
  PlaceCars();
  EXPECT_TRUE(Cars().empty());
  EXPECT_TRUE(statistics_->OpponentsVar.empty());
}

TEST_F(PlacementTest, RestartKeepsTheFirstPlacementSlots) {
  Place(3, 8);
  std::map<std::string, int> before;
  // Slots are remembered by driver name rather than by car pointer, so the comparison still holds
  // if the restart replaces the car objects.
  for (const VornCarControllerAI* ai : Cars()) before[ai->driverName] = ai->myGridPosition;
  place_->RestartRaceAutoPositionCarsOnGrid();
  world_.Tick(0.02f);
  const auto after = Cars();
  ASSERT_EQ(after.size(), 4u);
  for (const VornCarControllerAI* ai : after) {
    // Checked before the lookup because operator[] on a map adds a missing name with slot 0, which
    // would hide a driver who wasn't there before the restart.
    ASSERT_TRUE(before.count(ai->driverName)) << ai->driverName;
    EXPECT_EQ(ai->myGridPosition, before[ai->driverName]) << ai->driverName;
  }
}

TEST_F(PlacementTest, AddAndRemoveKeepTheListsInStep) {
  Place(2, 8);
  world_.Tick(0.02f);  // the cars take their opponent lists on their first frame
  VornManager& manager = *VornManager::Instance(world_);
  VornCarControllerAI* added = place_->AddNewAICar(engine::TemplateRef{"Cars/Alpha"}, engine::Color(1, 0, 0, 1), "Zed");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->driverName, "Zed");
  // Two AI cars and the player made three; the added car makes four in the manager's list and in
  // the statistics alike.
  EXPECT_EQ(manager.opponentsVar.size(), 4u);
  EXPECT_EQ(statistics_->OpponentsVar.size(), 4u);
  for (const auto& car : manager.opponentsVar) {
    // The added car is skipped because a car's opponent list doesn't hold the car itself.
    if (car.Get() == added) continue;
    // A count of exactly 1 catches a car that was missed as well as one that was entered twice.
    EXPECT_EQ(std::count(car->OpponentsVar.begin(), car->OpponentsVar.end(), engine::Handle<VornCarControllerAI>(added)), 1);
    // The two lists run in parallel, one distance per opponent, so they have to grow together.
    EXPECT_EQ(car->frontDistance.size(), car->OpponentsVar.size());
  }
  // Copied before the removal, because the car must not be read once RemoveCar has taken it out of
  // the race.
  const int slot = added->myGridPosition;
  EXPECT_TRUE(place_->usedGridPosition[static_cast<size_t>(slot)]);

  EXPECT_TRUE(place_->RemoveCar(added));
  EXPECT_EQ(manager.opponentsVar.size(), 3u);
  EXPECT_EQ(statistics_->OpponentsVar.size(), 3u);
  for (const auto& car : manager.opponentsVar) {
    // Three cars are left and each lists the two others. A 3 here would mean that the removed car
    // is still in some opponent list.
    EXPECT_EQ(car->OpponentsVar.size(), 2u);
  }
  // The slot is free again, so a car added later can take it.
  EXPECT_FALSE(place_->usedGridPosition[static_cast<size_t>(slot)]);
  world_.Tick(0.02f);
  // The object is counted after a frame has run, while the lists above are already right when
  // RemoveCar returns.
  EXPECT_EQ(Cars().size(), 3u);
}

TEST_F(PlacementTest, RemovingTheOnlyCarFailsAndKeepsIt) {
  Place(0, 4);
  ASSERT_EQ(Cars().size(), 1u);
  EXPECT_FALSE(place_->RemoveCar(Cars().front()));
  // The frame gives a delayed destruction time to take effect, so a car that was wrongly marked
  // for removal would be missing from the count below.
  world_.Tick(0.02f);
  EXPECT_EQ(Cars().size(), 1u);
}

TEST_F(PlacementTest, RegisterWithoutStatisticsStillLinks) {
  WriteCar("Cars", "Alpha");
  Settings().numberOfAiCars = 0;
  Track();
  Grid(4);
  VornPlaceCars& place = IdlePlaceCars();
  engine::GameObject* car = engine::Instantiate(world_, engine::TemplateRef{"Cars/Alpha"});
  ASSERT_NE(car, nullptr);
  auto* ai = car->GetComponent<VornCarControllerAI>();
  // The second argument marks the car as a network car. Registering succeeds although there are no
  // statistics and no camera: both are reported as warnings and the manager's list still gets the
  // car.
  EXPECT_TRUE(place.RegisterNewCar(ai, true));
  EXPECT_TRUE(ai->isNetworkCar);
  EXPECT_EQ(VornManager::Instance(world_)->opponentsVar.size(), 1u);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning,
                            "VornStatistics instance not found, car not added to VornStatistics.Instance list"));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "VornCarCamera instance not found, car not added to camera list"));
  // A null car is refused with a warning and a false result, before anything is registered.
  EXPECT_FALSE(place.RegisterNewCar(nullptr, false));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "Early exit, the VornCarControllerAI reference is null"));
}

TEST_F(PlacementTest, ObstacleAddedTwiceStaysTwiceInTheList) {
  WriteResource("Props/Cone", R"({ "objects": [ { "name": "Cone" } ] })");
  Settings();
  Track();
  Grid(4);
  VornPlaceCars& place = IdlePlaceCars();
  // The Cone template has no components at all, so the controller returned here is one the call
  // itself adds to the object.
  VornCarControllerAI* obstacle = place.AddNewObstacle_2(engine::TemplateRef{"Props/Cone"}, false, {1, 0, 5}, {0, 90, 0});
  ASSERT_NE(obstacle, nullptr);
  const auto& list = VornManager::Instance(world_)->opponentsVar;
  // Pins the present behaviour: code that walks the manager's list meets this obstacle twice and
  // must cope with that.
  EXPECT_EQ(std::count(list.begin(), list.end(), engine::Handle<VornCarControllerAI>(obstacle)), 2);
}

// ---------------------------------------------------------------- numbers, tuning, colours

TEST_F(RaceSceneTest, RandomNumbersLeaveOutFixedOnes) {
  Settings();
  Grid(4);
  VornPlaceCars& place = IdlePlaceCars();
  // One draw would prove little: ten numbers out of 100 miss both 7 and 12 by chance about 81% of
  // the time (90/100 x 89/99). Over thirty seeds a list of fixed numbers that is ignored would
  // almost surely show.
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    world_.random().SetSeed(seed);
    // The arguments are the lowest number, the highest number, how many to draw and the numbers to
    // leave out. Both ends of the range may be drawn.
    const std::vector<int> numbers = place.GetRandomUniqueNumbers(1, 100, 10, {7, 12});
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 7), 0);
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 12), 0);
    EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), numbers.size());
    for (int n : numbers) {
      EXPECT_GE(n, 1);
      EXPECT_LE(n, 100);
    }
  }
}

TEST_F(RaceSceneTest, TooFewRacingNumbersWidenTheRange) {
  VornLevelLoadVariables& settings = Settings();
  settings.carNumberMin = 1;
  settings.carNumberMax = 4;
  Grid(4);
  VornPlaceCars& place = IdlePlaceCars();
  // Set directly because no placement runs in this test and the draw takes the number of cars from
  // here.
  place.maxCars = 10;
  const std::vector<int> numbers = place.GetRandomCarsNumbers();
  EXPECT_EQ(numbers.size(), 10u);
  EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), 10u);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "The racing numbers 1 to 4 are too few for 10 cars; numbers up to 11 are used."));
}

TEST_F(RaceSceneTest, RacingNumbersAtTheIntLimitsStayDistinctAndInRange) {
  // The first range starts at the lowest int, written as a subtraction because 2147483648 itself
  // doesn't fit an int. The second holds just four numbers and can't be widened upwards. The third
  // spans 4294967295 numbers, so working out its size in int would overflow.
  const struct {
    int min;
    int max;
  } ranges[] = {{-2147483647 - 1, -2147483647 + 5}, {2147483647 - 3, 2147483647}, {-2147483647, 2147483647}};
  VornLevelLoadVariables& settings = Settings();
  Grid(4);
  VornPlaceCars& place = IdlePlaceCars();
  for (const auto& range : ranges) {
    settings.carNumberMin = range.min;
    settings.carNumberMax = range.max;
    place.maxCars = 10;
    const std::vector<int> numbers = place.GetRandomCarsNumbers();
    // Compared with the list's own size and not with 10, since the range from 2147483644 to the
    // highest int has four numbers to give.
    EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), numbers.size()) << range.min;
    for (int n : numbers) {
      // Just the lower end is checked, because a range that is too small may be widened at its
      // upper end.
      EXPECT_GE(n, range.min);
    }
  }
}

TEST_F(RaceSceneTest, LoadAiDrawsBelowTheMaximumLevel) {
  VornLevelLoadVariables& settings = Settings();
  std::vector<DriversSettings> levels(3);
  for (int i = 0; i < 3; ++i) {
    // Minimum and maximum are equal, so the factor a car ends up with tells which level was drawn:
    // 1 for level 0, 2 for level 1, 3 for level 2.
    levels[static_cast<size_t>(i)].CorneringSpeedFactorMin = levels[static_cast<size_t>(i)].CorneringSpeedFactorMax =
        static_cast<float>(i + 1);
  }
  settings.levelOfAICarsMin = 0;
  settings.levelOfAICarsMax = 2;
  Grid(4);
  VornPlaceCars& place = IdlePlaceCars();
  engine::GameObject& car = world_.CreateGameObject("Car");
  auto* ai = car.AddComponent<VornCarControllerAI>();
  std::set<float> drawn;
  for (int i = 0; i < 60; ++i) {
    place.loadAI(*ai, "Kim", levels);
    drawn.insert(ai->CorneringSpeedFactor);
  }
  // The maximum is exclusive: with bounds 0 and 2 only levels 0 and 1 turn up, and level 2, with
  // its factor 3, stays out.
  EXPECT_EQ(drawn, (std::set<float>{1.0f, 2.0f}));
  EXPECT_EQ(ai->driverName, "Kim");

  // A minimum of 5 points past the three levels. It has to be put back to 0 in the settings before
  // it is used as an index.
  settings.levelOfAICarsMin = 5;
  place.loadAI(*ai, "Kim", levels);
  EXPECT_EQ(settings.levelOfAICarsMin, 0);

  levels[0].CorneringSpeedFactorMin = levels[0].CorneringSpeedFactorMax = 0.0f;
  // Equal bounds are allowed and pick that one level, although the maximum is otherwise exclusive.
  // Level 0 now has a cornering factor of zero, which must be reported.
  settings.levelOfAICarsMin = settings.levelOfAICarsMax = 0;
  place.loadAI(*ai, "Kim", levels);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, VornPlaceCars::kZeroCorneringWarning));
}

TEST_F(RaceSceneTest, ColoursByDriverIndexAndPoliceCount) {
  VornLevelLoadVariables& settings = Settings();
  settings.carShader = {"Car/Paint"};
  settings.carAiColors = {engine::Color32(255, 0, 0, 255), engine::Color32(0, 51, 255, 255)};
  VornWPManager& track = Track();
  Grid(4);
  VornPlaceCars& place = IdlePlaceCars();
  ASSERT_TRUE(place.AICarColor(1, 0));
  // The palette's green of 51 becomes 51 / 255 = 0.2 as a float colour.
  EXPECT_FLOAT_EQ(place.AICarColor(1, 0)->g, 0.2f);
  EXPECT_FALSE(place.AICarColor(2, 0)) << "a driver index beyond the palette keeps the template colours";

  track.copModeActive = true;
  // With three police cars wanted, the second argument is the number placed so far. Counts 1 and 2
  // give no palette colour, and at 3 the palette applies again.
  settings.numberOfCops = 3;
  EXPECT_FALSE(place.AICarColor(0, 1));
  EXPECT_FALSE(place.AICarColor(0, 2));
  EXPECT_TRUE(place.AICarColor(0, 3)) << "the last police car placed counts itself";
  settings.useRandomCopCarsColors = true;
  EXPECT_TRUE(place.AICarColor(0, 1));

  // Police mode is still on here, yet the assigned driver's own colour wins. A red of 0.5 can't
  // come from the palette, whose first entry has a red of 1.0.
  settings.assignCarsToAIDrivers = true;
  settings.carsDrivers.resize(1);
  settings.carsDrivers[0].carColor = engine::Color(0.5f, 0.25f, 0.0f, 1.0f);
  EXPECT_FLOAT_EQ(place.AICarColor(0, 0)->r, 0.5f);

  // Without a shader to paint there is no colour, whatever the driver or the palette says.
  settings.carShader.clear();
  EXPECT_FALSE(place.AICarColor(0, 0));
}

TEST_F(RaceSceneTest, NextDriverIndexStopsAtTheLastName) {
  Settings().driversNames = {"A", "B", "C"};
  Grid(4);
  VornPlaceCars& place = IdlePlaceCars();
  EXPECT_EQ(place.IncreaseSpecificAIIndex(0), 1);
  EXPECT_EQ(place.IncreaseSpecificAIIndex(1), 2);
  // The index stays at 2, the last of three names, so the result can be used as an index without a
  // further check.
  EXPECT_EQ(place.IncreaseSpecificAIIndex(2), 2);
}

// ---------------------------------------------------------------- template lookups

TEST_F(RaceSceneTest, TemplateLookups) {
  WriteCar("Cars", "Car1");
  WriteCar("Cars", "Car10");
  // Car10 stands first on purpose: asking for Car1 gives the first path, so an exact match further
  // down the list doesn't win. A name that isn't there gives the first path too, and an empty list
  // gives nothing.
  const std::vector<std::string> paths{"Cars\\Car10", "Cars\\Car1"};
  EXPECT_EQ(VornPlaceCars::GetCarItem("Car1", paths), std::optional<std::string>("Cars\\Car10"));
  EXPECT_EQ(VornPlaceCars::GetCarItem("Nope", paths), std::optional<std::string>("Cars\\Car10"));
  EXPECT_FALSE(VornPlaceCars::GetCarItem("Car1", {}));
  const auto loaded = VornPlaceCars::GetCar("Car1", paths);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->name(), "Car10");

  const VornPlaceCars::TemplateList templates = engine::Resources::LoadAllTemplates("Cars");
  ASSERT_EQ(templates.size(), 2u);
  EXPECT_EQ(VornPlaceCars::GetCar_2("Car10", templates)->name(), "Car10");
  // Falls back to the first template as the path lookup does. With no templates the result is
  // null, so callers need a check.
  EXPECT_EQ(VornPlaceCars::GetCar_2("Missing", templates), templates.front());
  EXPECT_EQ(VornPlaceCars::GetCar_2("Car1", {}), nullptr);
}

// In a championship the player drives the team's car; in a single race the car chosen in the shop.
TEST_F(RaceSceneTest, InAChampionshipThePlayerDrivesTheTeamsCar) {
  WriteCar("Cars", "Alpha");
  WriteCar("Cars", "Beta");
  engine::ProfileStore::Default().SetString(ProfileKeys::kSelectedCars, "Beta");
  auto* system = world_.CreateGameObject("ChampionShipSystem").AddComponent<ChampionShipSystem>();
  ChampionShipDrivers player;
  player.imPlayer = true;
  player.AIcarsDrivers.car = "Alpha";
  system->championShipDrivers = {player};
  VornLevelLoadVariables& settings = Settings();
  settings.numberOfAiCars = 0;
  Track();
  Grid(4);
  VornPlaceCars& place = IdlePlaceCars();
  place.PlaceCarsAutomatically();
  for (const bool championship : {false, true}) {
    // The running championship is a static member that belongs to the class and not to this world.
    // Setting it is what switches the choice from the saved Beta to the team's Alpha.
    if (championship) ChampionShipSystem::currentChampionShip = ChampionShipData{};
    engine::GameObject* car = place.GetPlayerCar("");
    ASSERT_NE(car, nullptr);
    // Just the start is compared because an instantiated car's name carries a suffix after the
    // template's name.
    EXPECT_TRUE(car->name().starts_with(championship ? "Alpha" : "Beta")) << car->name();
    // Removed at once so that the second pass doesn't start with the first pass's car still in the
    // world.
    world_.DestroyImmediate(*car);
  }
  // Static state outlives the fixture, so without this reset later tests in the same process would
  // run as part of a championship.
  ChampionShipSystem::currentChampionShip.reset();
}

TEST_F(RaceSceneTest, UniquePlayerCarLeavesTheAiPool) {
  WriteCar("Cars", "Alpha");
  WriteCar("Cars", "Beta");
  engine::ProfileStore::Default().SetString(ProfileKeys::kSelectedCars, "Beta");
  VornLevelLoadVariables& settings = Settings();
  settings.uniquePlayersCars = true;
  settings.numberOfAiCars = 0;
  Track();
  Grid(4);
  VornPlaceCars& place = PlaceCars();
  // Two templates are in the folder and the player has taken Beta, so Alpha alone is left for the
  // AI. The pool is built although no AI car is asked for.
  ASSERT_EQ(place.aiCarObjectList.size(), 1u);
  EXPECT_EQ(place.aiCarObjectList.front()->name(), "Alpha");
}

// ---------------------------------------------------------------- capture the flag

TEST_F(RaceSceneTest, CaptureTheFlagTurnsOpponentsIntoPoliceAndPlacesTheFlag) {
  WriteResource("Flags/Flag", R"({ "objects": [ { "name": "Flag", "children": [ { "name": "Pole",
      "transform": { "position": [0, 1, 0], "scale": [0.2, 2, 0.2] },
      "components": [ { "type": "MeshFilter", "fields": { "mesh": "Cube" } }, { "type": "MeshRenderer" } ] } ] } ] })");
  VornLevelLoadVariables& settings = Settings();
  settings.raceModes = static_cast<int>(VornManager::RaceModes::CaptureTheFlag);
  settings.numberOfAiCars = 4;
  settings.flag = engine::TemplateRef{"Flags/Flag"};
  settings.flagInitialWaypoint = 2;
  settings.carsFolders = {"Cars"};
  // One more human player, to check that this mode makes every player a police car and not just
  // the first.
  settings.otherPlayers.resize(1);
  Track();
  Grid(4);
  VornPlaceCars& place = IdlePlaceCars();
  place.SetCaptureTheFlagMode();
  EXPECT_TRUE(settings.activateCopMode);
  // The police are drawn from the opponents' own car folders, and the four AI cars asked for
  // become the four police cars.
  EXPECT_EQ(settings.copCarsFolders, settings.carsFolders);
  EXPECT_EQ(settings.numberOfCops, 4);
  EXPECT_FALSE(settings.dontAddCops);
  EXPECT_EQ(settings.copPatrolSpeed, 3.4028235e38f);
  EXPECT_TRUE(settings.firstPlayerSettings.imACop);
  EXPECT_TRUE(settings.otherPlayers[0].imACop);
  engine::GameObject* flag = world_.Find("Flag(Clone)");
  ASSERT_NE(flag, nullptr);
  EXPECT_NEAR(flag->transform().position().z, 20.0f, 1e-4f);
  EXPECT_NEAR(flag->transform().position().y, 1.0f, 1e-4f);  // half of its 2 m height
  // The flag's template has no obstacle component, so the set-up must add it, with hitObject
  // switched on.
  ASSERT_NE(flag->GetComponent<VornObstacle>(), nullptr);
  EXPECT_TRUE(flag->GetComponent<VornObstacle>()->hitObject);
}

}  // namespace
}  // namespace vorn

namespace vorn::test_support {
namespace {

// The racing line is one piece per waypoint under the track, not under the set-up's root:
// switching it off leaves none of its pieces drawn; left on, all of them stay.
TEST_F(RaceSceneTest, DisablingTheRacingLineHidesEveryPieceUnderTheTrack) {
  for (const bool disable : {true, false}) {
    engine::World& world = world_;
    engine::GameObject& track = world.CreateGameObject("Track");
    engine::GameObject& line = world.CreateGameObject("RacingLine");
    // The pieces hang under the track, so a search below the set-up's own object wouldn't find
    // them.
    line.transform().SetParent(&track.transform());
    std::vector<engine::GameObject*> pieces;
    for (int i = 0; i < 3; ++i) {
      engine::GameObject& piece = world.CreateGameObject("RacingLine_" + std::to_string(i));
      piece.transform().SetParent(&line.transform());
      piece.AddComponent<VornraceLineRenderer>()->myNumber = i;
      pieces.push_back(&piece);
    }
    Settings().disableRacingLine = disable;
    VornPlaceCars& place = IdlePlaceCars();
    place.SetActiveRacingLine();
    // activeSelf looks at the piece's own switch and not at its parents, so switching off just the
    // RacingLine object above the pieces wouldn't pass.
    for (engine::GameObject* piece : pieces) EXPECT_EQ(piece->activeSelf(), !disable) << piece->name();
    // Both passes share one world, so the first pass's pieces have to go before the second builds
    // its own under the same names.
    world.DestroyImmediate(track);
  }
}


// The race's laps by the stored game mode and laps: a profile that never chose a mode races (it
// does not keep the last race's laps, a time trial's endless ones even), and with no laps stored
// the level-load settings' laps count, then the laps the race options start on.
TEST_F(RaceSceneTest, LapsFollowTheStoredModeAndLapsWithSensibleDefaultsOnAFreshProfile) {
  struct Case {
    const char* gameMode;  // nullptr: the key is absent
    int lapsCount;         // < 0: the key is absent
    int settingsLaps;
    int expected;
  };
  // A stored lap count of 0 counts as no choice: the Racing row with 0 stored and 4 in the
  // settings expects 4. With no mode, nothing stored and 0 in the settings, the default of 3 is
  // left. A time trial passes over the settings: with 5 there and nothing stored it still expects
  // 3.
  const Case cases[] = {
      {nullptr, -1, 3, 3},      {nullptr, -1, 5, 5},     {nullptr, -1, 0, 3},   {nullptr, 2, 3, 2},
      {"Racing", -1, 4, 4},     {"Racing", 6, 4, 6},     {"Racing", 0, 4, 4},
      // A time trial ends: on the laps chosen, else three (none chosen, or the open-ended preset).
      {"TimeTrack", 2, 3, 2},   {"TimeTrack", -1, 5, 3}, {"TimeTrack", 999, 3, 3},
  };
  Track();
  Statistics();
  VornPlaceCars& place = IdlePlaceCars();
  engine::ProfileStore& store = engine::ProfileStore::Default();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.gameMode ? c.gameMode : "(no mode)") + " laps " + std::to_string(c.lapsCount));
    // An absent key is deleted, not just left unset, because the store keeps the values of the row
    // before.
    if (c.gameMode) store.SetString(ProfileKeys::kGameMode, c.gameMode); else store.DeleteKey(ProfileKeys::kGameMode);
    if (c.lapsCount >= 0) store.SetInt(ProfileKeys::kLapsCount, c.lapsCount); else store.DeleteKey(ProfileKeys::kLapsCount);
    Settings().laps = c.settingsLaps;
    // Puts the mode back for each row, so a time trial row can't influence the row after it.
    Settings().raceModes = static_cast<int>(VornManager::RaceModes::Circuit);
    // No row expects this value, so a call that leaves the lap count untouched fails the check.
    RaceState::Of(world_).totalLaps = INT_MAX;  // what a time trial leaves behind
    place.SetVornStatisticsSettings();
    EXPECT_EQ(RaceState::Of(world_).totalLaps, c.expected);
  }
}

}  // namespace
}  // namespace vorn::test_support
