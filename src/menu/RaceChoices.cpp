#include "menu/RaceChoices.h"

#include <algorithm>
#include <optional>

#include "menu/DrivingAidsOption.h"
#include "profile/ProfileKeys.h"
#include "platform/core/Log.h"
#include "platform/math/Color32.h"
#include "platform/store/ProfileStore.h"
#include "race/common/VornLevelLoadVariables.h"
#include "race/setup/ChampionShipSystem.h"
#include "race/setup/PlayerCarPaint.h"

namespace vorn {

std::string RaceChoices::TrackTitle(std::string_view sceneName) {
  std::string title(sceneName);
  if (title.size() > 2 && title.ends_with(" 1")) {
    title.resize(title.size() - 2);
  }
  return title;
}

void RaceChoices::Apply(VornLevelLoadVariables& settings, const std::string& trackScene) {
  engine::ProfileStore& store = engine::ProfileStore::Default();
  settings.trackToRace = trackScene;

  VornPlayerSettings& player = settings.firstPlayerSettings;
  const std::string car = store.GetString(ProfileKeys::kSelectedCars);
  if (!car.empty()) {
    player.selectedCar = car;
  }
  // The paint shop keeps the body colour in the profile; a colour never saved (alpha 0) leaves
  // the car's own paint.
  if (const std::optional<engine::Color> paint = PlayerCarPaint::SavedBodyColor(store)) {
    if (player.selectedCarColor.empty()) {
      player.selectedCarColor.push_back(paint->ToColor32());
    } else {
      player.selectedCarColor.front() = paint->ToColor32();
    }
  }
  if (store.HasKey(ProfileKeys::kMobileControllerIndex)) {
    player.controlAsigments.mobileControlSelected = store.GetInt(ProfileKeys::kMobileControllerIndex);
  }

  const int aids = std::clamp(store.GetInt(DrivingAidsOption::kDrivingAidsKey, 0), 0, DrivingAidsOption::kMostAids);
  player.autoSteering = aids >= 1;
  player.autoBrake = aids >= 1;
  player.autoThrottle = aids >= 2;
  // With the aids at the wheel nobody works the gear paddles: the gearbox shifts by itself, and a
  // car that drives itself also takes its pit stops.
  if (aids >= 1) player.automaticGearShifting = true;
  player.pitsAutoPilot = aids >= 2;

  // A championship brings its own field (its teams' drivers) and laps: only the player's own
  // choices above and the difficulty apply.
  const bool championship = ChampionShipSystem::currentChampionShip.has_value();
  // "PlayersCount" counts every car of the race, the player's included.
  const int cars = store.HasKey(ProfileKeys::kPlayersCount) ? store.GetInt(ProfileKeys::kPlayersCount)
                                                            : kDefaultOpponents + 1;
  if (!championship) settings.numberOfAiCars = std::clamp(cars - 1, 0, 7);

  const int difficulty = store.HasKey(ProfileKeys::kDifficultyNumber) ? store.GetInt(ProfileKeys::kDifficultyNumber)
                                                                      : kDefaultDifficulty;
  if (!settings.driverSettings.empty()) {
    const int level = std::clamp(difficulty - 1, 0, static_cast<int>(settings.driverSettings.size()) - 1);
    settings.levelOfAICarsMin = level;
    settings.levelOfAICarsMax = level;
  }
}

void CarryRaceChoices(engine::World& world, const std::string& trackScene) {
  VornLevelLoadVariables* settings = VornLevelLoadVariables::Instance(world);
  if (!settings) {
    engine::Log::Warning("There are no level-load settings in the menu: the race uses its own.");
    return;
  }
  RaceChoices::Apply(*settings, trackScene);
}

}  // namespace vorn
