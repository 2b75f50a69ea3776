#pragma once
// Every key of the saved profile, in one place. Each component reads and writes the keys it needs
// directly in the profile store, at the moment it needs them; there is no save file of the game's own
// and no versioning. Key names are case-sensitive. "Colour" and "vector" keys are texts written by
// ArrayPrefsCodec. "Has-key tested" means readers check HasKey and keep their own value when absent.
//
// Writes followed by ProfileStore::Save(): kGameMode, kMobileControllerIndex, kHasShownSplashScreen,
// kHasLaunchedBefore, kDecalId, kCarPearl, kLapsCount when the racing-mode button sets 3, the heist
// payout of kMoney, the best-time keys, and kIndex when a generic option selector writes it.

#include <cstdint>
#include <string>
#include <string_view>

namespace vorn::ProfileKeys {

// --- Money and the chosen car ---

/// Integer, default 0: game-money balance in whole units, shown with "$". The profile panel writes
/// kStartingMoney the first time it finds the key absent; every other reader takes absent as 0.
inline constexpr std::string_view kMoney = "money";
/// Balance a new profile starts with (written by the profile panel when "money" is absent).
inline constexpr int32_t kStartingMoney = 50000;

/// Integer, default 0: index of the chosen car among the car shop's car objects (used unbounded).
inline constexpr std::string_view kCarSelected = "carSelected";
/// Text, default empty: name of the chosen car ("Camaro", "Tesla", ...), used to load the player's car.
inline constexpr std::string_view kSelectedCars = "selectedCars";
/// Integer, default 0: index of the chosen car's body material in the paint shop's material list.
inline constexpr std::string_view kColorSelected = "colorSelected";

/// Integer under the car object's own name: kOwnedCarMarker means owned (the only value ever
/// written there); absent reads as kCarOwnershipAbsent. Cars with price 0 are owned without it.
inline constexpr int32_t kOwnedCarMarker = 7;
/// Default passed when reading a car's ownership key.
inline constexpr int32_t kCarOwnershipAbsent = -1;
/// The ownership key of a car is its object name.
inline std::string CarOwnershipKey(std::string_view carObjectName) { return std::string(carObjectName); }

// --- Paint shop and colour pickers ---

/// Colour (codec text), default (0,0,0,0): saved body paint colour.
inline constexpr std::string_view kCarColor = "CarColor";
/// Colour (codec text), default (0,0,0,0): saved decal colour.
inline constexpr std::string_view kDecalColor = "DecalColor";
/// Integer, default 0: index of the chosen decal texture.
inline constexpr std::string_view kDecalId = "DecalID";
/// Integer, default 0: 1 while the pearl layer is on (the paint shop's pearl on / pearl off), 0 off.
inline constexpr std::string_view kCarPearl = "CarPearl";
/// Float, default kDefaultDecalSize: decal tiling chosen with the paint shop's decal-size slider
/// (the wood decal's tiling when that was the last choice).
inline constexpr std::string_view kDecalSize = "DecalSize";
/// Decal tiling of a profile that never chose one.
inline constexpr float kDefaultDecalSize = 1.0f;

/// Colour (codec text), default (0,0,0,0): last colour of the body-colour picker.
inline constexpr std::string_view kUiPickerColor = "UIPickerColor";
/// Colour (codec text), default (0,0,0,0): last colour of the decal-colour picker.
inline constexpr std::string_view kUiPickerColorDecal = "UIPickerColorDecal";
/// Vector (codec text), default (0,0,0): saturation-value knob position of the body-colour picker.
inline constexpr std::string_view kSatValKnob = "satvalKnob";
/// Vector (codec text), default (0,0,0): saturation-value knob position of the decal-colour picker.
inline constexpr std::string_view kSatValKnobDecal = "satvalKnobDecal";
/// Float, has-key tested: hue knob position of the body-colour picker.
inline constexpr std::string_view kHueKnobUi = "hueKnobUI";
/// Float, has-key tested: hue knob position of the decal-colour picker.
inline constexpr std::string_view kHueKnobUiDecal = "hueKnobUIDecal";

// --- Race options chosen in the menu ---

/// Text, default empty: kGameModeRacing or kGameModeTimeTrack.
inline constexpr std::string_view kGameMode = "GameMode";
inline constexpr std::string_view kGameModeRacing = "Racing";
inline constexpr std::string_view kGameModeTimeTrack = "TimeTrack";

/// Integer: laps per race, kTimeTrialLaps for time trial. Default kLapsDefaultRaceSetup for the race
/// set-up, kLapsDefaultFireworks for the fireworks trigger. The time-trial button deletes it.
inline constexpr std::string_view kLapsCount = "LapsCount";
inline constexpr int32_t kLapsDefaultRaceSetup = 0;
inline constexpr int32_t kLapsDefaultFireworks = 3;
/// Laps written for a time trial.
inline constexpr int32_t kTimeTrialLaps = 999;

/// Integer, no reader: number of cars chosen in the menu, 1 to 8.
inline constexpr std::string_view kPlayersCount = "PlayersCount";
/// Integer, no reader: difficulty 1 to 3.
inline constexpr std::string_view kDifficultyNumber = "DifficultyNumber";
/// Text, default empty: scene name of the track to load.
inline constexpr std::string_view kRaceTrackName = "RaceTrackName";
/// Integer, default the selector's own default index: last index chosen in any generic option
/// selector (one key shared by all of them).
inline constexpr std::string_view kIndex = "Index";
/// Integer, default the selector's own default index: mobile steering mode 0, 1 or 2.
inline constexpr std::string_view kMobileControllerIndex = "MobileControllerIndex";

// --- First-launch flags (0 or 1) ---

/// Integer, default 0: 1 once the main-menu splash has played.
inline constexpr std::string_view kHasShownSplashScreen = "HasShownSplashScreen";
/// Integer, default 0: 1 once the first-launch login panel has been shown.
inline constexpr std::string_view kHasLaunchedBefore = "HasLaunchedBefore";

// --- Player and menu settings ---

/// Text, default empty: the player's display name.
inline constexpr std::string_view kSomeSaveName = "SomeSaveName";
/// Text, has-key tested: copy of the player's name taken when the menu settings are saved.
inline constexpr std::string_view kPlayerName = "PlayerName";
/// Integer, has-key tested: mobile control selection of the first player.
inline constexpr std::string_view kControl = "Control";
/// Text, has-key tested: the first player's selected car name.
inline constexpr std::string_view kDefaultCar = "DefaultCar";
/// Float, has-key tested (kDefaultVolume in memory): effects volume 0 to 1.
inline constexpr std::string_view kFxVolume = "FXVolume";
/// Float, has-key tested (kDefaultVolume in memory): music volume 0 to 1.
inline constexpr std::string_view kMusicVolume = "MusicVolume";
/// Volume the menu settings hold until a saved one is loaded.
inline constexpr float kDefaultVolume = 1.0f;

/// Integer, default 0: driving aids the menu hands to the race for the first player: 0 none, 1 steering
/// and brake aids, 2 steering, brake and throttle (the car drives itself).
inline constexpr std::string_view kDrivingAids = "DrivingAids";

// --- Race results ---

/// Integer, default 0: the player's last race position, 1 = first; kept until the next position change.
inline constexpr std::string_view kPlayerPos = "PlayerPos";

/// Suffix of the per-track best-lap key: scene name + suffix. Text, default kNoBestTime: best lap on
/// that track scene as minutes:seconds:hundredths.
inline constexpr std::string_view kBestTimeSuffix = "_BestTime_String";
/// Best-lap text of a track with no recorded lap.
inline constexpr std::string_view kNoBestTime = "00:00:00";
/// The best-lap key of a track scene.
inline std::string BestTimeKey(std::string_view sceneName) {
  std::string key(sceneName);
  key += kBestTimeSuffix;
  return key;
}

}  // namespace vorn::ProfileKeys
