#pragma once
// The race-option selector (laps, cars, difficulty, decal), which also carries the track buttons
// and the race / time-trial lap presets. Its forward step wraps to the second element.

#include "menu/OptionSelector.h"

namespace vorn {

class RaceType final : public OptionSelector {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// One track button: its operation name and the scene it picks.
  struct TrackButton {
    const char* operation;
    const char* sceneName;
  };
  static const std::vector<TrackButton>& TrackButtons();

  int LapCount = 0;
  int PlayerCount = 0;
  int DifCount = 0;
  std::vector<std::string> RaceTracks;
  int RaceTrackCount = 0;

  void SetLaps();
  void SetPlayers();
  void SetDifficulty();
  void SaveRaceType();
  void SetDecalColor();
  void SetLapsTime();
  void SetLapsTimeTo0();
  void SetLapsRacing();
  /// "RaceTrackName" = the scene of the track button of that operation name; false when none.
  bool PickTrack(std::string_view operation);

  void OnCreate() override;

 protected:
  bool RunValueOperation(std::string_view operation) override;
  int ForwardWrapIndex() const override;
  void StoreIndex() override;
};

}  // namespace vorn
