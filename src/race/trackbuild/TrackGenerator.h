#pragma once
// Random closed circuits for testing the drivers on roads nobody tuned them for: a loop around a
// centre (so it never crosses itself) with hairpins that fold back beside the road they came
// from, fast sweepers, crests and dips, banked turns and widths that change along the lap. The
// same seed always gives the same circuit; a draw that breaks a rule (too tight, too close to
// another part of the lap, too short or too long) is drawn again from the seed. Crests and dips
// are eased where a car at racing speed would leave the road or strike it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/DataValue.h"
#include "race/car/RoadDip.h"

namespace vorn {

/// What a generated circuit turned out to be (printed by the tool, checked by the tests).
struct GeneratedCircuitFacts {
  double length = 0.0;            ///< m, along the centre line
  double tightestRadius = 0.0;    ///< m, the smallest horizontal radius
  double closestApproach = 0.0;   ///< m, between centre lines of parts of the lap more than 150 m apart along it
  float widest = 0.0f;            ///< m
  float narrowest = 0.0f;         ///< m
  float steepestBank = 0.0f;      ///< degrees, either way
  double climb = 0.0;             ///< m, highest point minus lowest
  double hardestCrestLift = 0.0;  ///< share of g a crest takes off a car at the speed the level lap allows there
  double hardestDipLoad = 0.0;    ///< share of g a dip adds to a car's load at that speed
  int hairpins = 0;
  float narrowestHairpin = 0.0f;  ///< m, the narrowest road in a hairpin (0 without one)
  bool barriers = false;
};

struct GeneratedCircuit {
  engine::DataValue description;  ///< a track description (docs/tracks.md)
  GeneratedCircuitFacts facts;
};

/// Limits every generated circuit keeps.
struct CircuitLimits {
  static constexpr double kShortest = 1500.0;        ///< m
  static constexpr double kLongest = 5000.0;         ///< m
  static constexpr double kTightestRadius = 15.0;    ///< m
  static constexpr double kClosestApproach = 30.0;   ///< m between centre lines of separate parts of the lap
  static constexpr float kNarrowest = 8.0f;          ///< m
  static constexpr float kWidest = 16.0f;            ///< m
  static constexpr float kSteepestBank = 15.0f;      ///< degrees
  static constexpr float kHairpinWidth = 13.0f;      ///< m, the narrowest a hairpin's road is
  /// Vertical bends at the speed a car reaches there on the level (the reference car's lap without
  /// crests and dips): a crest takes at most half the car's weight off its wheels, so it can still
  /// brake over it, and a dip presses it into its springs by no more than the load the driver and
  /// the reference lap take dips at (kDipLoad in race/car/RoadDip.h); the generator eases them to
  /// half of that, so no car meets a dip at its limit.
  static constexpr double kCrestLift = 0.5;           ///< share of g
  static constexpr double kDipLoad = vorn::kDipLoad;  ///< share of g
};

/// The scene name of the circuit of a seed ("Generated Circuit 7").
std::string GeneratedCircuitName(uint32_t seed);

/// The circuit of a seed; nullopt (with the reason in `why`) only when no draw from the seed met the limits.
std::optional<GeneratedCircuit> GenerateCircuit(uint32_t seed, std::string* why = nullptr);

}  // namespace vorn
