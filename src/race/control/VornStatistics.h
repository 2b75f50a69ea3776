#pragma once
// The race's statistics: the start countdown and the standings.
//
// Countdown (StartTheRace): onStartingInitialCount; onInitialCounting(1 .. startCounterTime) one
// second apart, each with onCountSound; one second after the last count canRace becomes true, the
// start time is given to every car and onRaceStart is raised; one second later onInitialCounting(-1).
//
// Standings: OpponentsVar is sorted every frame (unless the game is paused) and on
// ForceStandingsUpdate, by CompareStandings for the manager's race mode; every car's racePosition
// is then its 1-based place. The followed car (CurrentCar: the player's car, or the first car when
// none is human) gets a position-change event and its navigator's lap and wrong-way events are
// passed on, so HUD elements need not follow the car themselves.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Handle.h"
#include "race/car/VornRaceStandings.h"
#include "platform/scene/World.h"
#include "race/common/RaceState.h"
#include "race/common/VornMonobehaviorSingleton.h"
#include "race/track/VornManager.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class VornCarControllerAI;
class VornNavigateTWaypoints;

class VornStatistics : public VornMonobehaviorSingleton<VornStatistics>, public VornRaceStandings {
 public:
  using DriverList = VornRaceStandings::CarList;

  /// Publishes the statistics as the cars' view of the standings.
  VornStatistics();

  static void Register(engine::ComponentRegistry& registry);

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

  /// -1 when a ranks ahead of b, 1 when b ranks ahead, 0 when their keys are equal.
  static int CompareStandings(const VornCarControllerAI& a, const VornCarControllerAI& b, VornManager::RaceModes mode);

  /// Builds OpponentsVar from the manager's list: each car with a drivetrain or external physics
  /// once; with dontAddCops, police cars no human drives are left out.
  void InitializeDriverList();
  /// The standings list gains the car (when absent).
  void AddOpponent(VornCarControllerAI* ai);
  /// The standings list loses the car.
  void RemoveOpponent(VornCarControllerAI* ai);
  /// Starts the countdown; ignored while one runs or once the race has started.
  void StartTheRace();
  /// Re-lists and re-initialises every driver of the scene, then re-initialises the statistics.
  void RestartRaceWithoutDestroyingCars();
  /// Runs OnPreDestroyAllCars, destroys the root object of every listed car at once, empties the list.
  void DestroyAllCars();
  /// Repeats the start-up (race not started, countdown stopped), then raises OnRaceRestarted.
  void Initialize();
  /// Sorts the standings now.
  void ForceStandingsUpdate() override;
  const CarList& StandingsOrder() const override { return OpponentsVar; }
  /// A copy of OpponentsVar (missing cars left out).
  std::vector<VornCarControllerAI*> GetAllDrivers() const;
  /// totalTime of CurrentCar ("00:00:00" without one).
  std::string GetCurrentCarTotalTimeString() const;
  /// Number of cars in the standings.
  int DriverCount() const { return static_cast<int>(OpponentsVar.size()); }

  // ---- per instance ----
  /// The standings, index 0 the leader.
  DriverList OpponentsVar;
  /// Countdown length (s).
  int startCounterTime = 3;
  bool startRaceManually = false;
  /// Police cars no human drives stay out of the standings.
  bool dontAddCops = true;
  /// Leave the start to the race camera (its grid preview calls StartTheRace); else the race
  /// starts on the first frame unless startRaceManually.
  bool cameraStartsRace = false;
  /// Run before DestroyAllCars destroys the cars.
  std::function<void()> OnPreDestroyAllCars;

  // ---- events ----
  engine::Event<> onStartingInitialCount;
  engine::Event<int> onInitialCounting;
  engine::Event<> onRaceStart;
  /// Raised with each count (1 .. startCounterTime), for the count sound.
  engine::Event<int> onCountSound;
  /// The followed car's place changed (1-based new place); also raised on its first placing.
  engine::Event<int> onCurrentCarPositionChanged;
  /// The followed car's navigator counted a lap (lap now driven).
  engine::Event<int> onCurrentCarLapCompleted;
  /// The followed car's wrong-way state changed.
  engine::Event<bool> onCurrentCarWrongWay;
  /// Raised by the statistics of `world` after Initialize repeated the start-up (one per world).
  static engine::Event<>& OnRaceRestarted(const engine::World& world) { return world.State<RestartEvent>().event; }


 private:
  struct RestartEvent {
    engine::Event<> event;
  };
  engine::Routine Countdown();
  void ResetStartUp();
  void SortStandings();
  void UpdateCurrentCar();
  void FollowNavigator(VornNavigateTWaypoints* navigator);
  void RelayLap(int lap) { onCurrentCarLapCompleted.Invoke(lap); }
  void RelayWrongWay(bool wrongWay) { onCurrentCarWrongWay.Invoke(wrongWay); }

  engine::RoutineId countdown_;
  bool countdownRunning_ = false;
  /// Place of the followed car after the last sort (0 before its first).
  int currentCarLastPosition_ = 0;
  engine::Handle<VornCarControllerAI> followedCar_;
  engine::Handle<VornNavigateTWaypoints> followedNavigator_;
};

}  // namespace vorn
