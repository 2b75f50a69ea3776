#pragma once
// The race's shared state, one per program: the race control writes it (the statistics' start
// countdown, the set-up's lap count, the capture-the-flag holder) and the cars read it, so a car's
// code needs nothing from the race control. The race mode and the race's timers are the race
// manager's (race/track/VornManager.h); the standings are race/car/VornRaceStandings.h.

namespace vorn {

struct RaceState {
  /// True while the cars may drive.
  static inline bool canRace = false;
  /// Game time (s) at which the race started.
  static inline float raceStartTime = 0.0f;
  /// Laps of the race.
  static inline int totalLaps = 3;
  /// Place of the car holding the flag in capture the flag; 0 while nobody holds it.
  static inline int racePositionFlag = 0;
};

}  // namespace vorn
