#pragma once
// A car's navigator: follows the track's waypoints, counts laps and produces the standing
// value. This file holds the state the race set-up and the statistics use (switches set when
// a car is placed, the race-progress properties and the events others subscribe to); the
// waypoint following itself is built on top of it.

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "race/setup/RaceSetupEnums.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class VornCarControllerAI;

class VornNavigateTWaypoints : public engine::Component {
 public:
  using NoParameterDelegate = engine::Event<>;
  using BoolParameterDelegate = engine::Event<bool>;
  using IntParameterDelegate = engine::Event<int>;

  static void Register(engine::ComponentRegistry& registry);
  std::string_view TypeName() const override { return "VornNavigateTWaypoints"; }

  /// How the car picks among the sub-tracks of a branch.
  SubTrackChooseModes subTrackChoosedMode = SubTrackChooseModes::Fastest;
  /// Half-width of the lap-counting gate (m); 0 disables the width test.
  float lapCounterWidth = 50.0f;
  /// Track now driven: 0 the main track, k sub-track k.
  int currentTrack = 0;
  /// The car's progress is tracked along the pit lane.
  bool onPits = false;

  /// The car's driver.
  engine::Handle<VornCarControllerAI> carControllerAI;

  // ---- race progress ----
  bool GoPits() const { return goPits_; }
  void SetGoPits(bool value) { goPits_ = value; }
  /// The race is over for this car.
  bool EndedRace() const { return endedRace_; }
  void SetEndedRace(bool value) { endedRace_ = value; }
  /// Lap being driven, from 1 (a car that completed N laps drives lap N + 1).
  int Lap() const { return lap_; }
  void SetLap(int value) { lap_ = value; }

  // ---- events ----
  /// The wrong-way state changed (true: now wrong way).
  BoolParameterDelegate OnWrongWay;
  /// Pit speed limit on (true) or off, at the pit entrance and exit gates.
  BoolParameterDelegate OnOverrideMaxSpeed;
  NoParameterDelegate OnEnterPits;
  NoParameterDelegate OnExitPits;
  NoParameterDelegate OnLapCompleted;
  /// Right after OnLapCompleted, with the lap now driven.
  IntParameterDelegate OnLapCompletedValue;
  /// A human-driven car touched its own pit box.
  NoParameterDelegate OnPitsStop;
  /// Once, when the race ends for this car.
  NoParameterDelegate OnRaceEnded;

 private:
  bool goPits_ = false;
  bool endedRace_ = false;
  int lap_ = 1;
};

}  // namespace vorn
