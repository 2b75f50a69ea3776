/*
 * Runs the race start and the standings: it counts down, opens the race, sorts the drivers each
 * frame by the rules of the race mode and picks the car that the HUD and other per-world readers
 * follow. The driver list feeds both the sort and the choice of current car, so changes to its
 * membership are followed by a new choice. Race flags and the current car are kept per world,
 * where other components read them. Lap and wrong-way events are taken from the current car's
 * navigator alone, and move with it when the car changes.
 */
#include "race/control/VornStatistics.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornDrivetrain.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/common/Extensions.h"

namespace vorn {

namespace {

constexpr float kCountStepSeconds = 1.0f;

// Three-way order with the smaller value first; swapping the arguments puts the larger first.
int CompareLess(float a, float b) { return a < b ? -1 : (b < a ? 1 : 0); }

// A car needs a drivetrain or third-party physics to be listed. With dontAddCops set, a car in cop
// mode is left out unless a human drives it.
bool RacesInStandings(const VornCarControllerAI& ai, bool dontAddCops) {
  const VornCarControllInput* input = ai.carInputs.Get();
  const bool drives = ai.drivetrain || (input && input->isThirdPartyPhysics);
  if (!drives) {
    return false;
  }
  const bool humanDriven = input && input->carPilot;
  return !(dontAddCops && ai.copMode && !humanDriven);
}

}  // namespace

VornStatistics::VornStatistics() {
  lookup = [](engine::World& world) -> VornRaceStandings* { return Instance(world); };
}

void VornStatistics::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<VornStatistics>("VornStatistics")
      .Field("startCounterTime", &VornStatistics::startCounterTime)
      .Field("startRaceManually", &VornStatistics::startRaceManually)
      .Field("dontAddCops", &VornStatistics::dontAddCops)
      .Field("cameraStartsRace", &VornStatistics::cameraStartsRace);
}

// A negative result puts a ahead of b, and 0 is a tie. In modes that fall back on Position, the
// smaller value leads.
int VornStatistics::CompareStandings(const VornCarControllerAI& a, const VornCarControllerAI& b,
                                     VornManager::RaceModes mode) {
  using Modes = VornManager::RaceModes;
  switch (mode) {
    case Modes::SpeedTrap:
      // One car with points is enough to compare by points: 120 against 0 gives CompareLess(0,
      // 120), which is -1, so the car with 120 leads. Position decides only while both have none.
      if (a.speedTrapPoints != 0.0f || b.speedTrapPoints != 0.0f) {
        return CompareLess(b.speedTrapPoints, a.speedTrapPoints);  // more points first
      }
      return CompareLess(a.Position, b.Position);
    case Modes::CaptureTheFlag: {
      const bool aWon = a.endRace && a.haveTheFlag;
      const bool bWon = b.endRace && b.haveTheFlag;
      // Only a car that ended its race holding the flag jumps ahead; merely carrying the flag does
      // not count here.
      if (aWon != bWon) {
        return aWon ? -1 : 1;
      }
      return CompareLess(a.Position, b.Position);
    }
    case Modes::LastManStanding:
      if (a.endRace && b.endRace) {
        // SortStandings writes racePosition only after sorting, so these values hold still while
        // the sort compares them.
        return a.racePosition < b.racePosition ? -1 : (b.racePosition < a.racePosition ? 1 : 0);
      }
      return CompareLess(a.Position, b.Position);
    case Modes::Circuit:
    case Modes::CheckPoints:
    case Modes::Sprint:
    default:
      // Finished cars come before those still racing and are ordered among themselves by total
      // time.
      if (a.endRace != b.endRace) {
        return a.endRace ? -1 : 1;
      }
      if (a.endRace) {
        return CompareLess(a.totalTime, b.totalTime);
      }
      return CompareLess(a.Position, b.Position);
  }
}

void VornStatistics::OnCreate() {
  // Belongs to its race scene: the singleton base's survival of scene loads is not wanted here.
  ResetStartUp();
}

void VornStatistics::OnStart() {
  UpdateCurrentCar();
  // With either flag set, the countdown waits for a call to StartTheRace from elsewhere.
  if (!startRaceManually && !cameraStartsRace) {
    StartTheRace();
  }
}

// Takes this object's handlers off the navigator, which may live longer than it does.
void VornStatistics::OnDestroy() { FollowNavigator(nullptr); }

void VornStatistics::ResetStartUp() {
  // A countdown left running would set canRace again after the reset below.
  if (countdownRunning_) {
    StopRoutine(countdown_);
    countdownRunning_ = false;
  }
  RaceState::Of(world()).canRace = false;
  RaceState::Of(world()).raceStartTime = 0.0f;
  RaceState::Of(world()).racePositionFlag = 0;
  currentCarLastPosition_ = 0;
  UpdateCurrentCar();
}

