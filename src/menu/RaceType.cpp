/*
 * Turns the position of an option selector into profile values, and also handles the track buttons
 * and lap presets. OnCreate works out the starting element; later RunValueOperation maps an
 * operation name to a setter, or else looks it up in the track table. Difficulty takes two steps:
 * SetDifficulty keeps it in DifCount and SaveRaceType writes it to the profile.
 */
#include "menu/RaceType.h"

#include <algorithm>

#include "profile/ProfileKeys.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/store/ProfileStore.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"

namespace vorn {

namespace {
engine::ProfileStore& Store() { return engine::ProfileStore::Default(); }
}  // namespace

void RaceType::Register(engine::ComponentRegistry& registry) {
  auto type = registry.RegisterComponent<RaceType>("RaceType");
  RegisterCommonFields<RaceType>(type);
  type.Field("LapCount", &RaceType::LapCount)
      .Field("PlayerCount", &RaceType::PlayerCount)
      .Field("DifCount", &RaceType::DifCount)
      .Field("RaceTracks", &RaceType::RaceTracks)
      .Field("RaceTrackCount", &RaceType::RaceTrackCount);
}

const std::vector<RaceType::TrackButton>& RaceType::TrackButtons() {
  // Built on the first call and shared afterwards. A Time entry picks its Race counterpart's scene
  // name with " 1" added; RaceMountain has no Time entry.
  static const std::vector<TrackButton> buttons = {
      {"RaceMountain", "Track_MoutainBeach"},      {"RaceGreenLands", "Green Lands Track"},
      {"RaceModernCity", "Modern City Track"},     {"RaceCountryside", "Countryside Track"},
      {"RaceIceland", "Iceland Track"},            {"RaceMiami", "Miami Track"},
      {"RaceClassicCity", "Classic City Track"},   {"TimeGreenLands", "Green Lands Track 1"},
      {"TimeModernCity", "Modern City Track 1"},   {"TimeCountryside", "Countryside Track 1"},
      {"TimeIceland", "Iceland Track 1"},          {"TimeMiami", "Miami Track 1"},
      {"TimeClassicCity", "Classic City Track 1"},
  };
  return buttons;
}

void RaceType::OnCreate() {
  (void)Store().GetInt(ProfileKeys::kIndex);  // read and discarded: this selector starts on the laps
  FindParts();
  // The default element is shown first so that the helper label can copy its text before the
  // stored choice replaces it.
  if (defaultIndex >= 0 && defaultIndex < static_cast<int>(elements.size())) {
    ShowElement(defaultIndex);
    if (labeHelper && label) labeHelper.Get()->text = label.Get()->text;
  }
  // The stored laps are index + 1 of the laps selector; starting at the stored number itself
  // would show one lap more than stored after the next click, and the label would show the
  // default while the index is elsewhere. Selectors of other options start at their default.
  const bool lapsSelector =
      std::find(onValueChanged.begin(), onValueChanged.end(), "SetLaps") != onValueChanged.end();
  // Stored laps of 3 give index 2, which SetLaps would store as 3 again. A missing key reads as 0
  // and gives -1, which the next line turns into the default.
  index = lapsSelector ? Store().GetInt(ProfileKeys::kLapsCount, 0) - 1 : defaultIndex;
  if (index < 0 || index >= static_cast<int>(elements.size())) index = defaultIndex;
  ShowElement(index);
  StartCommon();
}

int RaceType::ForwardWrapIndex() const {
  // The second element, when there is one.
  return elements.size() > 1 ? 1 : 0;
}

void RaceType::StoreIndex() { Store().SetInt(ProfileKeys::kIndex, index); }

void RaceType::SetLaps() {
  // Positions 0 to 7 store 1 to 8 laps; any other position leaves the stored count alone.
  if (index >= 0 && index <= 7) Store().SetInt(ProfileKeys::kLapsCount, index + 1);
}

void RaceType::SetPlayers() {
  // The count includes the player: position 5 stores 6, from which RaceChoices makes 5 opponents.
  if (index >= 0 && index <= 7) Store().SetInt(ProfileKeys::kPlayersCount, index + 1);
}

void RaceType::SetDifficulty() {
  // Kept in memory only, so the choice reaches the profile when SaveRaceType runs after this.
  if (index >= 0 && index <= 2) DifCount = index + 1;
}

void RaceType::SaveRaceType() { Store().SetInt(ProfileKeys::kDifficultyNumber, DifCount); }

void RaceType::SetDecalColor() {
  // Stored as the position itself, counting from 0, unlike laps and cars.
  if (index >= 0 && index <= 3) Store().SetInt(ProfileKeys::kDecalId, index);
}

void RaceType::SetLapsTime() { Store().SetInt(ProfileKeys::kLapsCount, ProfileKeys::kTimeTrialLaps); }

// With the key gone, OnCreate starts the laps selector at its default element.
void RaceType::SetLapsTimeTo0() { Store().DeleteKey(ProfileKeys::kLapsCount); }

void RaceType::SetLapsRacing() {
  Store().SetInt(ProfileKeys::kLapsCount, ProfileKeys::kLapsDefaultFireworks);
  Store().Save();
}

bool RaceType::PickTrack(std::string_view operation) {
  for (const TrackButton& button : TrackButtons()) {
    if (operation == button.operation) {
      Store().SetString(ProfileKeys::kRaceTrackName, button.sceneName);
      return true;
    }
  }
  return false;
}

bool RaceType::RunValueOperation(std::string_view operation) {
  if (operation == "SetLaps") {
    SetLaps();
  } else if (operation == "SetPlayers") {
    SetPlayers();
  } else if (operation == "SetDifficulty") {
    SetDifficulty();
  } else if (operation == "SaveRaceType") {
    SaveRaceType();
  } else if (operation == "SetDecalColor") {
    SetDecalColor();
  } else if (operation == "SetLapsTime") {
    SetLapsTime();
  } else if (operation == "SetLapsTimeTo0") {
    SetLapsTimeTo0();
  } else if (operation == "SetLapsRacing") {
    SetLapsRacing();
  } else {
    // Reached when no setter matched, so false means the name is not a track button either.
    return PickTrack(operation);
  }
  return true;
}

}  // namespace vorn
