#pragma once
// The gearbox of a platform car: forward ratios (their count is the gear count), one reverse ratio,
// the final drive, and the automatic's shift points. Gear numbers: -1 reverse, 0 neutral,
// 1 .. gearCount() forward.

#include <vector>

namespace engine {

class ComponentRegistry;

struct VehicleGearbox {
  static constexpr int kReverse = -1;
  static constexpr int kNeutral = 0;
  static constexpr int kFirst = 1;

  /// Gearbox ratio of each forward gear, first gear first (> 0).
  std::vector<float> forwardRatios{3.3f, 2.1f, 1.55f, 1.2f, 0.97f, 0.8f};
  float reverseRatio = 3.2f;      ///< > 0; the direction comes from the gear
  float finalDrive = 3.7f;
  float efficiency = 0.9f;        ///< share of engine torque that reaches the wheels, 0..1
  bool automatic = true;          ///< shifts by itself; manual cars shift through ShiftUp/ShiftDown
  float shiftUpRpm = 6500.0f;     ///< automatic: shift up once the road holds the engine at this speed
  float shiftDownRpm = 3000.0f;   ///< automatic: shift down below this engine speed
  float shiftTime = 0.25f;        ///< s with the clutch open during a shift

  int gearCount() const { return static_cast<int>(forwardRatios.size()); }
  /// Signed overall ratio (gearbox times final drive) of a gear; 0 in neutral or for an unknown gear.
  float OverallRatio(int gear) const;

  static void Register(ComponentRegistry& registry);
};

}  // namespace engine