void VornStatistics::OnFrame() {
  // A paused world keeps its standings; ForceStandingsUpdate sorts even then.
  if (world().time().timeScale() != 0.0f) {
    SortStandings();
  }
}

void VornStatistics::StartTheRace() {
  if (countdownRunning_ || RaceState::Of(world()).canRace) {
    engine::Log::Warning("StartTheRace: the countdown already runs or the race has started; nothing was done.");
    return;
  }
  // Set before the routine starts, so a listener that calls StartTheRace during the count is
  // turned away.
  countdownRunning_ = true;
  countdown_ = StartRoutine(Countdown());
}

// Counts upwards: a startCounterTime of 3 reports 1, 2 and 3 a second apart and opens the race one
// second after the 3. With 0 the loop is skipped and the race opens without a count.
engine::Routine VornStatistics::Countdown() {
  onStartingInitialCount.Invoke();
  for (int count = 1; count <= startCounterTime; ++count) {
    onInitialCounting.Invoke(count);
    onCountSound.Invoke(count);
    co_await engine::WaitForSeconds{kCountStepSeconds};
  }
  // The flag, the start time and the cars' own start times are set before onRaceStart, so its
  // listeners see a race already under way.
  RaceState::Of(world()).canRace = true;
  RaceState::Of(world()).raceStartTime = world().time().time();
  for (const auto& car : OpponentsVar) {
    if (VornCarControllerAI* ai = car.Get()) {
      ai->SetStartTime(RaceState::Of(world()).raceStartTime);
    }
  }
  onRaceStart.Invoke();
  co_await engine::WaitForSeconds{kCountStepSeconds};
  // A value outside the count marks its end, one second after the start. The routine still counts
  // as running until then, so a reset within that second stops it and this call is not made.
  onInitialCounting.Invoke(-1);
  countdownRunning_ = false;
}

// Rebuilds the list from the manager's cars, leaving out dead handles, duplicates and cars that
// RacesInStandings rejects. AddOpponent also refuses duplicates but does not apply that filter.
void VornStatistics::InitializeDriverList() {
  OpponentsVar.clear();
  if (VornManager* manager = VornManager::Instance(world())) {
    for (const auto& car : manager->opponentsVar) {
      VornCarControllerAI* ai = car.Get();
      if (ai && RacesInStandings(*ai, dontAddCops) &&
          std::find(OpponentsVar.begin(), OpponentsVar.end(), car) == OpponentsVar.end()) {
        OpponentsVar.push_back(car);
      }
    }
  } else {
    engine::Log::Warning("InitializeDriverList: no VornManager in the scene, the standings list stays empty.");
  }
  UpdateCurrentCar();
}

void VornStatistics::AddOpponent(VornCarControllerAI* ai) {
  if (!ai) {
    return;
  }
  const engine::Handle<VornCarControllerAI> car(ai);
  if (std::find(OpponentsVar.begin(), OpponentsVar.end(), car) == OpponentsVar.end()) {
    OpponentsVar.push_back(car);
    UpdateCurrentCar();
  }
}

void VornStatistics::RemoveOpponent(VornCarControllerAI* ai) {
  if (!ai) {
    return;
  }
  std::erase_if(OpponentsVar, [ai](const engine::Handle<VornCarControllerAI>& car) { return car.Get() == ai; });
  // The car taken out may have been the current one.
  UpdateCurrentCar();
}

// The order matters: the manager's list is refilled first because InitializeDriverList reads it,
// and the restart event comes last, when the cars and the race state are already reset.
void VornStatistics::RestartRaceWithoutDestroyingCars() {
  if (VornManager* manager = VornManager::Instance(world())) {
    manager->opponentsVar.clear();
    for (VornCarControllerAI* ai : world().FindObjectsOfType<VornCarControllerAI>()) {
      manager->opponentsVar.emplace_back(ai);
    }
  }
  for (VornCarControllerAI* ai : world().FindObjectsOfType<VornCarControllerAI>()) {
    ai->ResetRaceState();
  }
  InitializeDriverList();
  Initialize();
}

void VornStatistics::DestroyAllCars() {
  if (OnPreDestroyAllCars) {
    // Called before anything is changed, so the hook still finds the cars alive and listed.
    OnPreDestroyAllCars();
  }
  // Looping over a copy keeps the loop valid if destroying a car leads to a call to
  // RemoveOpponent.
  const DriverList cars = OpponentsVar;
  OpponentsVar.clear();
  for (const auto& car : cars) {
    if (VornCarControllerAI* ai = car.Get()) {
      world().DestroyImmediate(ai->transform().root().gameObject());
    }
  }
  UpdateCurrentCar();
}

