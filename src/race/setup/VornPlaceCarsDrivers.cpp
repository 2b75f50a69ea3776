// AI drivers: tuning drawn from a skill level, racing numbers and body colours.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <unordered_set>

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/common/VornLevelLoadVariables.h"
#include "race/setup/PlayerCarPaint.h"
#include "race/setup/VornPlaceCars.h"
#include "race/track/VornWPManager.h"

namespace vorn {

namespace {

// The whole text must be a number: from_chars stops at the first character it cannot use, and the
// check on end turns such a text into 0 instead of keeping the leading digits. "27" gives 27,
// while "27b", " 27" and a value too large for int give 0.
int ParseNumber(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

// Sets up one driver in two stages: a skill level is picked from the list, then each tuning value
// is drawn between that level's own minimum and maximum. Two drivers of the same level therefore
// still drive differently. The name is stored first, so it is set even when the settings or the
// levels are missing and the method returns early.
void VornPlaceCars::loadAI(VornCarControllerAI& ai, const std::string& name, const std::vector<DriversSettings>& levels) {
  ai.driverName = name;
  VornLevelLoadVariables* settings = Settings();
  if (!settings) {
    return;
  }
  ai.enableDAC = settings->enableDAC;
  if (levels.empty()) {
    engine::Log::Warning("loadAI: there is no skill level to draw \"" + name + "\"'s driving from; the driver keeps " +
                         "its template values.");
    return;
  }
  const int last = static_cast<int>(levels.size()) - 1;
  // The corrected bounds are written back to the shared settings, so later calls start from them.
  // With three levels last is 2; a minimum of 5 and a maximum of 7 become 0 and 2, which opens the
  // whole list.
  if (settings->levelOfAICarsMin > last) {
    settings->levelOfAICarsMin = 0;
  }
  if (settings->levelOfAICarsMax > last) {
    settings->levelOfAICarsMax = last;
  }
  engine::Random& random = world().random();
  // The corrections above only handle bounds that are too high. The clamp also catches negative
  // ones, so the index into the list is valid whatever the settings hold.
  const int levelIndex = std::clamp(random.Range(settings->levelOfAICarsMin, settings->levelOfAICarsMax), 0, last);
  const DriversSettings& level = levels[static_cast<size_t>(levelIndex)];
  const auto draw = [&random](float min, float max) { return random.Range(min, max); };

  // The draws share the world's generator, so adding, removing or reordering one can change what
  // the later fields receive from the same generator state.
  ai.AggressivenessOnBrake = draw(level.AggressivenessOnBrakeMin, level.AggressivenessOnBrakeMax);
  ai.speedSteeringFactor = draw(level.speedSteeringFactorMin, level.speedSteeringFactorMax);
  ai.LOOKAHEAD_FACTOR = draw(level.LOOKAHEAD_FACTORMin, level.LOOKAHEAD_FACTORMax);
  ai.CorneringSpeedFactor = draw(level.CorneringSpeedFactorMin, level.CorneringSpeedFactorMax);
  // Only an exact zero is reported, and the value is kept as drawn.
  if (ai.CorneringSpeedFactor == 0.0f) {
    engine::Log::Warning(kZeroCorneringWarning);
  }
  ai.maxDriftAngle = draw(level.maxDriftAngleMin, level.maxDriftAngleMax);
  ai.steeringDriftFactor = draw(level.steeringDriftFactorMin, level.steeringDriftFactorMax);
  ai.sideAvoidingFactor = draw(level.sideAvoidingFactorMin, level.sideAvoidingFactorMax);
  ai.collisionSideFactor = draw(level.collisionSideFactorMin, level.collisionSideFactorMax);
  ai.overtakeFactor = draw(level.overtakeFactorMin, level.overtakeFactorMax);
  ai.humanError = draw(level.humanErrorMin, level.humanErrorMax);
  ai.overtakeSpeedDiference = draw(level.overtakeSpeedDiferenceMin, level.overtakeSpeedDiferenceMax);
  ai.overtakeOffsetIncrementMax = draw(level.overtakeOffsetIncrementMaxMin, level.overtakeOffsetIncrementMaxMax);
  ai.overtakeOffsetIncrementMin = draw(level.overtakeOffsetIncrementMinMin, level.overtakeOffsetIncrementMinMax);
  ai.shifFactor = draw(level.shifFactorMin, level.shifFactorMax);
  ai.shiftUpFactor = draw(level.shiftUpFactorMin, level.shiftUpFactorMax);
  ai.tyrechangePorcentage = draw(level.tyrechangePorcentageMin, level.tyrechangePorcentageMax);
  ai.fuelloadPorcentage = draw(level.fuelloadPorcentageMin, level.fuelloadPorcentageMax);
  ai.FullAccelMaring = draw(level.FullAccelMaringMin, level.FullAccelMaringMax);
  ai.frontCollDist = draw(level.frontCollDistMin, level.frontCollDistMax);
  ai.backCollDist = draw(level.backCollDistMin, level.backCollDistMax);
  ai.sideMargin = draw(level.sideMarginMin, level.sideMarginMax);
  ai.heightMargin = draw(level.heightMarginMin, level.heightMarginMax);
  ai.LENGTH_MARGIN = draw(level.LENGTH_MARGINMin, level.LENGTH_MARGINMax);
  ai.SIDE_MARGIN = draw(level.SIDE_MARGINMin, level.SIDE_MARGINMax);
  ai.driftingThrotleFactor = draw(level.driftingThrotleFactorMin, level.driftingThrotleFactorMax);
  ai.backToLineIncrement = draw(level.backToLineIncrementMin, level.backToLineIncrementMax);
  // The sub-track mode and LookAheadConst below are copied from the level, not drawn, so drivers
  // of one level share them. A car without a navigator skips only the mode.
  if (VornNavigateTWaypoints* navigator = ai.NavigateTWaypoints.Get()) {
    navigator->subTrackChoosedMode = level.subTrackChoosedMode;
  }
  ai.LookAheadConst = level.LookAheadConst;
  ai.offTrackThrottleMulpilier = draw(level.offTrackThrottleMulpilierMin, level.offTrackThrottleMulpilierMax);
  ai.jumpThrottleMulpilier = draw(level.jumpThrottleMulpilierMin, level.jumpThrottleMulpilierMax);
  ai.jumpThrottleTime = draw(level.jumpThrottleTimeMin, level.jumpThrottleTimeMax);
  ai.targetDistanceFromPlayer = draw(level.trgtDistFromPlayerMin, level.trgtDistFromPlayerMax);
  ai.targetDistanceFromPlayerThreshold = draw(level.trgtDistPlayerThresholdMin, level.trgtDistPlayerThresholdMax);
  ai.maxAgressivenesOnBrakeDAC = draw(level.maxAgressOnBrkDACMin, level.maxAgressOnBrkDACMax);
  ai.minAgressivenesOnBrakeDAC = draw(level.minAgressOnBrkDACMin, level.minAgressOnBrkDACMax);
  ai.maxCorneringSpeedFactorDAC = draw(level.maxCornerSpdFctrDACMin, level.maxCornerSpdFctrDACMax);
  ai.minCorneringSpeedFactorDAC = draw(level.minCornerSpdFctrDACMin, level.minCornerSpdFctrDACMax);
}

// A list with one entry makes last 0, so loadAI can pick nothing but this level and its checks and
// draws are reused unchanged.
void VornPlaceCars::loadAI_2(VornCarControllerAI& ai, const std::string& name, const DriversSettings& level) {
  loadAI(ai, name, std::vector<DriversSettings>{level});
}

// Collects the numbers already fixed by the settings, makes sure the range can serve the remaining
// cars, and draws the rest. The result holds only the newly drawn numbers, in draw order; the
// fixed ones are left out. Without settings it is empty.
std::vector<int> VornPlaceCars::GetRandomCarsNumbers() {
  const VornLevelLoadVariables* settings = Settings();
  if (!settings) {
    return {};
  }
  std::vector<int> used;
  int fixed = 0;
  if (settings->assignCarsToAIDrivers) {
    for (const AICarsDrivers& driver : settings->carsDrivers) {
      if (!driver.randomCarNumber) {
        // A car number that does not parse reserves 0.
        used.push_back(ParseNumber(driver.carNumber));
        ++fixed;
      }
    }
  }
  if (!settings->playerRandomCarNumber) {
    for (const VornPlayerSettings& other : settings->otherPlayers) {
      used.push_back(ParseNumber(other.carNumber));
    }
    used.push_back(ParseNumber(settings->firstPlayerSettings.carNumber));
    fixed += static_cast<int>(settings->otherPlayers.size());
  }
  // Whole-number sums in 64 bits: the range comes from a file and may sit at the int limits.
  const int min = settings->carNumberMin;
  // A maximum below the minimum is raised to it, so the range holds at least one number.
  int max = std::max(settings->carNumberMax, min);
  // Fixed numbers need no draw, so they lower what the range must provide. With numbers 1 to 10,
  // maxCars 20, two fixed AI numbers and random player numbers, wanted is 18; 10 - 1 = 9 is less,
  // so max becomes 1 + 20 + 2 = 23.
  const int64_t wanted = static_cast<int64_t>(maxCars) - fixed;
  if (static_cast<int64_t>(max) - min < wanted) {
    // Too few numbers for the cars: widen the range upwards so every car and fixed number fits.
    const int64_t widened = static_cast<int64_t>(min) + maxCars + static_cast<int64_t>(used.size());
    max = static_cast<int>(std::min<int64_t>(widened, std::numeric_limits<int>::max()));
    engine::Log::Warning("The racing numbers " + std::to_string(min) + " to " + std::to_string(settings->carNumberMax) +
                         " are too few for " + std::to_string(maxCars) + " cars; numbers up to " +
                         std::to_string(max) + " are used.");
  }
  return GetRandomUniqueNumbers(min, max, maxCars, used);
}

// Used numbers enter the set before the draw, so they cannot be drawn again, and are erased at the
// end. The result can be shorter than count. Take 1 to 5, count 3 and 4 in use: j runs from 3 to
// 5. Draws of 2, 2 and 1 add 2, then fall back to top 4, which is in use and adds nothing, then
// add 1, leaving 2 and 1.
std::vector<int> VornPlaceCars::GetRandomUniqueNumbers(int min, int max, int count, const std::vector<int>& usedNumbers) {
  std::vector<int> ordered;
  std::unordered_set<int> present;
  // The set answers whether a value is present; the vector keeps the order of insertion, which a
  // hash set does not.
  const auto insert = [&](int value) {
    if (present.insert(value).second) {
      ordered.push_back(value);
    }
  };
  for (int used : usedNumbers) {
    insert(used);
  }
  engine::Random& random = world().random();
  if (count > 0 && max >= min) {
    // Floyd's draw of `count` distinct numbers from [min, max], counted in 64 bits so a range at
    // the int limits cannot overflow; a range smaller than `count` gives every number once.
    const int64_t first = std::max<int64_t>(static_cast<int64_t>(max) - count + 1, min);
    for (int64_t j = first; j <= max; ++j) {
      const int top = static_cast<int>(j);
      const int r = random.Range(min, top);
      // Values drawn in earlier steps lie below top, so top is free as a replacement unless it is
      // one of the used numbers.
      insert(present.contains(r) ? top : r);
    }
  }
  const std::unordered_set<int> usedSet(usedNumbers.begin(), usedNumbers.end());
  std::erase_if(ordered, [&usedSet](int value) { return usedSet.contains(value); });
  return ordered;
}

std::vector<int> VornPlaceCars::GetRandomUniqueNumbers_2(int min, int max, int count) {
  return GetRandomUniqueNumbers(min, max, count, {});
}

// Chooses the body colour for an AI car. No value means that the car keeps the paint of its
// template, which is the answer for a missing setting, a negative index and an index past the end
// of the colour list in use.
std::optional<engine::Color> VornPlaceCars::AICarColor(int specificAIDriverIndex, int numberOfCopsInstantiated) {
  const VornLevelLoadVariables* settings = Settings();
  if (!settings) {
    return std::nullopt;
  }
  const VornWPManager* track = VornWPManager::Instance(world());
  // With three cops, counts 0, 1 and 2 keep the template's colours; from 3 on the car is coloured
  // like an ordinary AI car.
  if (track && track->copModeActive && numberOfCopsInstantiated < settings->numberOfCops &&
      !settings->useRandomCopCarsColors) {
    return std::nullopt;
  }
  if (settings->carShader.empty() || specificAIDriverIndex < 0) {
    return std::nullopt;
  }
  const size_t index = static_cast<size_t>(specificAIDriverIndex);
  // Assigned drivers bring their own colours; an index past their list does not fall back to
  // carAiColors.
  if (settings->assignCarsToAIDrivers) {
    if (index < settings->carsDrivers.size()) {
      return settings->carsDrivers[index].carColor;
    }
    return std::nullopt;
  }
  if (index < settings->carAiColors.size()) {
    return engine::Color(settings->carAiColors[index]);
  }
  return std::nullopt;
}

void VornPlaceCars::SetAICarColor(engine::GameObject& car, int specificAIDriverIndex, int numberOfCopsInstantiated) {
  if (const std::optional<engine::Color> color = AICarColor(specificAIDriverIndex, numberOfCopsInstantiated)) {
    PaintCar(car, *color);
  }
}

// Moves to the next driver name and stays on the last one: with three names, 0 goes to 1, 1 to 2,
// and 2 stays 2. Without names or settings the result is -1, which AICarColor answers with no
// colour.
int VornPlaceCars::IncreaseSpecificAIIndex(int specificAIIndex) {
  const VornLevelLoadVariables* settings = Settings();
  const int names = settings ? static_cast<int>(settings->driversNames.size()) : 0;
  return specificAIIndex + 1 < names ? specificAIIndex + 1 : names - 1;
}

// The shader is checked here as well as in AICarColor, because ConfigureRuntimeAI paints with a
// colour that did not pass through that method.
void VornPlaceCars::PaintCar(engine::GameObject& car, engine::Color color) {
  const VornLevelLoadVariables* settings = Settings();
  if (!settings || settings->carShader.empty()) {
    return;
  }
  PlayerCarPaint::Paint(car, settings->carShader, settings->shaderColorPropertyName, color);
}

}  // namespace vorn
