/*
 * Checks the names under which profile values are saved: the fixed keys must differ from one
 * another, and the best-time key must be built from a scene name in an exact form. Both matter
 * because a key's text is what ties a saved value to its reader.
 */
#include "profile/ProfileKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace {

namespace keys = vorn::ProfileKeys;

TEST(ProfileKeysTest, EveryKeyIsDistinct) {
  // A pasted constant that kept its neighbour's text would silently share a saved value.
  const std::string_view all[] = {
      keys::kMoney,          keys::kCarSelected,         keys::kSelectedCars,        keys::kColorSelected,
      keys::kCarColor,       keys::kDecalColor,          keys::kDecalId,             keys::kUiPickerColor,
      keys::kUiPickerColorDecal, keys::kSatValKnob,      keys::kSatValKnobDecal,     keys::kHueKnobUi,
      keys::kHueKnobUiDecal, keys::kGameMode,            keys::kLapsCount,           keys::kPlayersCount,
      keys::kDifficultyNumber, keys::kRaceTrackName,     keys::kIndex,               keys::kMobileControllerIndex,
      keys::kHasShownSplashScreen, keys::kHasLaunchedBefore, keys::kSomeSaveName,    keys::kPlayerName,
      keys::kControl,        keys::kDefaultCar,          keys::kFxVolume,            keys::kMusicVolume,
      keys::kPlayerPos,
  };
  // string_view orders by characters, not by address, so two constants with equal text collapse
  // into one element: a single duplicate among the 29 keys would leave 28. A new key is covered
  // once it is added to the list above.
  const std::set<std::string_view> distinct(std::begin(all), std::end(all));
  EXPECT_EQ(distinct.size(), std::size(all));
}

TEST(ProfileKeysTest, BestTimeKeyAppendsTheSuffixToTheSceneName) {
  EXPECT_EQ(keys::BestTimeKey("DesertTrack"), "DesertTrack_BestTime_String");
  // An empty scene name is accepted and leaves the bare suffix, underscore included.
  EXPECT_EQ(keys::BestTimeKey(""), "_BestTime_String");
}

}  // namespace
