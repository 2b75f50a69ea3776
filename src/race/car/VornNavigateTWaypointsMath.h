#pragma once
// Small pieces of arithmetic the navigator files share: positions relative to a waypoint of a
// list, guarded index lookups, rounding, and the mapping of a pit-lane index back onto the main
// track (also used by the standing value).

#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Transform.h"

namespace vorn::navigation {

/// The waypoint at `index`, or nullptr outside the list or when it is missing.
inline engine::Transform* WaypointAt(const std::vector<engine::Handle<engine::Transform>>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) {
    return nullptr;
  }
  return list[static_cast<size_t>(index)].Get();
}

/// `point` in the frame of waypoint `index` (zero when there is no such waypoint).
inline engine::Vector3 RelativeTo(const std::vector<engine::Handle<engine::Transform>>& list, int index,
                                  const engine::Vector3& point) {
  const engine::Transform* waypoint = WaypointAt(list, index);
  return waypoint ? waypoint->InverseTransformPoint(point) : engine::Vector3{};
}

/// map[index], or 0 outside the map.
inline int MapAt(const std::vector<int>& map, int index) {
  return index >= 0 && index < static_cast<int>(map.size()) ? map[static_cast<size_t>(index)] : 0;
}

/// values[index] with the index clamped into the list (0 for an empty list).
inline float ClampedAt(const std::vector<float>& values, int index) {
  if (values.empty()) {
    return 0.0f;
  }
  if (index < 0) {
    index = 0;
  }
  const int last = static_cast<int>(values.size()) - 1;
  return values[static_cast<size_t>(index > last ? last : index)];
}

/// Nearest integer, halves to the even neighbour.
int RoundHalfEven(float value);

float Clamp01(float value);

/// The pit lane as the mapping sees it.
struct PitLaneShape {
  /// Main-track waypoints where the lane leaves (E) and rejoins (X).
  int entrance = 0;
  int exit = 0;
  /// Main-track waypoint count (N).
  int mainCount = 0;
  /// Pit-lane length in waypoints used for the mapping (n).
  int pitSegments = 0;

  /// The lane crosses the start/finish line (X < E).
  bool CrossesLine() const { return exit < entrance; }
};

/// Main-track equivalents of pit-lane progress.
struct PitToMain {
  /// Main-track waypoint for the progress index.
  int progress = 0;
  /// Main-track waypoint for the previous index.
  int previous = 0;
  /// The pit index the progress result came from (the progress index on a lane across the
  /// line, the pit target otherwise).
  int pitIndexUsed = 0;
};

/// Pit index where a lane across the start/finish line crosses it: rint(f n) with
/// f = (N - 1 - E) / (X + N - 1 - E).
int PitLineCrossingIndex(const PitLaneShape& lane);

/// Maps the pit progress index s, the previous pit index q and the pit target k onto the main
/// track. Across the line, s and q are spread over E .. N - 1 before the crossing index and over
/// 0 .. X after it; within one lap the pit target k is spread over E .. X.
PitToMain MapPitToMain(const PitLaneShape& lane, int progressPit, int previousPit, int pitTarget);

}  // namespace vorn::navigation