void VornStatistics::Initialize() {
  ResetStartUp();
  OnRaceRestarted(world()).Invoke();
}

void VornStatistics::ForceStandingsUpdate() { SortStandings(); }

void VornStatistics::SortStandings() {
  // Must come first: the comparison and the loop below dereference the handles without checking
  // them.
  std::erase_if(OpponentsVar, [](const engine::Handle<VornCarControllerAI>& car) { return !car; });
  const VornManager* manager = VornManager::Instance(world());
  const VornManager::RaceModes mode = manager ? manager->raceModes : VornManager::RaceModes::Circuit;
  std::sort(OpponentsVar.begin(), OpponentsVar.end(),
            [mode](const engine::Handle<VornCarControllerAI>& a, const engine::Handle<VornCarControllerAI>& b) {
              return CompareStandings(*a, *b, mode) < 0;
            });
  // Stays 0 when no listed car has the flag.
  RaceState::Of(world()).racePositionFlag = 0;
  for (size_t i = 0; i < OpponentsVar.size(); ++i) {
    VornCarControllerAI& ai = *OpponentsVar[i];
    ai.racePosition = static_cast<int>(i) + 1;
    if (ai.haveTheFlag) {
      RaceState::Of(world()).racePositionFlag = ai.racePosition;
    }
  }
  if (!CurrentCar(world())) {
    UpdateCurrentCar();
  }
  // The event is raised only when the place differs from the last one reported, and only for a car
  // in the list. Places start at 1, so a stored 0 makes the next sort report in any case.
  if (const VornCarControllerAI* current = CurrentCar(world()).Get();
      current && current->racePosition != currentCarLastPosition_ &&
      std::find(OpponentsVar.begin(), OpponentsVar.end(), CurrentCar(world())) != OpponentsVar.end()) {
    currentCarLastPosition_ = current->racePosition;
    onCurrentCarPositionChanged.Invoke(currentCarLastPosition_);
  }
}

std::vector<VornCarControllerAI*> VornStatistics::GetAllDrivers() const {
  std::vector<VornCarControllerAI*> drivers;
  for (const auto& car : OpponentsVar) {
    if (VornCarControllerAI* ai = car.Get()) {
      drivers.push_back(ai);
    }
  }
  return drivers;
}

std::string VornStatistics::GetCurrentCarTotalTimeString() const {
  const VornCarControllerAI* current = CurrentCar(world()).Get();
  return Extensions::TimeFormat(current ? current->totalTime : 0.0f);
}

// Takes the first listed car that is a player or has a human pilot, otherwise the first live car,
// otherwise none. The fallback depends on the present list order, which sorting changes.
void VornStatistics::UpdateCurrentCar() {
  engine::Handle<VornCarControllerAI> chosen;
  for (const auto& car : OpponentsVar) {
    const VornCarControllerAI* ai = car.Get();
    if (ai && (ai->IsPlayer || (ai->carInputs && ai->carInputs->carPilot))) {
      chosen = car;
      break;
    }
  }
  if (!chosen) {
    for (const auto& car : OpponentsVar) {
      if (car) {
        chosen = car;
        break;
      }
    }
  }
  // Forgets the old car's place, so a switch between two cars is reported even if the new one
  // takes over the same number.
  if (!(chosen == followedCar_) || !followedCar_) {
    currentCarLastPosition_ = 0;
  }
  CurrentCar(world()) = chosen;
  followedCar_ = chosen;
  FollowNavigator(chosen ? chosen->NavigateTWaypoints.Get() : nullptr);
}

void VornStatistics::FollowNavigator(VornNavigateTWaypoints* navigator) {
  // The same navigator is left alone, so its handlers are not added twice. Null goes on, to detach
  // the old one.
  if (followedNavigator_.Get() == navigator && navigator) {
    return;
  }
  if (VornNavigateTWaypoints* old = followedNavigator_.Get()) {
    old->OnLapCompletedValue.Remove(this, &VornStatistics::RelayLap);
    old->OnWrongWay.Remove(this, &VornStatistics::RelayWrongWay);
  }
  followedNavigator_ = navigator;
  if (navigator) {
    navigator->OnLapCompletedValue.Add(this, &VornStatistics::RelayLap);
    navigator->OnWrongWay.Add(this, &VornStatistics::RelayWrongWay);
  }
}

}  // namespace vorn
