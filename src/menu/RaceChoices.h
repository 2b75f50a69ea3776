#pragma once
// What the menu hands to a race besides the profile keys the race reads itself ("selectedCars",
// "GameMode", "LapsCount", "SomeSaveName"): the level-load settings get the track, the chosen
// car and its saved paint, the number of opponents, the difficulty, the control type and the
// driving aids.

#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace vorn {

class VornLevelLoadVariables;

struct RaceChoices {
  /// Opponents when the menu chose none ("PlayersCount" absent).
  static constexpr int kDefaultOpponents = 5;
  /// Difficulty 1..3 when none was chosen.
  static constexpr int kDefaultDifficulty = 2;

  /// The track's name for the screen: the scene name without the time-trial suffix " 1".
  static std::string TrackTitle(std::string_view sceneName);
  /// Writes the menu's choices into the settings (see the file comment).
  static void Apply(VornLevelLoadVariables& settings, const std::string& trackScene);
};

/// RaceChoices::Apply on the world's level-load settings, when there are any (logged otherwise).
void CarryRaceChoices(engine::World& world, const std::string& trackScene);

}  // namespace vorn
