#pragma once
// The gearbox of a platform car: forward ratios (their count is the gear count), one reverse ratio,
// the final drive, and the automatic's shift points. Gear numbers: -1 reverse, 0 neutral,
// 1 .. gearCount() forward.

#include <compare>
#include <vector>

namespace engine {

class ComponentRegistry;

/// A gear of the platform gearbox: -1 reverse, 0 neutral, 1 .. gearCount() forward. A type of its
/// own, made from a number only on purpose: the game's drivetrain numbers its gears differently
/// (reverse 0, neutral 1, first 2), and the two must not be mixed up silently.
struct VehicleGear {
  int number = 0;

  constexpr VehicleGear() = default;
  constexpr explicit VehicleGear(int gearNumber) : number(gearNumber) {}
  constexpr VehicleGear Next() const { return VehicleGear{number + 1}; }
  constexpr VehicleGear Previous() const { return VehicleGear{number - 1}; }
  friend constexpr auto operator<=>(VehicleGear, VehicleGear) = default;
};

struct VehicleGearbox {
  static constexpr VehicleGear kReverse{-1};
  static constexpr VehicleGear kNeutral{0};
  static constexpr VehicleGear kFirst{1};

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
  VehicleGear TopGear() const { return VehicleGear{gearCount()}; }
  /// Signed overall ratio (gearbox times final drive) of a gear; 0 in neutral or for an unknown gear.
  float OverallRatio(VehicleGear gear) const;

  static void Register(ComponentRegistry& registry);
};

}  // namespace engine
