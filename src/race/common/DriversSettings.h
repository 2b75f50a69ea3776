#pragma once
// One AI skill level: for every tuning value of the AI driver, the range
// [Min, Max] its value is drawn from when a driver of this level is created.

#include "race/common/RaceSetupEnums.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

// The tuning pairs in declaration order: name, default Min, default Max.
// LookAheadConst (a single value) sits between LOOKAHEAD_FACTOR and CorneringSpeedFactor.
#define VORN_DRIVER_PAIRS_BEFORE_LOOKAHEAD_CONST(PAIR) \
  PAIR(AggressivenessOnBrake, 1.0f, 1.2f)              \
  PAIR(speedSteeringFactor, 2.0f, 3.5f)                \
  PAIR(LOOKAHEAD_FACTOR, 1.0f, 1.0f)

#define VORN_DRIVER_PAIRS_AFTER_LOOKAHEAD_CONST(PAIR) \
  PAIR(CorneringSpeedFactor, 1.5f, 1.6f)              \
  PAIR(maxDriftAngle, 0.8f, 5.0f)                     \
  PAIR(driftingThrotleFactor, 0.3f, 0.5f)             \
  PAIR(steeringDriftFactor, 0.1f, 0.35f)              \
  PAIR(sideAvoidingFactor, 1.0f, 1.0f)                \
  PAIR(collisionSideFactor, 1.0f, 1.0f)               \
  PAIR(overtakeFactor, 1.0f, 1.0f)                    \
  PAIR(humanError, 0.0f, 0.0f)                        \
  PAIR(overtakeSpeedDiference, -3.0f, 1.0f)           \
  PAIR(overtakeOffsetIncrementMin, 0.015f, 0.03f)     \
  PAIR(overtakeOffsetIncrementMax, 0.03f, 0.035f)     \
  PAIR(backToLineIncrement, 0.01f, 0.012f)            \
  PAIR(shifFactor, 0.35f, 0.55f)                      \
  PAIR(shiftUpFactor, 0.95f, 0.95f)                   \
  PAIR(tyrechangePorcentage, 0.1f, 0.25f)             \
  PAIR(fuelloadPorcentage, 0.1f, 0.25f)               \
  PAIR(FullAccelMaring, 1.0f, 2.0f)                   \
  PAIR(frontCollDist, 50.0f, 100.0f)                  \
  PAIR(backCollDist, 25.0f, 50.0f)                    \
  PAIR(sideMargin, 0.2f, 0.3f)                        \
  PAIR(heightMargin, 5.0f, 10.0f)                     \
  PAIR(LENGTH_MARGIN, 0.5f, 1.0f)                     \
  PAIR(SIDE_MARGIN, 0.2f, 0.25f)                      \
  PAIR(offTrackThrottleMulpilier, 1.0f, 1.0f)         \
  PAIR(jumpThrottleMulpilier, 1.0f, 1.0f)             \
  PAIR(jumpThrottleTime, 0.5f, 0.5f)                  \
  PAIR(trgtDistFromPlayer, -25.0f, 25.0f)             \
  PAIR(trgtDistPlayerThreshold, 25.0f, 50.0f)         \
  PAIR(minAgressOnBrkDAC, 0.5f, 0.8f)                 \
  PAIR(maxAgressOnBrkDAC, 1.0f, 2.0f)                 \
  PAIR(minCornerSpdFctrDAC, 0.8f, 1.1f)               \
  PAIR(maxCornerSpdFctrDAC, 1.5f, 2.0f)

#define VORN_DRIVER_PAIR_FIELDS(name, min, max) \
  float name##Min = min;                        \
  float name##Max = max;

struct DriversSettings {
  SubTrackChooseModes subTrackChoosedMode = SubTrackChooseModes::Fastest;
  VORN_DRIVER_PAIRS_BEFORE_LOOKAHEAD_CONST(VORN_DRIVER_PAIR_FIELDS)
  /// Copied unchanged into the driver (no range).
  float LookAheadConst = 10.0f;
  VORN_DRIVER_PAIRS_AFTER_LOOKAHEAD_CONST(VORN_DRIVER_PAIR_FIELDS)

  static void Register(engine::ComponentRegistry& registry);
};

#undef VORN_DRIVER_PAIR_FIELDS

}  // namespace vorn
