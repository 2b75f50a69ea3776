#pragma once
// The race's shared state, one per world: the race control writes it (the statistics' start
// countdown, the set-up's lap count, the capture-the-flag holder) and the cars read it, so a car's
// code needs nothing from the race control. Each world has its own, so a headless race beside a
// drawn one, or two worlds in one test, never see each other's countdown or lap count. The race
// mode and the race's timers are the race manager's (race/track/VornManager.h); the standings are
// race/car/VornRaceStandings.h.

#include "platform/scene/World.h"

namespace vorn {

struct RaceState {
  /// The race state of `world` (made with the values below at first use).
  static RaceState& Of(const engine::World& world) { return world.State<RaceState>(); }

  /// True while the cars may drive.
  bool canRace = false;
  /// Game time (s) at which the race started.
  float raceStartTime = 0.0f;
  /// Laps of the race.
  int totalLaps = 3;
  /// Place of the car holding the flag in capture the flag; 0 while nobody holds it.
  int racePositionFlag = 0;
};

}  // namespace vorn
